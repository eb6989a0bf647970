#include "varnook/common/toolbar/toolbar_command_menu_model.h"

#include <algorithm>
#include <cmath>

namespace varnook {

ToolbarCommandMenuModel::ToolbarCommandMenuModel(QString menuId, std::function<bool()> isOpenContext)
    : menuId_(std::move(menuId)), gate_(std::move(isOpenContext)) {}

ToolbarCommandMenuModel::ToolbarCommandMenuModel(QString menuId, ToolbarCommandMenuModel* parent)
    : menuId_(std::move(menuId)), parent_(parent) {}

ToolbarCommandMenuModel::~ToolbarCommandMenuModel() { *alive_ = false; }

ToolbarCommandMenuModel* ToolbarCommandMenuModel::branch(const QString& entryId) {
  const QString id = menuId_ + QLatin1Char('-') + entryId;
  for (const auto& b : branches_)
    if (b->menuId_ == id) return b.get();
  branches_.push_back(std::unique_ptr<ToolbarCommandMenuModel>(new ToolbarCommandMenuModel(id, this)));
  return branches_.back().get();
}

QString ToolbarCommandMenuModel::rowKey(const QString& itemId) const {
  return QStringLiteral("jx-toolbar-") + menuId_ + QLatin1Char('-') + itemId;
}

bool ToolbarCommandMenuModel::isOpenContext() const {
  if (!showing_) return false;
  if (parent_) return parent_->isOpenContext();
  return !gate_ || gate_();
}

void ToolbarCommandMenuModel::toggleMenu() {
  // A root toggles while its caller's gate holds; a branch while its parent is in context.
  const bool allowed = parent_ ? parent_->isOpenContext() : (!gate_ || gate_());
  if (!allowed) return;
  setShowing(!showing_);
}

bool ToolbarCommandMenuModel::dismissAll() {
  if (!isOpenContext()) return false;
  if (parent_ && !parent_->dismissAll()) return false;
  closeBranch();
  return true;
}

void ToolbarCommandMenuModel::closeBranch() {
  if (showing_) setShowing(false);
}

std::function<void()> ToolbarCommandMenuModel::wrap(std::function<void()> action) {
  if (!action) return {};
  return [this, alive = std::weak_ptr<bool>(alive_), action = std::move(action)] {
    auto flag = alive.lock();
    if (!flag || !*flag) return;
    if (dismissAll()) action();
  };
}

void ToolbarCommandMenuModel::onMenuChanged(bool open) {
  if (open == showing_) return;
  showing_ = open;
  if (open) {
    if (parent_) parent_->onChildOpening(this);
  } else if (auto* child = std::exchange(openChild_, nullptr)) {
    child->closeBranch();
  }
}

void ToolbarCommandMenuModel::setShowing(bool showing) {
  if (showing == showing_) return;
  auto alive = alive_;
  if (onShowingChanged) onShowingChanged(showing);
  if (!*alive) return;
  onMenuChanged(showing);
}

void ToolbarCommandMenuModel::onChildOpening(ToolbarCommandMenuModel* child) {
  if (openChild_ == child) return;
  auto* previous = std::exchange(openChild_, child);
  if (previous) previous->closeBranch();
}

double commandRowHeight(double textScale) {
  const double scale = std::isfinite(textScale) ? textScale : 1;
  return std::ceil(std::max(13 * scale * 1.43 + 16 + 2, 48.0));
}

double commandMenuPanelWidth(double textScale) {
  const double scale = std::isfinite(textScale) ? textScale : 1;
  return std::max(280.0, 280 * scale);
}

}  // namespace varnook
