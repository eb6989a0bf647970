#include "ostrel_ui_kit/components/common/os_icon_view.h"

#include <QLabel>
#include <QPainter>

#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

OsIconView::OsIconView(const UIKitIcon& icon, double size, QRgb color, QWidget* parent)
    : QWidget(parent), icon_(icon), size_(size), color_(color) {
  setFixedSize(qCeil(size), qCeil(size));
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OsIconView::setIcon(const UIKitIcon& icon) {
  if (icon == icon_) return;
  icon_ = icon;
  image_ = QImage();
  update();
}

void OsIconView::setColor(QRgb color) {
  if (color == color_) return;
  color_ = color;
  image_ = QImage();
  update();
}

void OsIconView::paintEvent(QPaintEvent*) {
  const double dpr = devicePixelRatioF();
  if (image_.isNull() || imageDpr_ != dpr) {
    image_ = renderUIKitIcon(icon_, QSize(qMax(1, qRound(size_)), qMax(1, qRound(size_))), color_, dpr);
    imageDpr_ = dpr;
  }
  QPainter p(this);
  p.drawImage(QRectF(0, 0, qRound(size_), qRound(size_)), image_);
}

UIKitSectionTileIconConfig UIKitSectionTileIconConfig::fromIconData(const UIKitIcon& light, const UIKitIcon& solid) {
  return {[light, solid](QWidget*, bool active, QRgb color) {
    if (!active) return new OsIconView(light, 16, color);
    const UIKitAppTheme* theme = OstrelTokenTheme::instance().currentTheme();
    return new OsIconView(solid, 16, theme ? theme->icon : color);
  }};
}

bool osAdoptContent(QWidget* owner, QPointer<QWidget>& slot, QWidget* content) {
  if (slot == content) return false;
  delete slot.data();
  slot = content;
  if (content) {
    content->setParent(owner);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    content->show();
  }
  return true;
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
