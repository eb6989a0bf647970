#include "varnook/routing/shell_pages.h"

#include "varnook/common/views/status_pages.h"
#include "varnook/onboarding/handle_picker/handle_picker_page.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/page_frame/demo_pages.h"
#include "varnook/routing/page_map.h"

namespace varnook::routing {

namespace {
template <typename Page>
PageMap::Factory pageOf() {
  return [](const RoutePathPtr& path) { return std::make_shared<Page>(path); };
}
}  // namespace

void registerShellPages() {
  auto& map = PageMap::instance();
  map.registerPage<HandlePickerPath>(pageOf<HandlePickerPageContent>());
  map.registerPage<NonScrollablePageFrameDemoPath>(pageOf<NonScrollablePageFrameDemoPageContent>());
  map.registerPage<ScrollablePageFrameDemoPath>(pageOf<ScrollablePageFrameDemoPageContent>());
  map.registerPage<MultiWindowsDemoPath>(pageOf<MultiWindowsDemoPageContent>());
  registerStatusPages();
}

}  // namespace varnook::routing
