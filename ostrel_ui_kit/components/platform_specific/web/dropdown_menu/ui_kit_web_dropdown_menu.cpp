#include "ostrel_ui_kit/components/platform_specific/web/dropdown_menu/ui_kit_web_dropdown_menu.h"

#include <QHBoxLayout>
#include <QPainterPath>
#include <cmath>

#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_menu_buttons.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"

namespace ostrel_ui_kit {

UIKitDropdownMenuWithImplicitController::UIKitDropdownMenuWithImplicitController(
    std::function<QWidget*(PopupMenuController*)> triggerBuilder, double menuWidth, std::vector<UIKitDropdownMenuItem> items,
    QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("os-dropdown-menu-implicit"));
  controller_ = new PopupMenuController(this);
  QWidget* trigger = triggerBuilder ? triggerBuilder(controller_) : new QWidget;
  auto* menu = new UIKitDropdownMenu(trigger, std::move(items), controller_,
                                     {.menuWidth = menuWidth, .showArrow = false, .verticalMargin = 16, .horizontalMargin = 16},
                                     this);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(menu);
}

UIKitWebDropdownMenuBase::UIKitWebDropdownMenuBase(Look look, QStringList labels, int initialIndex, QWidget* parent)
    : QWidget(parent), look_(look), labels_(std::move(labels)) {
  setObjectName(QStringLiteral("os-web-dropdown-menu"));
  flags_.assign(static_cast<size_t>(labels_.size()), false);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  if (initialIndex >= 0 && initialIndex < labels_.size()) {
    selected_ = initialIndex;
    flags_[static_cast<size_t>(initialIndex)] = true;
  }
  rebuild();
}

QString UIKitWebDropdownMenuBase::shownLabel() const {
  return selected_ >= 0 && selected_ < labels_.size() ? labels_[selected_] : QString();
}

void UIKitWebDropdownMenuBase::selectIndex(int index) {
  if (index < 0 || index >= labels_.size()) return;
  selected_ = index;
  flags_.assign(flags_.size(), false);
  flags_[static_cast<size_t>(index)] = true;
  rebuild();
}

void UIKitWebDropdownMenuBase::pressItem(int index) {
  if (index < 0 || index >= labels_.size()) return;
  selectIndex(index);
  report(index);
}

void UIKitWebDropdownMenuBase::rebuild() {
  // The old trigger may own the row being pressed: let it go after this event.
  if (trigger_) {
    trigger_->hide();
    trigger_->deleteLater();
  }
  std::vector<UIKitDropdownMenuItem> entries;
  for (int i = 0; i < labels_.size(); ++i) {
    entries.push_back(UIKitDropdownMenuButtonItem{.label = labels_[i], .action = [this, i] { pressItem(i); },
                                                  .selected = flags_[static_cast<size_t>(i)]});
  }
  UIKitWebToolbarIconLabelButton::Config c;
  c.label = shownLabel();
  c.onPressed = [] {};  // the popup opens on the pointer; keys go through the trigger
  c.width = look_.width;
  c.height = look_.height;
  c.radius = 0;
  c.pressOffset = true;
  c.showChevron = true;
  c.backgroundColor = look_.backgroundColor;
  c.alignment = look_.labelAlignment;
  c.emphasised = look_.boldLabel;
  c.hoverColor = look_.hoverColor;
  auto* button = new UIKitWebToolbarIconLabelButton(c);
  trigger_ = new OsMenuTrigger(button, std::move(entries), look_.menuWidth);
  // The trigger is clipped to the corner radius.
  const double r = look_.radius.value_or(4);
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, look_.width, look_.height), r, r);
  trigger_->setMask(QRegion(path.toFillPolygon().toPolygon()));
  layout()->addWidget(trigger_);
  setFixedSize(trigger_->size());
}

}  // namespace ostrel_ui_kit
