#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_menu_buttons.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include "ostrel_ui_kit/components/buttons/button_status.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_base_toolbar_button.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

OsMenuTrigger::OsMenuTrigger(QWidget* button, std::vector<UIKitDropdownMenuItem> items, double menuWidth,
                             std::function<void(bool)> onMenuChange, QWidget* parent)
    : QWidget(parent), button_(button) {
  controller_ = new PopupMenuController(this);
  button_->installEventFilter(this);
  auto* menu = new UIKitDropdownMenu(button_, std::move(items), controller_,
                                     {.menuWidth = menuWidth, .showArrow = false, .verticalMargin = 16, .horizontalMargin = 16},
                                     this);
  if (onMenuChange) {
    connect(controller_, &PopupMenuController::changed, this,
            [this, onMenuChange] { onMenuChange(controller_->menuIsShowing()); });
  }
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(menu);
  setFixedSize(button_->sizeHint().expandedTo(button_->minimumSize()));
}

bool OsMenuTrigger::eventFilter(QObject* watched, QEvent* e) {
  if (watched == button_ && e->type() == QEvent::KeyPress && osIsActivateKey(static_cast<QKeyEvent*>(e))) {
    controller_->toggleFromTrigger();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

namespace {
UIKitWebToolbarIconButton* iconButton(const UIKitIcon& icon, std::optional<double> iconSize, double w, double h,
                                      double radius, bool chevron, bool pressOffset, QRgb background, const QString& tip) {
  UIKitWebToolbarIconButton::Config c;
  c.icon = icon;
  c.action = [] {};  // the popup opens on the pointer; keys go through the trigger
  c.iconSize = iconSize;
  c.radius = radius;
  c.width = w;
  c.height = h;
  c.showChevron = chevron;
  c.pressOffset = pressOffset;
  c.backgroundColor = background;
  c.tooltip = tip;
  return new UIKitWebToolbarIconButton(c);
}
}  // namespace

UIKitWebToolbarIconButtonWithMenu::UIKitWebToolbarIconButtonWithMenu(Config config, QWidget* parent)
    : OsMenuTrigger(iconButton(config.icon, config.iconSize, config.width, config.height, config.radius, false,
                               config.pressOffset, config.flat ? 0x00000000 : config.backgroundColor.value_or(0x00000000),
                               config.tooltip),
                    std::move(config.items), config.menuWidth, config.onMenuChange, parent) {
  setObjectName(QStringLiteral("os-icon-button-with-menu"));
  if (!config.flat) {
    auto* shadow = new QGraphicsDropShadowEffect(button());
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 110));
    button()->setGraphicsEffect(shadow);
  }
}

UIKitWebDropdownIconButton::UIKitWebDropdownIconButton(std::vector<UIKitDropdownMenuItem> items, const UIKitIcon& icon,
                                                       const QString& tooltip, bool showChevron, QWidget* parent)
    : OsMenuTrigger(iconButton(icon, std::nullopt, 51, 51, 0, showChevron, true, 0x00000000, tooltip), std::move(items),
                    250, nullptr, parent) {
  setObjectName(QStringLiteral("os-dropdown-icon-button"));
}

UIKitWebDropdownIconButton* makeUIKitWebToolbarEditButton(std::vector<UIKitDropdownMenuItem> items) {
  return new UIKitWebDropdownIconButton(std::move(items), UIKitIcon::fromCodePoint(0xF5AD, UIKitIconFamily::light),
                                        QStringLiteral("Enter annotation mode"), false);
}

UIKitWebDropdownIconButton* makeUIKitWebToolbarHelpButton(std::vector<UIKitDropdownMenuItem> items) {
  return new UIKitWebDropdownIconButton(std::move(items), UIKitIcon::fromCodePoint(0x3F, UIKitIconFamily::light),
                                        QStringLiteral("Docs, support, sales, and\nkeyboard shortcuts"), true);
}

