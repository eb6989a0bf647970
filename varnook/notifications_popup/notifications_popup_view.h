#pragma once
// The in-app toasts in the bottom-right corner of the page: a deck of cards (newest in front)
// that spreads into a scrollable column while the pointer is over it. Each card shows its age,
// redrawn every minute, and on hover offers copy, support chat and close.
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "ostrel_common/notifications/os_notification.h"
#include "platform/async/clock.h"
#include "platform/async/timer_service.h"
#include "platform/state/subscription.h"

class QLabel;
class QVBoxLayout;

namespace ostrel_common {
class DebugCubit;
}
namespace platform {
class Clipboard;
}

namespace varnook {

class ShellIconButton;

// Where the card at `index` of `count` sits in the collapsed deck.
struct DeckPlacement {
  double scale;
  double raise;
};
DeckPlacement deckPlacement(int index, int count);

struct NotificationsPopupServices {
  std::shared_ptr<ostrel_common::OsNotificationBloc> bloc;
  std::shared_ptr<ostrel_common::DebugCubit> debug;  // optional: toasts shown when absent
  platform::Clock* clock = &platform::SystemClock::instance();
  platform::TimerService* timers = &platform::QtTimerService::instance();
  std::shared_ptr<platform::Clipboard> clipboard;  // the system clipboard when absent
  std::function<void()> openSupportChat;          // the chat button is offered only with one
};

class NotificationCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 300;
  NotificationCard(const ostrel_common::OsNotification& notification, const NotificationsPopupServices& services,
                   QWidget* parent = nullptr);

  const ostrel_common::OsNotification& notification() const { return notification_; }
  QString ageText() const;
  QLabel* ageLabel() const { return age_; }
  QLabel* titleLabel() const { return title_; }
  QWidget* actions() const { return actions_; }
  void setHovered(bool hovered);
  bool isHovered() const { return hovered_; }
  QRgb borderColor() const;
  int redrawCount() const { return redraws_; }

 Q_SIGNALS:
  void redrawn();

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  void refreshAge();

  ostrel_common::OsNotification notification_;
  NotificationsPopupServices services_;
  platform::TimerHandle ageTimer_;
  QLabel* title_ = nullptr;
  QLabel* age_ = nullptr;
  QWidget* actions_ = nullptr;
  bool hovered_ = false;
  int redraws_ = 0;
};

class NotificationsPopupView : public QWidget {
  Q_OBJECT
 public:
  // Lays itself over the bottom-right corner of `host`.
  NotificationsPopupView(NotificationsPopupServices services, QWidget* host);
  ~NotificationsPopupView() override;

  std::vector<NotificationCard*> cards() const;
  bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void sync(const ostrel_common::OsNotificationState& state);
  void relayout();

  NotificationsPopupServices services_;
  QPointer<QWidget> host_;
  platform::Subscription blocSubscription_;
  platform::Subscription debugSubscription_;
  std::map<std::uint64_t, NotificationCard*> cardsByKey_;
  std::vector<std::uint64_t> order_;
  QScrollArea* scroll_ = nullptr;
  QWidget* column_ = nullptr;
  QVBoxLayout* columnLayout_ = nullptr;
  bool expanded_ = false;
  bool enabled_ = true;
};

}  // namespace varnook
