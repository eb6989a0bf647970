#pragma once
// Which of the application's own items the toolbar shows, and where: decided from the viewer's
// kind, the window and bar widths, the text scale and the page's switches. Kept apart from the
// widgets so the breakpoints can be checked without building any.
#include <optional>
#include <vector>

namespace varnook {

enum class ToolbarAppItem {
  titleBarSpacer,
  menuButton,
  homeButton,
  marketingLinks,
  navigationButtons,
  leadingSearch,
  pageLeftItems,
  centerSearch,
  pageCenterItems,
  pageRightItems,
  notifications,
  continueReviewing,
  addNew,
  help,
  coworkerLessons,
  coworkerWallet,
  bugReport,
  contactSupport,
  profile,
  github,
  themeToggle,
  signIn,
};

struct ToolbarFlags {
  bool showMenuButton = true;
  bool showHomeButton = true;
  bool showSupportButtons = true;
  bool showAddNewButton = true;
  bool showCoworkerButtons = true;
  bool pageItemsOnly = false;
  bool customerLayout = false;
  bool scrollableRegions = false;
  std::optional<bool> navigationDocked;
  bool operator==(const ToolbarFlags&) const = default;
};

struct ToolbarViewer {
  bool customer = false;
  bool coworker = false;
  bool signedIn = false;
  bool operator==(const ToolbarViewer&) const = default;
};

struct ToolbarMeasures {
  double windowWidth = 0;
  double toolbarWidth = 0;
  double textScale = 1;  // the medium label's scaled size over its size
  bool fullScreen = false;
  bool operator==(const ToolbarMeasures&) const = default;
};

// What the toolbar needs to know of the page's own items.
struct ToolbarPageItemsShape {
  int left = 0;
  int center = 0;
  int right = 0;
  // Every right item is a thumbnail control or an export button (true when there are none).
  bool rightOnlyThumbnailOrExport = true;
  bool operator==(const ToolbarPageItemsShape&) const = default;
};

struct ToolbarComposition {
  bool wideWindow = false;
  bool compact = false;
  bool atLeast600 = false;
  bool leadingSearch = false;
  double marketingMenuWidth = 0;
  bool scrollable = false;
  bool customerPresentation = false;  // published to thumbnail controls below the bar
  std::optional<bool> menuNavigationDocked;
  std::vector<ToolbarAppItem> left, center, right;
  bool operator==(const ToolbarComposition&) const = default;
};

ToolbarComposition composeToolbar(const ToolbarFlags& flags, const ToolbarViewer& viewer,
                                  const ToolbarMeasures& measures, const ToolbarPageItemsShape& page);

}  // namespace varnook
