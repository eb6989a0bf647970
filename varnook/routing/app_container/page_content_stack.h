#pragma once
// Holds one page per route of the route stack and shows only the current one. A page's state
// is made the first time the page is current and then kept, hidden, while its route stays in the
// stack, so going back shows the page exactly as it was left.
#include <QWidget>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "varnook/routing/page_content/route_page_content.h"

class QStackedLayout;

namespace platform {
class Registry;
}

namespace varnook::routing {

class PageContentStackWithDelayedStateCreation : public QWidget {
  Q_OBJECT
 public:
  PageContentStackWithDelayedStateCreation(std::shared_ptr<platform::Registry> registry, QWidget* parent = nullptr);
  ~PageContentStackWithDelayedStateCreation() override;

  // The pages of the route stack in order, and the current route.
  void update(const std::vector<RoutePageContentPtr>& pages, const RoutePathPtr& currentPath);

  // The state of the page with this key, or null when it was never shown.
  RoutePageContentState* stateFor(const PageKey& key) const;
  RoutePageContentState* currentState() const;
  std::size_t slotCount() const { return slots_.size(); }
  // The key of the topmost page of the route stack (the last one given), none when the stack is
  // empty.
  std::optional<PageKey> topPageKey() const { return topKey_; }

 private:
  struct Slot {
    RoutePageContentPtr content;
    // Made on first show; owned by this widget.
    RoutePageContentState* state = nullptr;
  };

  std::shared_ptr<platform::Registry> registry_;
  QStackedLayout* layout_ = nullptr;
  QWidget* empty_ = nullptr;
  std::unordered_map<PageKey, Slot, PageKeyHash> slots_;
  std::optional<PageKey> topKey_;
};

}  // namespace varnook::routing
