#pragma once
// The page map: which page shows a route. Features register the page of their routes here; a
// route whose feature has no page yet gets the placeholder page, which shows the route's title.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "varnook/routing/page_content/route_page_content.h"

namespace varnook::routing {

class PageMap {
 public:
  using Factory = std::function<RoutePageContentPtr(const RoutePathPtr&)>;

  static PageMap& instance();

  // The page of every route of class R (exactly R, not its subclasses).
  template <typename R>
  void registerPage(Factory factory) {
    factories_[std::type_index(typeid(R))] = std::move(factory);
  }

  RoutePageContentPtr getPageContent(const RoutePathPtr& path) const;

 private:
  PageMap();
  std::unordered_map<std::type_index, Factory> factories_;
};

inline RoutePageContentPtr getPageContent(const RoutePathPtr& path) { return PageMap::instance().getPageContent(path); }

// A page made by a small function: the page's view over its route, with the default frame.
class SimplePageContent : public RoutePageContent {
 public:
  using ViewFactory = std::function<QWidget*(const RoutePathPtr& path, QWidget* parent)>;
  SimplePageContent(RoutePathPtr path, ViewFactory view, RoutePageFrameConfig config = {},
                    std::optional<PageKey> keyOverride = std::nullopt);
  std::unique_ptr<RoutePageContentState> createState() const override;

  const ViewFactory& view() const { return view_; }
  const RoutePageFrameConfig& config() const { return config_; }

 private:
  ViewFactory view_;
  RoutePageFrameConfig config_;
};

// The page of a route whose feature is not built yet: its title and its address.
RoutePageContentPtr placeholderPage(const RoutePathPtr& path);

}  // namespace varnook::routing
