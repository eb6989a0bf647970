#include "ostrel_ui_kit/components/buttons/os_button_content.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace ostrel_ui_kit {

OsButtonContent::OsButtonContent(const Spec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OsButtonContent::setSpec(const Spec& spec) {
  if (spec == spec_) return;
  spec_ = spec;
  updateGeometry();
  update();
}

QSize OsButtonContent::sizeHint() const {
  const double pad = spec_.horizontalPadding * 2;
  if (spec_.icon) return QSize(qCeil(spec_.iconSize + pad), qCeil(spec_.iconSize));
  const QFontMetricsF fm(spec_.style.toFont());
  double w = fm.horizontalAdvance(spec_.label);
  if (spec_.leadingIcon) w += spec_.iconSize + spec_.iconGap;
  if (spec_.trailingIcon) w += spec_.iconSize + spec_.iconGap;
  double h = std::max(fm.height(), spec_.leadingIcon || spec_.trailingIcon ? spec_.iconSize : 0.0);
  if (spec_.multiLine && width() > 0) {
    const QRectF r = fm.boundingRect(QRectF(0, 0, std::max(1.0, width() - pad), 1e6),
                                     Qt::AlignCenter | Qt::TextWordWrap, spec_.label);
    h = std::max(h, r.height());
  }
  return QSize(qCeil(w + pad), qCeil(h));
}

void OsButtonContent::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(spec_.horizontalPadding, 0, -spec_.horizontalPadding, 0);
  const double s = spec_.iconSize;
  if (spec_.icon) {
    paintUIKitIcon(p, QRectF(area.center().x() - s / 2, area.center().y() - s / 2, s, s), *spec_.icon,
                   spec_.color);
    return;
  }
  const QFont font = spec_.style.toFont();
  const QFontMetricsF fm(font);
  double iconsWidth = 0;
  if (spec_.leadingIcon) iconsWidth += s + spec_.iconGap;
  if (spec_.trailingIcon) iconsWidth += s + spec_.iconGap;
  const double textRoom = std::max(0.0, area.width() - iconsWidth);
  const double textWidth =
      spec_.multiLine ? textRoom : std::min(textRoom, fm.horizontalAdvance(spec_.label));
  double x = area.left() + (area.width() - (textWidth + iconsWidth)) / 2;
  const double cy = area.center().y();
  if (spec_.leadingIcon) {
    paintUIKitIcon(p, QRectF(x, cy - s / 2, s, s), *spec_.leadingIcon, spec_.color);
    x += s + spec_.iconGap;
  }
  p.setFont(font);
  p.setPen(QColor::fromRgba(spec_.color));
  if (spec_.multiLine) {
    p.drawText(QRectF(x, 0, textRoom, height()), Qt::AlignCenter | Qt::TextWordWrap, spec_.label);
  } else {
    const QString shown = fm.elidedText(spec_.label, Qt::ElideRight, textRoom + 0.5);
    p.drawText(QRectF(x, 0, textWidth, height()), Qt::AlignCenter, shown);
  }
  x += textWidth;
  if (spec_.trailingIcon) {
    x += spec_.iconGap;
    paintUIKitIcon(p, QRectF(x, cy - s / 2, s, s), *spec_.trailingIcon, spec_.color);
  }
}

}  // namespace ostrel_ui_kit