namespace {
UIKitWebBaseToolbarButton* profileButton(QWidget* avatar) {
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  row->setAlignment(Qt::AlignCenter);
  if (avatar) row->addWidget(avatar);
  row->addWidget(new OsIconView(UIKitIcon::fromCodePoint(0xF078, UIKitIconFamily::light), 8,
                                defaultButtonIconColor(nullptr, ButtonStatus::idle)));
  UIKitWebBaseToolbarButton::Options o;
  o.idleFill = 0x00000000;
  o.pressedFill = defaultButtonBaseColor(nullptr, ButtonStatus::tap);
  o.hoverFill = defaultButtonBaseColor(nullptr, ButtonStatus::hover);
  o.width = 60;
  o.height = 51;
  o.radius = 0;
  o.pressOffset = true;
  o.action = [] {};
  return new UIKitWebBaseToolbarButton(o, content);
}
}  // namespace

UIKitWebToolbarProfileButton::UIKitWebToolbarProfileButton(std::vector<UIKitDropdownMenuItem> items, QWidget* avatar,
                                                           QWidget* parent)
    : OsMenuTrigger(profileButton(avatar), std::move(items), 250, nullptr, parent) {
  setObjectName(QStringLiteral("os-profile-button"));
}

// ---------------------------------------------------------------------------------------------

UIKitWebToggleButtons::UIKitWebToggleButtons(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-toggle-buttons"));
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  setFixedHeight(static_cast<int>(config_.height));
  resetFlags();
  rebuild();
}

void UIKitWebToggleButtons::resetFlags() {
  selected_.assign(config_.items.size(), false);
  if (config_.selectedIndex >= 0 && config_.selectedIndex < static_cast<int>(config_.items.size())) {
    selected_[static_cast<size_t>(config_.selectedIndex)] = true;
  }
}

void UIKitWebToggleButtons::setSelectedIndex(int index) {
  config_.selectedIndex = index;
  resetFlags();
  rebuild();
}

UIKitWebBaseToolbarButton* UIKitWebToggleButtons::segment(int index) const {
  return index >= 0 && index < static_cast<int>(segments_.size()) ? segments_[static_cast<size_t>(index)] : nullptr;
}

void UIKitWebToggleButtons::rebuild() {
  // Old segments may be the sender of the press being handled: delete them later.
  for (auto* s : segments_) {
    s->hide();
    s->deleteLater();
  }
  segments_.clear();
  for (size_t i = 0; i < config_.items.size(); ++i) {
    const Item& item = config_.items[i];
    const bool on = selected_[i];
    UIKitWebBaseToolbarButton::Options o;
    o.idleFill = on ? defaultButtonBaseColor(this, ButtonStatus::tap) : 0x00000000;
    o.pressedFill = defaultButtonBaseColor(this, ButtonStatus::tap);
    o.hoverFill = on ? o.idleFill : defaultButtonBaseColor(this, ButtonStatus::hover);
    o.width = config_.minWidth;
    o.height = config_.height;
    o.radius = 4;
    o.pressOffset = false;
    o.tooltip = item.tooltip;
    const int index = static_cast<int>(i);
    o.action = [this, index] {
      selected_.assign(selected_.size(), false);
      selected_[static_cast<size_t>(index)] = true;
      rebuild();
      if (config_.onPressed) config_.onPressed(index);
    };
    auto* icon = new OsIconView(on ? item.selectedIcon : item.icon, 16,
                                defaultButtonIconColor(this, on ? ButtonStatus::selected : ButtonStatus::idle));
    auto* segment = new UIKitWebBaseToolbarButton(o, icon);
    segment->setObjectName(QStringLiteral("os-toggle-buttons-segment"));
    segments_.push_back(segment);
    layout()->addWidget(segment);
  }
  update();
}

void UIKitWebToggleButtons::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(UIKitTheme::isDarkMode(this) ? 0xFF1E1E1E : 0xFFF5F5F5));
  p.drawRoundedRect(QRectF(rect()), 4, 4);
}

}  // namespace ostrel_ui_kit
