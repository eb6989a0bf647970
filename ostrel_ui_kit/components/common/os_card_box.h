#pragma once
// The card surface of panels and boxes: card fill with a 1 px border in the web border colour.
#include <QPainter>
#include <QWidget>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

namespace ostrel_ui_kit {

inline void osPaintCardBox(QWidget* widget, double radius) {
  QPainter p(widget);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(widget)), 1));
  p.setBrush(QColor::fromRgba(UIKitColor::getAppCardColor(widget)));
  p.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace ostrel_ui_kit
