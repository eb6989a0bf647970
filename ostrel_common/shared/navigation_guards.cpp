#include "ostrel_common/shared/navigation_guards.h"

#include <algorithm>

namespace ostrel_common {

NavigationGuards::GuardHandle NavigationGuards::addGuard(Guard guard) {
  auto handle = std::make_shared<const Guard>(std::move(guard));
  addGuard(handle);
  return handle;
}

void NavigationGuards::addGuard(const GuardHandle& guard) {
  registrations_.push_back(std::make_shared<Registration>(Registration{guard}));
}

void NavigationGuards::removeGuard(const GuardHandle& guard) {
  const auto it = std::find_if(registrations_.begin(), registrations_.end(),
                               [&](const auto& r) { return r->guard == guard; });
  if (it != registrations_.end()) registrations_.erase(it);
}

QCoro::Task<NavigationDecision> NavigationGuards::canNavigate() {
  // Kept alive here, so a removed registration's address is never taken for a new one's.
  std::vector<std::shared_ptr<Registration>> asked;
  for (;;) {
    std::shared_ptr<Registration> next;
    for (const auto& r : registrations_) {
      if (std::find(asked.begin(), asked.end(), r) == asked.end()) {
        next = r;
        break;
      }
    }
    if (!next) co_return NavigationDecision::proceed;
    asked.push_back(next);
    const GuardHandle guard = next->guard;
    auto answer = (*guard)();
    const NavigationDecision decision = co_await std::move(answer);
    if (decision == NavigationDecision::block) co_return NavigationDecision::block;
  }
}

}  // namespace ostrel_common
