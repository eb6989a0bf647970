#include "varnook/routing/app_container/page_content_stack.h"

#include <QStackedLayout>
#include <unordered_set>

namespace varnook::routing {

PageContentStackWithDelayedStateCreation::PageContentStackWithDelayedStateCreation(
    std::shared_ptr<platform::Registry> registry, QWidget* parent)
    : QWidget(parent), registry_(std::move(registry)) {
  setObjectName("jx-page-stack");
  layout_ = new QStackedLayout(this);
  empty_ = new QWidget(this);
  layout_->addWidget(empty_);
}

PageContentStackWithDelayedStateCreation::~PageContentStackWithDelayedStateCreation() {
  // Page states go before the registry they read from.
  for (auto& [key, slot] : slots_) delete slot.state;
}

void PageContentStackWithDelayedStateCreation::update(const std::vector<RoutePageContentPtr>& pages,
                                                      const RoutePathPtr& currentPath) {
  topKey_ = pages.empty() ? std::nullopt : std::optional(pages.back()->key());
  std::unordered_set<PageKey, PageKeyHash> keep;
  for (const auto& page : pages) keep.insert(page->key());
  // Slots whose route left the stack end with their page state, once the new current page is
  // built: a page taking over from the one it replaces finds it still there.
  std::vector<RoutePageContentState*> ended;
  for (auto it = slots_.begin(); it != slots_.end();) {
    if (keep.contains(it->first)) {
      ++it;
      continue;
    }
    ended.push_back(it->second.state);
    it = slots_.erase(it);
  }

  const auto currentKey = currentPath ? std::optional(currentPath->getGlobalKey()) : std::nullopt;
  RoutePageContentState* shown = nullptr;
  for (const auto& page : pages) {
    auto& slot = slots_[page->key()];
    const bool isCurrent = currentKey && page->routePath()->getGlobalKey() == *currentKey;
    if (slot.state && slot.content != page) slot.state->updatePage(page);
    slot.content = page;
    if (!isCurrent) continue;
    if (!slot.state) {
      auto state = page->createState();
      slot.state = state.release();
      layout_->addWidget(slot.state);
      slot.state->initState(page, registry_);
    }
    shown = slot.state;
  }
  layout_->setCurrentWidget(shown ? static_cast<QWidget*>(shown) : empty_);
  for (auto* state : ended) delete state;
}

RoutePageContentState* PageContentStackWithDelayedStateCreation::stateFor(const PageKey& key) const {
  const auto it = slots_.find(key);
  return it == slots_.end() ? nullptr : it->second.state;
}

RoutePageContentState* PageContentStackWithDelayedStateCreation::currentState() const {
  return qobject_cast<RoutePageContentState*>(layout_->currentWidget());
}

}  // namespace varnook::routing
