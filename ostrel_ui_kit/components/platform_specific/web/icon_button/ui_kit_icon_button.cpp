#include "ostrel_ui_kit/components/platform_specific/web/icon_button/ui_kit_icon_button.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

namespace {
constexpr int kRingGap = 4;  // the focus ring sits this far outside the glyph
}

UIKitIconButton::UIKitIconButton(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-icon-button"));
  const int side = static_cast<int>(std::ceil(config_.size)) + 2 * (kRingGap + 2);
  setFixedSize(side, side);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(config_.onPressed ? Qt::StrongFocus : Qt::NoFocus);
  setMouseTracking(true);
  if (config_.tooltip) UIKitTooltip::attach(this, {.message = *config_.tooltip});
}

UIKitIcon UIKitIconButton::shownIcon() const { return hovered_ && config_.hoverIcon ? *config_.hoverIcon : config_.icon; }

QRgb UIKitIconButton::shownColor() const {
  const QRgb rest = config_.color.value_or(UIKitColor::getTextColor(this));
  if (pressed_) return config_.pressedColor.value_or(rest);
  if (hovered_) return config_.hoverColor.value_or(rest);
  return rest;
}

void UIKitIconButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = config_.size;
  const QRectF glyph((width() - s) / 2, (height() - s) / 2, s, s);
  paintUIKitIcon(p, glyph, shownIcon(), shownColor());
  if (focused_ && config_.onPressed) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(OstrelTokenTheme::of(this).brandText), 2));
    p.drawRoundedRect(glyph.adjusted(-kRingGap, -kRingGap, kRingGap, kRingGap), 4, 4);
  }
}

void UIKitIconButton::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void UIKitIconButton::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void UIKitIconButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  pressed_ = true;
  update();
}

void UIKitIconButton::mouseMoveEvent(QMouseEvent* e) {
  // Dragging off the button cancels the press.
  if (pressed_ && !rect().contains(e->position().toPoint())) {
    pressed_ = false;
    update();
  }
}

void UIKitIconButton::mouseReleaseEvent(QMouseEvent* e) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  update();
  if (wasPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) run();
}

void UIKitIconButton::run() {
  if (!config_.onPressed) return;
  auto action = config_.onPressed;
  action();
}

void UIKitIconButton::focusInEvent(QFocusEvent* e) {
  focused_ = e->reason() != Qt::MouseFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
  update();
}

void UIKitIconButton::focusOutEvent(QFocusEvent*) {
  focused_ = false;
  update();
}

void UIKitIconButton::keyPressEvent(QKeyEvent* e) {
  if (config_.onPressed && osIsActivateKey(e)) {
    run();
    return;
  }
  QWidget::keyPressEvent(e);
}

UIKitActionButton::UIKitActionButton(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-action-button"));
  setFixedSize(26, 26);  // a 25.6-pixel circle
  button_ = new UIKitIconButton({.icon = config_.icon, .hoverIcon = config_.hoverIcon, .color = config_.iconColor,
                                 .size = 12.8, .onPressed = config_.onPressed},
                                this);
  button_->move((width() - button_->width()) / 2, (height() - button_->height()) / 2);
  if (!config_.onPressed) {
    button_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::ForbiddenCursor);
  } else {
    setCursor(Qt::PointingHandCursor);
  }
  if (!config_.tooltip.isEmpty()) UIKitTooltip::attach(this, {.message = config_.tooltip});
}

QRgb UIKitActionButton::fillColor() const { return config_.backgroundColor.value_or(UIKitColor::getAppCardColor(this)); }

void UIKitActionButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(isEnabledButton() ? 1.0 : 0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(fillColor()));
  p.drawEllipse(QRectF(0.2, 0.2, 25.6, 25.6));
}

}  // namespace ostrel_ui_kit
