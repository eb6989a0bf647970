#pragma once
// The collapsible section of side panels and settings views: a 45-pixel header (optional round
// icon, upper-case title, optional chip, turning arrow) and, while open, its children on a
// tinted band. The children are built when the section opens and dropped when it closes.
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

class QVBoxLayout;

namespace ostrel_ui_kit {

class UIKitSectionTile : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QString title;
    std::function<std::vector<QWidget*>()> children;
    std::optional<UIKitSectionTileIconConfig> iconConfig;
    std::optional<QString> trailingLabel;
    std::optional<QRgb> trailingLabelColor;
    std::optional<QRgb> iconColor;
    std::optional<QRgb> collapsedIconColor;
    std::optional<QRgb> childBackgroundColor;
    std::function<void()> onExpand;
    bool initiallyExpanded = false;
    bool transparentBackground = false;
    std::optional<QMargins> tilePadding;
    std::optional<OsTextStyle> titleStyle;
    bool wrapTitle = false;
  };
  explicit UIKitSectionTile(Config config, QWidget* parent = nullptr);
  bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);
  QWidget* header() const { return header_; }
  QWidget* chip() const { return chip_; }
  const std::vector<QWidget*>& childViews() const { return children_; }
  QRgb bandColor() const;
  QRgb headerBackground() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject*, QEvent*) override;

 private:
  void rebuildHeaderIcon();
  Config config_;
  bool expanded_ = false;
  bool headerFocus_ = false;  // focus came from the keyboard
  QWidget* header_ = nullptr;
  QWidget* iconBox_ = nullptr;
  QWidget* arrow_ = nullptr;
  QWidget* chip_ = nullptr;
  QWidget* band_ = nullptr;
  QVBoxLayout* bandLayout_ = nullptr;
  std::vector<QWidget*> children_;
};

}  // namespace ostrel_ui_kit
