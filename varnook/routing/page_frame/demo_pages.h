#pragma once
// Pages that exercise the page frame (a scrollable and a non-scrollable layout with header,
// footer and right panel) and the multi-window demo.
#include <QString>
#include <QWidget>
#include <vector>

#include "varnook/routing/page_content/route_page_content.h"
#include "varnook/routing/page_frame/multi_windows_demo_page.h"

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

}  // namespace varnook::routing
