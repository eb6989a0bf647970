#pragma once
// The toolbar bell: an unread badge over its corner and, on click, the list of the user's
// notifications (loaded each time it opens) with read marks.
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <memory>
#include <vector>

#include "platform/state/subscription.h"

class QVBoxLayout;

namespace ostrel_ui_kit {
class PopupMenu;
class PopupMenuController;
}  // namespace ostrel_ui_kit

namespace varnook {

class ShellIconButton;
class NotificationsCubit;
struct NotificationsState;

// One row of the notifications menu: an icon and a line of text; inactive rows ignore clicks.
class NotificationsMenuItem : public QAbstractButton {
  Q_OBJECT
 public:
  NotificationsMenuItem(const QString& iconName, const QString& text, bool active, QWidget* parent = nullptr);
  const QString& iconName() const { return iconName_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  QString iconName_;
  bool hovered_ = false;
};

// The drop-down's body; rebuilt on every state of the holder while it is open.
class NotificationsMenu : public QScrollArea {
  Q_OBJECT
 public:
  explicit NotificationsMenu(std::shared_ptr<NotificationsCubit> cubit, QWidget* parent = nullptr);
  std::vector<NotificationsMenuItem*> items() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void rebuild(const NotificationsState& state);

  std::shared_ptr<NotificationsCubit> cubit_;
  platform::Subscription subscription_;
  QWidget* body_ = nullptr;
  QVBoxLayout* column_ = nullptr;
};

class ToolbarNotificationsButton : public QWidget {
  Q_OBJECT
 public:
  explicit ToolbarNotificationsButton(std::shared_ptr<NotificationsCubit> cubit, QWidget* parent = nullptr);
  ~ToolbarNotificationsButton() override;

  ShellIconButton* bell() const { return bell_; }
  // Hidden without unread notifications.
  QLabel* badge() const { return badge_; }
  // The open menu, else null.
  NotificationsMenu* menu() const;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void onState(const NotificationsState& state);
  void placeBadge();

  std::shared_ptr<NotificationsCubit> cubit_;
  platform::Subscription subscription_;
  ShellIconButton* bell_ = nullptr;
  QLabel* badge_ = nullptr;
  ostrel_ui_kit::PopupMenuController* controller_ = nullptr;
  ostrel_ui_kit::PopupMenu* popup_ = nullptr;
};

}  // namespace varnook
