#include "ostrel_ui_kit/components/work_cards/work_card_paint.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include "ostrel_ui_kit/components/common/os_paint_text.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {
namespace {
constexpr QRgb kStatGrey = 0xFF9C9FA6;
OsTextStyle valueStyle() { return UIKitTheme::osBodySmall().withWeight(400); }
}  // namespace

double osStatLineWidth(const QString& value, const QString& description) {
  return 12.8 + 4 + QFontMetricsF(valueStyle().toFont()).horizontalAdvance(value) + 4 +
         QFontMetricsF(UIKitTheme::osBodyExtraSmall().toFont()).horizontalAdvance(description);
}

double osStatLineHeight() { return qMax(12.8, valueStyle().lineHeightPx()); }

double osPaintStatLine(QPainter& p, const QWidget* w, double x, double centreY, const UIKitIcon& icon,
                       const QString& value, const QString& description) {
  const QRgb text = UIKitColor::getTextColor(w);
  paintUIKitIcon(p, QRectF(x, centreY - 6.4, 12.8, 12.8), icon, text);
  double cx = x + 12.8 + 4;
  const OsTextStyle vs = valueStyle();
  p.setFont(vs.toFont());
  p.setPen(QColor::fromRgba(text));
  const double vw = QFontMetricsF(p.font()).horizontalAdvance(value);
  p.drawText(QRectF(cx, centreY - vs.lineHeightPx() / 2, vw + 1, vs.lineHeightPx()), Qt::AlignLeft | Qt::AlignVCenter,
             value);
  cx += vw + 4;
  const OsTextStyle ds = UIKitTheme::osBodyExtraSmall();
  p.setFont(ds.toFont());
  p.setPen(QColor::fromRgba(kStatGrey));
  const double dw = QFontMetricsF(p.font()).horizontalAdvance(description);
  p.drawText(QRectF(cx, centreY - ds.lineHeightPx() / 2, dw + 1, ds.lineHeightPx()), Qt::AlignLeft | Qt::AlignVCenter,
             description);
  return cx + dw - x;
}

void osPaintProgressLine(QPainter& p, const QRectF& rect, double progress, QRgb color) {
  const double f = progress < 0 ? 0 : (progress > 1 ? 1 : progress);
  if (f <= 0) return;
  p.fillRect(QRectF(rect.left(), rect.bottom() - 1, rect.width() * f, 1), QColor::fromRgba(color));
}

void osPaintShapeToWidth(QPainter& p, const QString& asset, QRgb color, QPointF topLeft, double width) {
  if (asset.isEmpty() || width <= 0) return;
  static QCache<QString, QImage> cache(64);
  const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  const QString key = QStringLiteral("%1|%2|%3|%4").arg(asset).arg(color).arg(qRound(width)).arg(dpr);
  QImage* image = cache.object(key);
  if (!image) {
    const QImage probe = getUIKitShape(asset, color, 100, 1.0);
    if (probe.isNull() || probe.height() == 0) return;
    const double aspect = double(probe.width()) / probe.height();
    image = new QImage(getUIKitShape(asset, color, width / aspect, dpr));
    cache.insert(key, image);
  }
  p.drawImage(QRectF(topLeft, QSizeF(image->width() / image->devicePixelRatio(), image->height() / image->devicePixelRatio())),
              *image);
}

}  // namespace ostrel_ui_kit

#include <QHBoxLayout>

namespace ostrel_ui_kit {
QWidget* osCentred(QWidget* child) {
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child, 0, Qt::AlignCenter);
  return box;
}
}  // namespace ostrel_ui_kit

namespace ostrel_ui_kit {
double OsFittedText::fit(const QString& text, const OsTextStyle& style, double w, int lines, double minSize,
                         double maxSize, double height) {
  if (w != width) {
    width = w;
    size = osAutoSizeFontSize(text, style, w, height, lines, minSize, maxSize);
  }
  return size;
}
}  // namespace ostrel_ui_kit
