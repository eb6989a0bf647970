#pragma once
// A titled section of an overview page that opens and closes with its header, at most 1500
// wide and centred.
#include <QWidget>

#include <optional>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_ui_kit {
class UIKitWebBaseToolbarButton;
}

namespace varnook {

class OverviewSection : public QWidget {
 public:
  OverviewSection(QString key, QString title, QWidget* content, std::optional<ostrel_ui_kit::UIKitIcon> icon = {},
                  bool compactHeader = false, QWidget* parent = nullptr);
  bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);
  QWidget* header() const;
  QWidget* content() const { return content_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void rebuildHeader();
  QString title_;
  std::optional<ostrel_ui_kit::UIKitIcon> icon_;
  bool compactHeader_;
  bool expanded_ = true;
  QWidget* column_ = nullptr;
  ostrel_ui_kit::UIKitWebBaseToolbarButton* header_ = nullptr;
  QWidget* contentBox_ = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace varnook
