#include "varnook/common/shell_icon_button.h"

#include <QPainter>
#include <cmath>

#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

namespace varnook {

using ostrel_ui_kit::UIKitColor;

ShellIconButton::ShellIconButton(const ostrel_ui_kit::UIKitIcon& icon, double iconSize, double boxSize,
                                 const QString& tooltip, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), iconSize_(iconSize), boxSize_(boxSize) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setFixedSize(sizeHint());
  if (!tooltip.isEmpty()) {
    setAccessibleName(tooltip);
    ostrel_ui_kit::UIKitTooltip::attach(this, {.message = tooltip});
  }
}

void ShellIconButton::setIconColor(std::optional<QRgb> color) {
  color_ = color;
  update();
}

QSize ShellIconButton::sizeHint() const {
  const int side = static_cast<int>(std::ceil(boxSize_));
  return QSize(side, side);
}

void ShellIconButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRgb ink = color_.value_or(UIKitColor::getTextColor(this));
  if (hovered_ && isEnabled()) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(ostrel_ui_kit::osWithAlpha(ink, 0.08)));
    p.drawRoundedRect(QRectF(rect()), 4, 4);
  }
  const QRectF box((width() - iconSize_) / 2, (height() - iconSize_) / 2, iconSize_, iconSize_);
  ostrel_ui_kit::paintUIKitIcon(p, box, icon_, isEnabled() ? ink : ostrel_ui_kit::osWithAlpha(ink, 0.38));
}

void ShellIconButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void ShellIconButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace varnook
