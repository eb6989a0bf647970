#include "varnook/routing/page_map.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace varnook::routing {

namespace {

class SimplePageState : public RoutePageContentState {
 protected:
  RoutePageFrameConfig initialPageFrameConfig() override {
    return static_cast<const SimplePageContent&>(*page()).config();
  }
  void buildPage() override {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = static_cast<const SimplePageContent&>(*page()).view()(routePath(), this);
    if (view_) layout->addWidget(view_);
  }
  void didUpdatePage(const RoutePageContent&) override {
    // Same page, new route values: rebuild the view over the new route.
    delete view_;
    view_ = static_cast<const SimplePageContent&>(*page()).view()(routePath(), this);
    if (view_) layout()->addWidget(view_);
  }

 private:
  QWidget* view_ = nullptr;
};

QWidget* placeholderView(const RoutePathPtr& path, QWidget* parent) {
  auto* view = new QWidget(parent);
  view->setObjectName("jx-placeholder-page");
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(48, 40, 48, 40);
  auto* title = new QLabel(QString::fromStdString(path->screenName()), view);
  title->setObjectName("jx-placeholder-title");
  title->setFont(ostrel_ui_kit::UIKitTheme::osHeading2().toFont());
  title->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* address = new QLabel(view);
  address->setObjectName("jx-placeholder-address");
  address->setTextFormat(Qt::PlainText);
  address->setText(QString::fromStdString(path->fullUrl()));
  address->setFont(ostrel_ui_kit::UIKitTheme::osBodySmall().toFont());
  address->setEnabled(false);
  column->addWidget(title);
  column->addWidget(address);
  column->addStretch(1);
  return view;
}

}  // namespace

SimplePageContent::SimplePageContent(RoutePathPtr path, ViewFactory view, RoutePageFrameConfig config,
                                     std::optional<PageKey> keyOverride)
    : RoutePageContent(std::move(path), std::move(keyOverride)), view_(std::move(view)), config_(std::move(config)) {}

std::unique_ptr<RoutePageContentState> SimplePageContent::createState() const {
  return std::make_unique<SimplePageState>();
}

RoutePageContentPtr placeholderPage(const RoutePathPtr& path) {
  return std::make_shared<SimplePageContent>(path, placeholderView);
}

PageMap& PageMap::instance() {
  static PageMap map;
  return map;
}

PageMap::PageMap() = default;

RoutePageContentPtr PageMap::getPageContent(const RoutePathPtr& path) const {
  if (!path) return nullptr;
  const auto& route = *path;
  if (const auto it = factories_.find(std::type_index(typeid(route))); it != factories_.end()) {
    if (auto page = it->second(path)) return page;
  }
  return placeholderPage(path);
}

}  // namespace varnook::routing
