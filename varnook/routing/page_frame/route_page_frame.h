#pragma once
// The application's one page frame: window title, staff and coworker banner, the upgrade and
// maintenance banners, the toolbar, the left navigation and the body holding the live pages. What
// it draws comes from the frame state holder of the page bound to it; switching pages only
// switches which holder it listens to.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/state/subscription.h"
#include "varnook/routing/page_frame/route_page_frame_bloc.h"
#include "varnook/routing/route_path.h"

class QBoxLayout;
class QLabel;
class QFrame;
class QShortcut;

namespace platform {
class Registry;
}

namespace varnook {
class KeyboardShortcutsCubit;
class LeftNavBloc;
class LeftNavMenuExpanded;
}

namespace varnook::routing {

class RoutePageFrame : public QWidget {
  Q_OBJECT
 public:
  RoutePageFrame(std::shared_ptr<platform::Registry> registry, QWidget* parent = nullptr);
  ~RoutePageFrame() override;

  // Binds the frame that encloses `context` to a page's frame state holder. A widget outside any
  // frame is a programming error: reported, nothing bound.
  static void bindToBloc(QWidget* context, RoutePageFrameBloc& bloc);
  static RoutePageFrame* of(QWidget* context);

  void bind(RoutePageFrameBloc& bloc);
  RoutePageFrameBloc* boundBloc() const { return bound_; }

  // The current route; sets the window title.
  void setRoutePath(RoutePathPtr path);
  const RoutePathPtr& routePath() const { return routePath_; }

  // The registry of the shortcuts the pages in this frame offer; Shift with slash anywhere in
  // the frame shows them. `keyboardShortcutsOf` finds the frame's registry from inside it.
  KeyboardShortcutsCubit* keyboardShortcuts() const { return shortcuts_.get(); }
  static KeyboardShortcutsCubit* keyboardShortcutsOf(QWidget* context);

  // Where the container puts the stack of live pages.
  QWidget* body() const { return body_; }

  // Views around the frame body supplied by the app's services (upgrade, maintenance, ...).
  // Each is asked for its widget on every rebuild; null means nothing to show.
  using BannerFactory = std::function<QWidget*(QWidget* parent)>;
  void setBannerFactories(std::vector<BannerFactory> factories);

  // Widgets of the current toolbar regions (tests).
  QWidget* toolbar() const { return toolbar_; }
  QLabel* borderBannerLabel() const { return borderBanner_; }
  // The left navigation as shown now: docked beside the body, or over it; null when absent.
  QWidget* dockedNavigation() const;
  QWidget* overlayNavigation() const;

 protected:
  // A new language re-texts the toolbar and the banners.
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  void rebuildToolbar(const RoutePageFrameConfig& config);
  void rebuildBanners();
  // Docks, overlays or removes the left navigation for the bound page, the route, the user,
  // the width and the navigation state.
  void updateNavigation();
  double navigationDockRule() const;
  void placeOverlay();

  std::shared_ptr<platform::Registry> registry_;
  RoutePathPtr routePath_;
  RoutePageFrameBloc* bound_ = nullptr;
  platform::Subscription boundSubscription_;
  platform::Subscription userSubscription_;
  platform::Subscription debugSubscription_;
  platform::Subscription themeSubscription_;
  std::vector<BannerFactory> bannerFactories_;

  QBoxLayout* bannerArea_ = nullptr;
  QLabel* borderBanner_ = nullptr;
  QWidget* toolbar_ = nullptr;
  QPointer<QWidget> currentToolbar_;
  QWidget* body_ = nullptr;
  QWidget* navRow_ = nullptr;  // the docked navigation, then the body
  std::vector<QPointer<QWidget>> bannerWidgets_;

  std::shared_ptr<KeyboardShortcutsCubit> shortcuts_;
  std::shared_ptr<LeftNavBloc> leftNav_;
  platform::Subscription leftNavSubscription_;
  QPointer<LeftNavMenuExpanded> dockedNav_;
  QPointer<LeftNavMenuExpanded> overlayNav_;
  QShortcut* closeOverlay_ = nullptr;
  bool toolbarHasPageItems_ = false;
  double dockRule_ = 0;  // the docked width the page, route, user and width allow
  double dockedWidth_ = 0;
  bool sidebarCollapsed_ = false;
};

}  // namespace varnook::routing
