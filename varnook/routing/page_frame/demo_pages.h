#pragma once
// Pages that exercise the page frame (a scrollable and a non-scrollable layout with header,
// footer and right panel) and the multi-window demo.
#include <QString>
#include <QWidget>
#include <vector>

#include "varnook/routing/page_content/route_page_content.h"

class QBoxLayout;

namespace varnook::routing {

// Says when its state is made and dropped, which shows pages being kept while the user moves
// between them.
class LifecyclePrintingWidget : public QWidget {
  Q_OBJECT
 public:
  explicit LifecyclePrintingWidget(QWidget* parent = nullptr);
  ~LifecyclePrintingWidget() override;
};

class NonScrollablePageFrameDemoPageContent : public RoutePageContent {
 public:
  using RoutePageContent::RoutePageContent;
  std::unique_ptr<RoutePageContentState> createState() const override;
};

class ScrollablePageFrameDemoPageContent : public RoutePageContent {
 public:
  using RoutePageContent::RoutePageContent;
  std::unique_ptr<RoutePageContentState> createState() const override;
};

class MultiWindowsDemoPageContent : public RoutePageContent {
 public:
  using RoutePageContent::RoutePageContent;
  std::unique_ptr<RoutePageContentState> createState() const override;
};

// The state shared by both page-frame demos: the right panel can be closed and reopened.
class PageFrameDemoPageState : public RoutePageContentState {
  Q_OBJECT
 public:
  explicit PageFrameDemoPageState(bool scrollable) : scrollable_(scrollable) {}
  bool rightPanelOpen() const { return panelOpen_; }
  void setRightPanelOpen(bool open);

 protected:
  RoutePageFrameConfig initialPageFrameConfig() override;
  void buildPage() override;

 private:
  QWidget* buildBody();
  bool scrollable_;
  bool panelOpen_ = true;
  QWidget* panel_ = nullptr;
  QWidget* openPanel_ = nullptr;
  QWidget* coveredSpacer_ = nullptr;
};

// The window layout it demonstrates is not built yet: the page keeps its frame (the add-window
// entries, no add-new button) and lists the windows added so far.
class MultiWindowsDemoPageState : public RoutePageContentState {
  Q_OBJECT
 public:
  struct DemoWindow {
    int number;
    QString id;  // a new random UUID per window
  };
  const std::vector<DemoWindow>& windows() const { return windows_; }
  void addWindow(int number);

 protected:
  RoutePageFrameConfig initialPageFrameConfig() override;
  void buildPage() override;

 private:
  std::vector<DemoWindow> windows_;
  QBoxLayout* windowList_ = nullptr;
};

}  // namespace varnook::routing
