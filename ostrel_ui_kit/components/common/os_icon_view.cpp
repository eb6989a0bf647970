#include "ostrel_ui_kit/components/common/os_icon_view.h"

#include <QLabel>
#include <QPainter>

#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

OsIconView::OsIconView(const UIKitIcon& icon, double size, QRgb color, QWidget* parent)
    : QWidget(parent), icon_(icon), size_(size), color_(color) {
  setFixedSize(qCeil(size), qCeil(size));
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OsIconView::setIcon(const UIKitIcon& icon) {
  if (icon == icon_) return;
  icon_ = icon;
  update();
}

void OsIconView::setColor(QRgb color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void OsIconView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintUIKitIcon(p, QRectF(0, 0, size_, size_), icon_, color_);
}

void osStyleLabel(QLabel* label, const OsTextStyle& style, QRgb color) {
  label->setFont(style.toFont());
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
  pal.setColor(QPalette::Text, QColor::fromRgba(color));
  label->setPalette(pal);
}

QLabel* osMakeLabel(const QString& text, const OsTextStyle& style, QRgb color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  osStyleLabel(label, style, color);
  return label;
}

}  // namespace ostrel_ui_kit
