#include "ostrel_ui_kit/components/common/os_text_line.h"

#include <QFontMetricsF>
#include <QPainter>

namespace ostrel_ui_kit {

OsTextLine::OsTextLine(const QString& text, const OsTextStyle& style, QRgb color, QWidget* parent)
    : QWidget(parent), text_(text), style_(style), color_(color), font_(style.toFont()) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAccessibleName(text);
}

void OsTextLine::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  elidedWidth_ = -1;
  setAccessibleName(text);
  updateGeometry();
  update();
}

void OsTextLine::setColor(QRgb color) {
  if (color == color_) return;
  color_ = color;
  update();
}

QString OsTextLine::shownText() const {
  if (elidedWidth_ != width()) {
    elided_ = QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, width());
    elidedWidth_ = width();
  }
  return elided_;
}

QSize OsTextLine::sizeHint() const {
  const QFontMetricsF fm(font_);
  return QSize(qCeil(fm.horizontalAdvance(text_)), qCeil(style_.lineHeightPx()));
}

QSize OsTextLine::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void OsTextLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font_);
  p.setPen(QColor::fromRgba(color_));
  p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

}  // namespace ostrel_ui_kit
