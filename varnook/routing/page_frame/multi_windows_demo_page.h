#pragma once
// The multi-window demo: five framed windows in a nested layout, windows added from the
// toolbar, and window 1's content swapped every 500 ms until that window is closed.
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

#include "ostrel_common/multi_windows/multi_window_layout_controller_cubit.h"
#include "varnook/routing/page_content/route_page_content.h"

namespace ostrel_common {
class MultiWindowView;
class WindowWithContentFrame;
}  // namespace ostrel_common

namespace varnook::routing {

class MultiWindowsDemoWindowContent;

class MultiWindowsDemoPageState : public RoutePageContentState {
  Q_OBJECT
 public:
  struct DemoWindow {
    int number;
    QString id;  // a new random UUID per window
  };
  MultiWindowsDemoPageState();
  ~MultiWindowsDemoPageState() override;

  // The windows added from the toolbar.
  const std::vector<DemoWindow>& windows() const { return windows_; }
  void addWindow(int number);
  ostrel_common::MultiWindowLayoutControllerCubit& controller() const { return *controller_; }
  ostrel_common::MultiWindowView* view() const { return view_; }
  bool swapping() const { return timer_.isActive(); }
  // One step of window 1's content swap (the timer's tick).
  void tick();

 protected:
  RoutePageFrameConfig initialPageFrameConfig() override;
  void buildPage() override;

 private:
  ostrel_common::MultiWindowTreeNodePtr buildInitialTree();
  void onWindowOneRemoved();

  std::vector<DemoWindow> windows_;
  ostrel_common::MultiWindowTreeNodePtr tree_;
  std::unique_ptr<ostrel_common::MultiWindowLayoutControllerCubit> controller_;
  ostrel_common::MultiWindowView* view_ = nullptr;
  QTimer timer_;
  int ticks_ = 0;
  ostrel_common::MultiWindowElementDefinitionPtr windowOne_;
};

// The box a demo window shows: its number in a colour and a button counting its presses.
class MultiWindowsDemoWindowContent : public QWidget {
  Q_OBJECT
 public:
  explicit MultiWindowsDemoWindowContent(int number, QWidget* parent = nullptr);
  int number() const { return number_; }
  int counter() const { return counter_; }
  void setNumber(int number);
  void press();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void refresh();
  int number_;
  int counter_ = 0;
  QLabel* text_ = nullptr;
  QWidget* button_ = nullptr;
};

}  // namespace varnook::routing
