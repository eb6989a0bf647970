#include "varnook/common/views/small_views.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/app_services/clipboard.h"
#include "varnook/common/views/guarded_action.h"

namespace varnook {

ClickableWidget::ClickableWidget(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  if (child) {
    child->setParent(this);
    column->addWidget(child);
  }
  setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ClickableWidget::mousePressEvent(QMouseEvent* event) {
  pressed_ = onTap_ && event->button() == Qt::LeftButton;
  if (pressed_) event->accept();
}

void ClickableWidget::mouseReleaseEvent(QMouseEvent* event) {
  const bool tap = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (tap) runGuarded(onTap_);
}

OsShadow::OsShadow(QWidget* child, bool raised, QWidget* parent) : QWidget(parent), raised_(raised) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  if (child) {
    child->setParent(this);
    column->addWidget(child);
  }
  if (raised_) {
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getElevationShadowColor(this)));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);
  }
}

QWidget* makeCopyIconButton(std::function<QString()> valueGetter, QWidget* parent, platform::Clipboard* clipboard) {
  ostrel_ui_kit::UIKitWebToolbarIconButton::Config c;
  c.icon = ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF0C5, ostrel_ui_kit::UIKitIconFamily::solid);
  c.iconSize = 12.8;
  c.width = 24;
  c.height = 24;
  c.iconColor = ostrel_ui_kit::OstrelTokenTheme::of(parent).textPrimary;
  c.pressedColor = ostrel_ui_kit::OstrelTokenTheme::of(parent).brandText;
  c.action = [valueGetter = std::move(valueGetter), clipboard] {
    if (!valueGetter) return;
    const QString value = valueGetter();
    if (clipboard) {
      clipboard->setText(value);
    } else {
      platform::SystemClipboard().setText(value);
    }
  };
  auto* button = new ostrel_ui_kit::UIKitWebToolbarIconButton(c, parent);
  button->setObjectName("jx-copy-icon-button");
  ostrel_ui_kit::UIKitTooltip::attach(button, {.message = QStringLiteral("Click to copy"),
                                               .preferBelow = true,
                                               .waitMs = 400,
                                               .verticalOffset = 32});
  return button;
}

}  // namespace varnook
