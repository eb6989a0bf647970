#include "varnook/common/toolbar/app_toolbar_composition.h"

#include <algorithm>
#include <cmath>

namespace varnook {

ToolbarComposition composeToolbar(const ToolbarFlags& flags, const ToolbarViewer& viewer,
                                  const ToolbarMeasures& measures, const ToolbarPageItemsShape& page) {
  using I = ToolbarAppItem;
  ToolbarComposition c;
  // A missing or shrinking text scale never moves the breakpoints below their base values.
  const double textScale = std::isfinite(measures.textScale) ? std::max(measures.textScale, 1.0) : 1.0;
  const double width = std::isfinite(measures.toolbarWidth) ? std::max(measures.toolbarWidth, 0.0) : 0.0;
  c.wideWindow = measures.windowWidth > 1500;
  c.compact = width < 840 * textScale;
  c.atLeast600 = width >= 600 * textScale;
  c.leadingSearch = viewer.customer && flags.customerLayout && page.left == 0 &&
                    (page.right == 0 || (page.rightOnlyThumbnailOrExport && c.atLeast600));
  c.marketingMenuWidth = std::clamp(width - 32, 0.0, 600.0);
  c.scrollable = viewer.customer && flags.scrollableRegions;
  c.customerPresentation = viewer.customer && flags.customerLayout;

  if (!measures.fullScreen) c.left.push_back(I::titleBarSpacer);
  if (!flags.pageItemsOnly) {
    if (flags.showMenuButton) {
      c.left.push_back(I::menuButton);
      if (c.leadingSearch) c.menuNavigationDocked = flags.navigationDocked;
    }
    if (c.leadingSearch && flags.showHomeButton && c.atLeast600) c.left.push_back(I::homeButton);
    if (!viewer.signedIn) c.left.push_back(I::marketingLinks);
    if (c.wideWindow) c.left.push_back(I::navigationButtons);
    if (viewer.customer && (c.leadingSearch || page.center > 0)) c.left.push_back(I::leadingSearch);
  }
  c.left.push_back(I::pageLeftItems);

  if (page.center == 0 && viewer.customer && !flags.pageItemsOnly && !c.leadingSearch) {
    c.center.push_back(I::centerSearch);
  } else {
    c.center.push_back(I::pageCenterItems);
  }

  c.right.push_back(I::pageRightItems);
  if (!flags.pageItemsOnly) {
    if (c.wideWindow && viewer.signedIn) c.right.push_back(I::notifications);
    if (viewer.signedIn) c.right.push_back(I::continueReviewing);
    if (viewer.customer && flags.showAddNewButton) c.right.push_back(I::addNew);
    if (viewer.customer && flags.showSupportButtons) c.right.push_back(I::help);
    if (viewer.coworker && flags.showCoworkerButtons) {
      c.right.push_back(I::coworkerLessons);
      c.right.push_back(I::coworkerWallet);
    }
    if (viewer.coworker && flags.showSupportButtons) {
      c.right.push_back(I::bugReport);
      c.right.push_back(I::contactSupport);
    }
    if (viewer.signedIn) {
      c.right.push_back(I::profile);
    } else {
      if (!c.compact) {
        c.right.push_back(I::github);
        c.right.push_back(I::themeToggle);
      }
      c.right.push_back(I::signIn);
    }
  }
  return c;
}

}  // namespace varnook
