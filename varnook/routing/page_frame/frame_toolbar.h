#pragma once
// The application toolbar of the page frame: the page's items, the frame's flags and the
// application's own items, with their actions wired to the app's services.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "varnook/routing/page_frame/route_page_frame_bloc.h"
#include "varnook/routing/route_path.h"

class QWidget;

namespace platform {
class Registry;
}

namespace varnook::routing {

// The page's items, built by the frame from the page's configuration.
struct FrameToolbarItems {
  std::vector<QWidget*> left, center, right;
};

// What the main menu button does with the left navigation.
struct FrameToolbarNavigation {
  std::optional<bool> docked;  // present while the navigation docks: whether the panel shows
  std::function<void()> toggle;
  std::function<void(bool)> hover;
  std::function<void()> toggleSidebar;
};

// A new toolbar for the bound page's configuration (a placeholder configuration gets none, and
// its items are deleted).
QWidget* makeFrameToolbar(const std::shared_ptr<platform::Registry>& registry, const RoutePageFrameConfig& config,
                          FrameToolbarItems items, const FrameToolbarNavigation& navigation, QWidget* parent);

}  // namespace varnook::routing
