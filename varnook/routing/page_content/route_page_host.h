#pragma once
// A slot inside a page that shows another page (a route page content with its own state) or a
// plain view. A page with an equal key keeps its state and is handed the new page object; any
// other content replaces what was shown.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "varnook/routing/page_content/route_page_content.h"

namespace varnook::routing {

class RoutePageHost : public QWidget {
  Q_OBJECT
 public:
  // `owner` is the hosting page: it takes the frame back when a bound hosted page goes.
  explicit RoutePageHost(RoutePageContentState* owner, QWidget* parent = nullptr);
  ~RoutePageHost() override;

  // Shows `page` over `registry`. `scope` names a subtree: a new scope makes a new page state
  // even for an equal page key.
  void showPage(const RoutePageContentPtr& page, std::shared_ptr<platform::Registry> registry,
                const std::string& scope = {});
  // Shows the view `make` builds, unless the view of the same key is already shown.
  void showView(const std::string& key, const std::function<QWidget*(QWidget* parent)>& make);
  void clear();

  RoutePageContentState* pageState() const { return state_; }
  QWidget* view() const { return view_; }

 private:
  RoutePageContentState* owner_;
  RoutePageContentState* state_ = nullptr;
  std::optional<PageKey> stateKey_;
  std::string stateScope_;
  QPointer<QWidget> view_;
  std::string viewKey_;
};

}  // namespace varnook::routing
