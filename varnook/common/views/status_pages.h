#pragma once
// The pages of routes that match nothing and of the waitlist.
#include <QPointer>
#include <optional>

#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/page_content/route_page_content.h"

class QLabel;

namespace ostrel_ui_kit {
class UIKitButton;
}

namespace varnook {

// Registers both pages in the page map.
void registerStatusPages();

class PageNotFoundPathView : public routing::RoutePageContent {
 public:
  using RoutePageContent::RoutePageContent;
  std::unique_ptr<routing::RoutePageContentState> createState() const override;
};

class WaitListPage : public routing::RoutePageContent {
 public:
  using RoutePageContent::RoutePageContent;
  std::unique_ptr<routing::RoutePageContentState> createState() const override;
};

// The waitlist message with a check-access button: one check at a time; its outcome shows as a
// status line.
class WaitListPageState : public routing::RoutePageContentState {
 public:
  bool isChecking() const { return isChecking_; }
  const std::optional<routing::WaitlistRefreshResult>& lastResult() const { return lastResult_; }
  ostrel_ui_kit::UIKitButton* checkButton() const { return check_; }
  QLabel* statusLabel() const { return status_; }
  void checkAccess();

 protected:
  RoutePageFrameConfig initialPageFrameConfig() override;
  void buildPage() override;

 private:
  void refresh();
  bool isChecking_ = false;
  std::optional<routing::WaitlistRefreshResult> lastResult_;
  ostrel_ui_kit::UIKitButton* check_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace varnook
