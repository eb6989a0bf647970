#pragma once
// An action held in toolbar states. States compare actions by identity: a page registering a
// new handler makes a new state, re-registering the same one does not.
#include <functional>
#include <memory>

namespace varnook {

using ToolbarAction = std::shared_ptr<const std::function<void()>>;

inline ToolbarAction makeToolbarAction(std::function<void()> fn) {
  return fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
}

// Runs the action when there is one; an empty action does nothing.
inline void runToolbarAction(const ToolbarAction& action) {
  if (action && *action) (*action)();
}

}  // namespace varnook
