#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_text_button.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

QStringList osWrapText(const QString& text, const QFont& font, double width, int maxLines) {
  QStringList out;
  if (text.isEmpty() || maxLines <= 0) return out;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(std::max(1.0, width));
    if (out.size() + 1 == maxLines) {
      // The last allowed line takes the rest of the text, cut to fit.
      const QString rest = text.mid(line.textStart());
      out << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
      break;
    }
    out << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return out;
}

UIKitWebTextButton::UIKitWebTextButton(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-text-button"));
  setAccessibleName(config_.label);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  if (config_.onPressed) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  } else {
    setFocusPolicy(Qt::NoFocus);
  }
  if (config_.tooltip) UIKitTooltip::attach(this, {.message = *config_.tooltip});
}

QFont UIKitWebTextButton::font() const {
  QFont f = config_.textStyle.toFont();
  f.setUnderline(underlined());
  return f;
}

double UIKitWebTextButton::textLeft() const { return config_.icon ? config_.iconSize * 1.5 : 0; }

QRgb UIKitWebTextButton::labelColor() const {
  const bool enabled = static_cast<bool>(config_.onPressed);
  if (enabled && (hovered_ || focused_)) return config_.hoverColor.value_or(OstrelTokenTheme::of(this).brandText);
  return config_.textStyle.color.value_or(UIKitColor::getTextColor(this));
}

bool UIKitWebTextButton::underlined() const {
  const bool enabled = static_cast<bool>(config_.onPressed);
  return enabled && (focused_ || (hovered_ && config_.underlineOnHover));
}

QSize UIKitWebTextButton::sizeHint() const {
  const QFontMetricsF fm(config_.textStyle.toFont());
  const double w = textLeft() + fm.horizontalAdvance(config_.label) + 1;
  const double line = config_.textStyle.lineHeightPx();
  return QSize(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(std::max(line, config_.icon ? config_.iconSize : 0.0))));
}

QSize UIKitWebTextButton::minimumSizeHint() const { return QSize(static_cast<int>(textLeft()) + 8, sizeHint().height()); }

int UIKitWebTextButton::heightForWidth(int width) const {
  const QStringList lines = osWrapText(config_.label, config_.textStyle.toFont(), width - textLeft(), config_.maxLines);
  const double h = std::max<qsizetype>(1, lines.size()) * config_.textStyle.lineHeightPx();
  return static_cast<int>(std::ceil(std::max(h, config_.icon ? config_.iconSize : 0.0)));
}

void UIKitWebTextButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double left = textLeft();
  const double lineHeight = config_.textStyle.lineHeightPx();
  if (config_.icon) {
    const bool hot = config_.onPressed && hovered_;
    const QRgb color = hot ? config_.hoverColor.value_or(OstrelTokenTheme::of(this).brandText)
                           : config_.iconColor.value_or(labelColor());
    paintUIKitIcon(p, QRectF(0, (lineHeight - config_.iconSize) / 2, config_.iconSize, config_.iconSize), *config_.icon,
                   color);
  }
  const QFont f = font();
  p.setFont(f);
  p.setPen(QColor::fromRgba(labelColor()));
  const QStringList lines = osWrapText(config_.label, f, width() - left, config_.maxLines);
  double y = 0;
  for (const QString& line : lines) {
    p.drawText(QRectF(left, y, width() - left, lineHeight), static_cast<int>(config_.alignment) | Qt::AlignVCenter | Qt::TextSingleLine,
               line);
    y += lineHeight;
  }
}

void UIKitWebTextButton::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void UIKitWebTextButton::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void UIKitWebTextButton::focusInEvent(QFocusEvent* e) {
  focused_ = e->reason() != Qt::MouseFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
  update();
}

void UIKitWebTextButton::focusOutEvent(QFocusEvent*) {
  focused_ = false;
  update();
}

void UIKitWebTextButton::mouseReleaseEvent(QMouseEvent* e) {
  if (config_.onPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
    auto action = config_.onPressed;
    action();
    return;
  }
  QWidget::mouseReleaseEvent(e);
}

void UIKitWebTextButton::keyPressEvent(QKeyEvent* e) {
  if (config_.onPressed && osIsActivateKey(e)) {
    auto action = config_.onPressed;
    action();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace ostrel_ui_kit
