#pragma once
// A flat icon button of the shell (toolbar bell, close and copy buttons): the kit's icon in the
// theme's icon colour, a soft fill under the pointer, an optional kit tooltip.
#include <QAbstractButton>
#include <optional>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace varnook {

class ShellIconButton : public QAbstractButton {
  Q_OBJECT
 public:
  ShellIconButton(const ostrel_ui_kit::UIKitIcon& icon, double iconSize, double boxSize,
                  const QString& tooltip = {}, QWidget* parent = nullptr);
  void setIconColor(std::optional<QRgb> color);
  const ostrel_ui_kit::UIKitIcon& uiKitIcon() const { return icon_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  ostrel_ui_kit::UIKitIcon icon_;
  double iconSize_;
  double boxSize_;
  std::optional<QRgb> color_;
  bool hovered_ = false;
};

}  // namespace varnook
