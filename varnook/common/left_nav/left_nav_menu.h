#pragma once
// The entries of the left navigation for the signed-in user's kind, and the panel that shows
// them and sends the navigation's events.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/state/subscription.h"
#include "varnook/common/left_nav/left_nav_bloc.h"
#include "varnook/common/left_nav/left_nav_menu_entry.h"

namespace varnook {

namespace i18n {
class S;
}


// What the entries do besides selecting; each may be empty (the entry then has no action).
struct LeftNavActions {
  std::function<void(LeftNavMenuId)> go;  // navigate to the entry's place
  // Told the chosen entry's name before anything else happens on a press.
  std::function<void(const std::string& selectedItem)> trackMenuSelection;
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

// The navigation panel: rebuilt on every navigation state. Not docked, it keeps 24 pixels of
// room at its end edge and the pointer leaving it closes the overlay.
// No Q_OBJECT: it has no signals, and the API enums it includes are beyond moc's parser.
class LeftNavMenuExpanded : public QWidget {
 public:
  LeftNavMenuExpanded(LeftNavBloc* bloc, LeftNavActions actions, std::optional<LeftNavUser> user, bool isDocked,
                      std::optional<double> width = std::nullopt, QWidget* parent = nullptr);

  void setUser(std::optional<LeftNavUser> user);
  // The window width picks the row height; a change of window class rebuilds the rows.
  void setWindowWidth(double windowWidth);
  bool isDocked() const { return isDocked_; }
  // "2.4.1 (311)" behind the localised version prefix.
  static QString versionText(const i18n::S* s, const QString& version, const QString& buildNumber);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void rebuild();

  LeftNavBloc* bloc_;
  platform::AliveToken blocAlive_;
  LeftNavActions actions_;
  std::optional<LeftNavUser> user_;
  bool isDocked_;
  std::optional<double> width_;
  double windowWidth_ = 0;
  int scrollOffset_ = 0;  // survives rebuilds
  QPointer<QWidget> panel_;
  platform::Subscription subscription_;
};

}  // namespace varnook
