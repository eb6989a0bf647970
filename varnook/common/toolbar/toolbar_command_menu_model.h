#pragma once
// The mechanics shared by the toolbar's cascading command menus (account, create, help): the
// gate that decides whether a menu may open and its rows may act, one open branch per menu,
// and closing the whole cascade, root first, before an action runs.
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace varnook {

class ToolbarCommandMenuModel {
 public:
  // A root menu; `isOpenContext` is the caller's gate (for example: the account that opened
  // the menu is still the current one).
  ToolbarCommandMenuModel(QString menuId, std::function<bool()> isOpenContext);
  ~ToolbarCommandMenuModel();
  ToolbarCommandMenuModel(const ToolbarCommandMenuModel&) = delete;
  ToolbarCommandMenuModel& operator=(const ToolbarCommandMenuModel&) = delete;

  const QString& menuId() const { return menuId_; }
  // The nested branch of a submenu entry, owned by this menu; its id is "<menu id>-<entry id>".
  ToolbarCommandMenuModel* branch(const QString& entryId);
  // The key of a row of this menu: "jx-toolbar-<menu id>-<item id>".
  QString rowKey(const QString& itemId) const;

  bool isShowing() const { return showing_; }
  // Opens or closes this menu from its trigger, only while the gate holds.
  void toggleMenu();
  // False when not showing; otherwise the gate (a branch's gate is its parent's open context).
  bool isOpenContext() const;
  // Closes the chain from the root down; false (closing nothing) when any level is out of context.
  bool dismissAll();
  // Closes this menu (and so its open branch).
  void closeBranch();
  // The row action: close the cascade, then run `action` only when that succeeded.
  std::function<void()> wrap(std::function<void()> action);
  // The popup's own open/close notifications (outside taps, Escape).
  void onMenuChanged(bool open);

  // Tells the view to show or hide the popup.
  std::function<void(bool showing)> onShowingChanged;

 private:
  ToolbarCommandMenuModel(QString menuId, ToolbarCommandMenuModel* parent);
  void setShowing(bool showing);
  void onChildOpening(ToolbarCommandMenuModel* child);

  QString menuId_;
  std::function<bool()> gate_;
  ToolbarCommandMenuModel* parent_ = nullptr;
  std::vector<std::unique_ptr<ToolbarCommandMenuModel>> branches_;
  ToolbarCommandMenuModel* openChild_ = nullptr;
  bool showing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Row height: one line of the 13-pixel body style (line height 1.43) plus 18, at least 48.
double commandRowHeight(double textScale);
// Panel width: 280, grown with the text scale.
double commandMenuPanelWidth(double textScale);

}  // namespace varnook
