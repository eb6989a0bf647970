#include "varnook/analytics/interaction_tracker.h"

#include <nlohmann/json.hpp>

#include "varnook/analytics/event_queue/analytics_event_queue.h"

namespace varnook::analytics {

void InteractionTracker::trackMenuSelection(const std::string& selectedItem) {
  if (!queue_) return;
  queue_->enqueue("jx_menu_selection", {{"menu_id", "left_nav"}, {"selected_item", selectedItem}});
}

}  // namespace varnook::analytics
