#include "ostrel_ui_kit/components/buttons/os_button_content.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace ostrel_ui_kit {

OsButtonContent::OsButtonContent(const Look& look, QWidget* parent) : QWidget(parent), look_(look) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OsButtonContent::setLook(const Look& look) {
  if (look == look_) return;
  look_ = look;
  updateGeometry();
  update();
}

QSize OsButtonContent::sizeHint() const {
  const double pad = look_.horizontalPadding * 2;
  if (look_.icon) return QSize(qCeil(look_.iconSize + pad), qCeil(look_.iconSize));
  const QFontMetricsF fm(look_.style.toFont());
  double w = fm.horizontalAdvance(look_.label);
  if (look_.leadingIcon) w += look_.iconSize + look_.iconGap;
  if (look_.trailingIcon) w += look_.iconSize + look_.iconGap;
  double h = std::max(fm.height(), look_.leadingIcon || look_.trailingIcon ? look_.iconSize : 0.0);
  if (look_.multiLine && width() > 0) {
    const QRectF r = fm.boundingRect(QRectF(0, 0, std::max(1.0, width() - pad), 1e6),
                                     Qt::AlignCenter | Qt::TextWordWrap, look_.label);
    h = std::max(h, r.height());
  }
  return QSize(qCeil(w + pad), qCeil(h));
}

void OsButtonContent::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(look_.horizontalPadding, 0, -look_.horizontalPadding, 0);
  const double s = look_.iconSize;
  if (look_.icon) {
    paintUIKitIcon(p, QRectF(area.center().x() - s / 2, area.center().y() - s / 2, s, s), *look_.icon,
                   look_.color);
    return;
  }
  const QFont font = look_.style.toFont();
  const QFontMetricsF fm(font);
  double iconsWidth = 0;
  if (look_.leadingIcon) iconsWidth += s + look_.iconGap;
  if (look_.trailingIcon) iconsWidth += s + look_.iconGap;
  const double textRoom = std::max(0.0, area.width() - iconsWidth);
  const double textWidth =
      look_.multiLine ? textRoom : std::min(textRoom, fm.horizontalAdvance(look_.label));
  double x = area.left() + (area.width() - (textWidth + iconsWidth)) / 2;
  const double cy = area.center().y();
  if (look_.leadingIcon) {
    paintUIKitIcon(p, QRectF(x, cy - s / 2, s, s), *look_.leadingIcon, look_.color);
    x += s + look_.iconGap;
  }
  p.setFont(font);
  p.setPen(QColor::fromRgba(look_.color));
  if (look_.multiLine) {
    p.drawText(QRectF(x, 0, textRoom, height()), Qt::AlignCenter | Qt::TextWordWrap, look_.label);
  } else {
    const QString shown = fm.elidedText(look_.label, Qt::ElideRight, textRoom + 0.5);
    p.drawText(QRectF(x, 0, textWidth, height()), Qt::AlignCenter, shown);
  }
  x += textWidth;
  if (look_.trailingIcon) {
    x += look_.iconGap;
    paintUIKitIcon(p, QRectF(x, cy - s / 2, s, s), *look_.trailingIcon, look_.color);
  }
}

}  // namespace ostrel_ui_kit
