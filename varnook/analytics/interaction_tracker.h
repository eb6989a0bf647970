#pragma once
// Analytics of the user's interactions with the application's chrome.
#include <memory>
#include <string>

namespace varnook::analytics {

class AnalyticsEventQueue;

class InteractionTracker {
 public:
  explicit InteractionTracker(std::shared_ptr<AnalyticsEventQueue> queue) : queue_(std::move(queue)) {}

  // A choice in the left navigation menu: "jx_menu_selection" naming the menu "left_nav".
  void trackMenuSelection(const std::string& selectedItem);

 private:
  std::shared_ptr<AnalyticsEventQueue> queue_;
};

}  // namespace varnook::analytics
