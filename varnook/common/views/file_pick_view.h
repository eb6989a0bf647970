#pragma once
// The area for choosing one local file (JSON only), and the split button whose menu offers
// further actions.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "varnook/common/models/shared_records.h"
#include "varnook/common/views/selected_file.h"

namespace varnook::common {

// The JSON subtypes among the media types, lower-cased; "json" when there are none.
QStringList filePickExtensions(const std::vector<MediaType>& mediaTypes);

using FilePickCallback = std::function<void(std::vector<SelectedFile> files)>;
// Asks the user for one file of the extensions; none when cancelled.
using FilePicker = std::function<std::optional<std::vector<SelectedFile::Picked>>(const QStringList& extensions)>;
// The system's open-file dialog.
FilePicker systemFilePicker();

class FilePickView : public QWidget {
 public:
  FilePickView(std::vector<MediaType> mediaTypes, FilePickCallback callback, FilePicker picker = systemFilePicker(),
               QWidget* parent = nullptr);
  const QStringList& extensions() const { return extensions_; }
  // What a click on the area does.
  void pick();

 private:
  QStringList extensions_;
  FilePickCallback callback_;
  FilePicker picker_;
};

// A filled button and, when there are items, a divider and a label-less menu of them.
class ButtonWithDropdown : public QWidget {
 public:
  struct Item {
    QString value;
    QString label;
  };
  ButtonWithDropdown(std::function<void()> onPressed, QString label, double height, double width,
                     std::vector<Item> items, std::function<void(const QString& value)> onSelected = {},
                     QWidget* parent = nullptr);
  QWidget* menu() const { return menu_; }

 private:
  QWidget* menu_ = nullptr;
};

}  // namespace varnook::common
