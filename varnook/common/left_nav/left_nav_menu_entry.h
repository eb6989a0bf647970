#pragma once
// One entry of the left navigation as the panels show it.
#include <QMargins>
#include <QRgb>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "varnook/common/left_nav/left_nav_state.h"

namespace varnook {

struct LeftNavEntry {
  LeftNavMenuId id;
  char32_t icon = 0;          // light glyph
  char32_t selectedIcon = 0;  // solid glyph
  QString title;
  std::function<void()> onPressed;  // leaves: select, close the overlay, then act
  std::function<void(bool)> onExpandToggle;
  std::vector<LeftNavEntry> children;
  bool showAdminLabel = false;
  bool isActive = false;
  bool isExpanded = false;
  bool isEnabled = true;
  QMargins padding;            // outer inset of a leaf row
  std::optional<QRgb> color;   // title colour of a group

  // The expanded web panel's row: groups open and close inside their own row there, so the
  // expansion state only sets how a group starts.
  ostrel_ui_kit::NavItem toLegacyItem() const;
};

}  // namespace varnook
