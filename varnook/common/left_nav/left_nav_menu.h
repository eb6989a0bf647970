#pragma once
// The entries of the left navigation for the signed-in user's kind, and the panel that shows
// them and sends the navigation's events.
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "platform/state/subscription.h"
#include "varnook/common/left_nav/left_nav_bloc.h"

namespace varnook {

namespace i18n {
class S;
}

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
};

// What the entries do besides selecting; each may be empty (the entry then has no action).
struct LeftNavActions {
  std::function<void(LeftNavMenuId)> go;  // navigate to the entry's place
  std::function<void()> openLessons;
  std::function<void()> openWallet;
};

class LeftNavItemFactory {
 public:
  // `s` gives the texts; English when null.
  LeftNavItemFactory(LeftNavBloc* bloc, LeftNavActions actions, const i18n::S* s = nullptr);

  std::vector<LeftNavEntry> buildNavItemsTree(bool isCustomer, bool isCoworker, bool isStaff) const;
  std::vector<LeftNavEntry> buildNavItemsFooter(bool isCoworker) const;

 private:
  std::optional<LeftNavEntry> simpleItem(LeftNavMenuId id, char32_t solid, QString title, char32_t light,
                                         std::function<void()> onPressed, bool isEnabled = true) const;
  std::optional<LeftNavEntry> groupHeaderItem(std::vector<std::optional<LeftNavEntry>> children, LeftNavMenuId id,
                                              char32_t solid, QString title, char32_t light,
                                              bool showAdminLabel = false) const;
  std::function<void()> go(LeftNavMenuId id) const;

  LeftNavBloc* bloc_;
  LeftNavActions actions_;
  const i18n::S* s_;
};

// The navigation panel: rebuilt on every navigation state. Not docked, the pointer leaving it
// closes the overlay.
// No Q_OBJECT: it has no signals, and the API enums it includes are beyond moc's parser.
class LeftNavMenuExpanded : public QWidget {
 public:
  LeftNavMenuExpanded(LeftNavBloc* bloc, LeftNavActions actions, std::optional<LeftNavUser> user, bool isDocked,
                      std::optional<double> width = std::nullopt, QWidget* parent = nullptr);

  void setUser(std::optional<LeftNavUser> user);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void rebuild();
  void addEntries(const std::vector<LeftNavEntry>& entries, int depth);

  LeftNavBloc* bloc_;
  platform::AliveToken blocAlive_;
  LeftNavActions actions_;
  std::optional<LeftNavUser> user_;
  bool isDocked_;
  platform::Subscription subscription_;
};

}  // namespace varnook
