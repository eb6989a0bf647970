#pragma once
// The dialog that lists the active keyboard shortcuts by group, and the two page-wide key
// listeners: Shift with slash toggles the dialog, Command or Control with K the search box.
#include <QDialog>
#include <QPointer>

#include <functional>

#include "platform/state/subscription.h"
#include "varnook/common/keyboard_shortcuts/keyboard_shortcuts_cubit.h"

class QKeyEvent;
class QVBoxLayout;

namespace varnook {

class KeyboardShortcutsHelpDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kRouteName = "KeyboardShortcutsHelpDialog";

  KeyboardShortcutsHelpDialog(KeyboardShortcutsCubit* cubit, QWidget* parent = nullptr);

  // Opens the dialog over `context`'s window (non-blocking, modal); returns it.
  static KeyboardShortcutsHelpDialog* show(QWidget* context, KeyboardShortcutsCubit* cubit);
  // The dialog shown over `context`'s window, if any.
  static KeyboardShortcutsHelpDialog* shownFor(QWidget* context);
  static bool isShownAlready(QWidget* context) { return shownFor(context) != nullptr; }

  // groups × 50 + shortcuts × 44 + 80, within [300, 0.8 × the screen height].
  static int contentHeight(const std::vector<KeyboardShortcutGroup>& groups, double screenHeight);

 private:
  void rebuild();

  KeyboardShortcutsCubit* cubit_;
  platform::AliveToken cubitAlive_;
  platform::Subscription subscription_;
  QWidget* groupsHost_ = nullptr;
};

// Keys of the two listeners (key presses only).
bool isShowKeyboardShortcutsKey(const QKeyEvent& event);
bool isSearchModalKey(const QKeyEvent& event);

// Installs itself on the application and reacts to key presses anywhere inside `page`, also
// while a text field there has focus.
class ShowKeyboardShortcutsListener : public QObject {
  Q_OBJECT
 public:
  ShowKeyboardShortcutsListener(QWidget* page, KeyboardShortcutsCubit* cubit);
  ~ShowKeyboardShortcutsListener() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> page_;
  KeyboardShortcutsCubit* cubit_;
  platform::AliveToken cubitAlive_;
};

// What the search listener needs of the search command box and the page frame.
struct SearchModalHooks {
  std::function<bool()> isShown;
  std::function<void()> close;
  std::function<void(bool allowServerSearch)> open;
  std::function<bool()> canActivateSearch;
  std::function<bool()> canActivatePageActionsOnly;
};

class ShowSearchModalShortcutListener : public QObject {
  Q_OBJECT
 public:
  ShowSearchModalShortcutListener(QWidget* page, SearchModalHooks hooks);
  ~ShowSearchModalShortcutListener() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The decision for one key press; returns whether it was handled.
  bool handle(const QKeyEvent& event);

 private:
  QPointer<QWidget> page_;
  SearchModalHooks hooks_;
};

}  // namespace varnook
