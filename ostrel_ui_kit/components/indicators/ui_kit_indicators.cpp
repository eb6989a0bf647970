#include "ostrel_ui_kit/components/indicators/ui_kit_indicators.h"

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_paint_text.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

std::vector<std::pair<double, double>> multiValuesBarLayout(const std::vector<OsBarSegment>& segments, double width,
                                                            double gap) {
  std::vector<std::pair<double, double>> out;
  if (segments.empty()) return out;
  long totalFlex = 0;
  for (const auto& s : segments) totalFlex += s.flex;
  const double free = std::max(0.0, width - gap * (segments.size() - 1));
  double x = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) x += gap;
    const double w = totalFlex > 0 ? free * segments[i].flex / totalFlex : 0;
    out.emplace_back(x, w);
    x += w;
  }
  return out;
}

UIKitStepNavigationItem::UIKitStepNavigationItem(int step, QString title, QString subtitle, bool current, bool done,
                                                 double height, QWidget* parent)
    : QWidget(parent), step_(step), title_(std::move(title)), subtitle_(std::move(subtitle)), current_(current),
      done_(done) {
  setFixedHeight(qCeil(height));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  osFollowTheme(this);
}

QRgb UIKitStepNavigationItem::circleColor() const {
  return isActive() ? OstrelTokenTheme::of(this).brand : UIKitColor::darken(UIKitColor::getWebCanvasColor(this));
}

QRgb UIKitStepNavigationItem::contentColor() const {
  return current_ || done_ ? 0xFFFFFFFF : UIKitColor::getTextColor(this);
}

void UIKitStepNavigationItem::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(rowOpacity());
  const double top = (height() - 44) / 2.0;
  const QRectF circle(0, top, 44, 44);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(circleColor()));
  p.drawEllipse(circle);
  if (content() == Content::check) {
    paintUIKitIcon(p, circle.adjusted(12, 12, -12, -12), UIKitIcon::fromCodePoint(61452, UIKitIconFamily::solid),
                   contentColor());
  } else {
    const OsTextStyle s = UIKitTheme::osHeading2();
    const QString number = QString::number(step_);
    const OsTextStyle fitted = s.withSize(osAutoSizeFontSize(number, s, 40, 44, 1, 12, s.fontSize));
    p.setFont(fitted.toFont());
    p.setPen(QColor::fromRgba(contentColor()));
    p.drawText(circle, Qt::AlignCenter, number);
  }
  const double left = 44 + 16;
  const double w = std::max(1.0, width() - left);
  const OsTextStyle t = UIKitTheme::osBodyLarge(), st = UIKitTheme::osBodySmall();
  const OsTextStyle title = t.withSize(osAutoSizeFontSize(title_, t, w, 0, 1, 12, t.fontSize));
  const OsTextStyle subtitle = st.withSize(osAutoSizeFontSize(subtitle_, st, w, 0, 1, 12, st.fontSize));
  const double block = title.lineHeightPx() + 2 + subtitle.lineHeightPx();
  double y = (height() - block) / 2;
  const QRgb text = UIKitColor::getTextColor(this);
  y += osDrawTextBlock(p, QRectF(left, y, w, title.lineHeightPx()), title_, title, text, 1);
  osDrawTextBlock(p, QRectF(left, y + 2, w, subtitle.lineHeightPx()), subtitle_, subtitle, text, 1);
}

UIKitStatusIndicator::Look UIKitStatusIndicator::lookFor(UIKitStatus status) {
  const UIKitIcon check = UIKitIcon::fromCodePoint(61452, UIKitIconFamily::solid);
  switch (status) {
    case UIKitStatus::complete: return {0xFF50CC3D, check, QStringLiteral("complete")};
    case UIKitStatus::error: return {0xFFD93636, UIKitIcon::fromCodePoint(0xF00D, UIKitIconFamily::solid), QStringLiteral("error")};
    case UIKitStatus::active: return {0xFF3D8BCC, UIKitIcon::fromCodePoint(0xF04B, UIKitIconFamily::solid), QStringLiteral("active")};
    default: return {0xFF9C9FA6, UIKitIcon::fromCodePoint(0xF111, UIKitIconFamily::solid), QStringLiteral("pending")};
  }
}

UIKitStatusIndicator::UIKitStatusIndicator(UIKitStatus status, double, bool, bool, QWidget* parent)
    : QWidget(parent), status_(status) {
  setFixedSize(60, 60);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  osFollowTheme(this);
  tooltip_ = UIKitTooltip::attach(this, {.message = lookFor(status).tooltip, .preferBelow = true, .waitMs = 400,
                                         .verticalOffset = 32});
}

void UIKitStatusIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Look look = lookFor(status_);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(look.fill));
  p.drawEllipse(QRectF(rect()));  // the 8 px border is the fill colour too
  paintUIKitIcon(p, QRectF(10, 10, 40, 40), look.icon, UIKitColor::getWebCanvasColor(this));
}

}  // namespace ostrel_ui_kit
