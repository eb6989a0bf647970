#pragma once
// A file the user chose, as upload code reads it: its name, its size, its bytes and a stream.
#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace varnook::common {

class SelectedFile {
 public:
  // What a file picker hands over: the bytes when it read them, a path when it has one.
  struct Picked {
    QString name;
    qint64 size = 0;
    std::optional<QByteArray> bytes;
    std::optional<QString> path;
  };
  explicit SelectedFile(Picked picked) : picked_(std::move(picked)) {}
  const QString& name() const { return picked_.name; }
  QCoro::Task<qint64> size() const;
  // The delivered bytes, else the file at its path read whole, else nothing.
  QCoro::Task<QByteArray> bytes() const;
  // The delivered bytes as one chunk, else the file at its path, else an empty stream.
  QCoro::Task<std::unique_ptr<QIODevice>> openStream() const;

 private:
  Picked picked_;
};

// Folder and browser selection exist on the web only; the desktop gets this error.
class UnsupportedFileSelection : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
QCoro::Task<std::vector<SelectedFile>> pickFolderFiles();
QCoro::Task<std::vector<SelectedFile>> pickBrowserFiles();

}  // namespace varnook::common
