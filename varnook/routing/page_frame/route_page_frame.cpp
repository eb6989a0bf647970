#include "varnook/routing/page_frame/route_page_frame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_common/debug/debug_cubit.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/providers/registry.h"
#include "varnook/analytics/interaction/interaction_tracker.h"
#include "varnook/common/keyboard_shortcuts/keyboard_shortcuts_help_dialog.h"
#include "varnook/common/left_nav/app_left_nav.h"
#include "varnook/common/left_nav/customer_navigation_width.h"
#include "varnook/common/left_nav/left_nav_menu.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/routing/page_frame/border_banner.h"
#include "varnook/routing/page_frame/content_watermark_publisher.h"
#include "varnook/routing/page_frame/frame_toolbar.h"
#include "varnook/theme/theme_bloc.h"
#include "varnook/users/current_user/current_user_bloc.h"
#include "varnook/utils/navigation.h"
#include "varnook/utils/server_time.h"

namespace varnook::routing {

RoutePageFrame::RoutePageFrame(std::shared_ptr<platform::Registry> registry, QWidget* parent)
    : QWidget(parent), registry_(std::move(registry)) {
  setObjectName("jx-route-page-frame");
  // Protected media below show the signed-in viewer's watermark.
  new ContentWatermarkPublisher(registry_->maybeRead<CurrentUserBloc>(), registry_->maybeRead<AuthenticationRepository>(),
                                registry_->maybeRead<ServerTime>(), this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  borderBanner_ = new QLabel(this);
  borderBanner_->setObjectName("jx-border-banner");
  borderBanner_->setAlignment(Qt::AlignCenter);
  borderBanner_->hide();
  column->addWidget(borderBanner_);
  bannerArea_ = new QVBoxLayout();
  bannerArea_->setSpacing(0);
  column->addLayout(bannerArea_);

  toolbar_ = new QWidget(this);
  toolbar_->setObjectName("jx-toolbar");
  auto* toolbarLayout = new QVBoxLayout(toolbar_);
  toolbarLayout->setContentsMargins(0, 0, 0, 0);
  toolbar_->hide();
  column->addWidget(toolbar_);

  navRow_ = new QWidget(this);
  navRow_->setObjectName("jx-page-row");
  auto* row = new QHBoxLayout(navRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  body_ = new QWidget(navRow_);
  body_->setObjectName("jx-page-body");
  row->addWidget(body_, 1);
  column->addWidget(navRow_, 1);
  // Unbound: the live pages exist but nothing of them is shown.
  body_->hide();

  if (auto users = registry_->maybeRead<CurrentUserBloc>()) {
    userSubscription_ = users->listen([this](const CurrentUserState&) {
      rebuildBanners();
      rebuild();
    });
  }
  if (auto theme = registry_->maybeRead<ThemeBloc>()) {
    themeSubscription_ = theme->listen([this](const ThemeState&) { rebuild(); });
  }
  if (auto debug = registry_->maybeRead<ostrel_common::DebugCubit>()) {
    debugSubscription_ = debug->listen([this](const ostrel_common::DebugCubitState&) { rebuildBanners(); });
  }
  shortcuts_ = std::make_shared<KeyboardShortcutsCubit>();
  new ShowKeyboardShortcutsListener(this, shortcuts_.get());
  // Escape closes the overlay navigation; only while it shows, so pages keep the key otherwise.
  closeOverlay_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  closeOverlay_->setContext(Qt::WidgetWithChildrenShortcut);
  closeOverlay_->setEnabled(false);
  connect(closeOverlay_, &QShortcut::activated, this, [this] {
    if (leftNav_ && !leftNav_->isClosed()) leftNav_->send<LeftNavMenuClosingRequested>();
  });
  leftNav_ = registry_->maybeRead<LeftNavBloc>();
  if (leftNav_) {
    sidebarCollapsed_ = leftNav_->state().isSidebarCollapsed;
    leftNavSubscription_ = leftNav_->listen([this](const LeftNavState& state) {
      // The menu button says whether the docked panel shows: a new bar when that changes.
      if (state.isSidebarCollapsed != sidebarCollapsed_) {
        sidebarCollapsed_ = state.isSidebarCollapsed;
        if (dockRule_ > 0) {
          rebuild();
          return;
        }
      }
      updateNavigation();
    });
  }
  rebuildBanners();
}

RoutePageFrame::~RoutePageFrame() {
  leftNavSubscription_.cancel();
  delete overlayNav_;
  delete dockedNav_;
  shortcuts_->close();
}

KeyboardShortcutsCubit* RoutePageFrame::keyboardShortcutsOf(QWidget* context) {
  auto* frame = of(context);
  return frame ? frame->keyboardShortcuts() : nullptr;
}

QWidget* RoutePageFrame::dockedNavigation() const { return dockedNav_; }

QWidget* RoutePageFrame::overlayNavigation() const {
  return overlayNav_ && !overlayNav_->isHidden() ? overlayNav_.data() : nullptr;
}

RoutePageFrame* RoutePageFrame::of(QWidget* context) {
  for (QWidget* w = context; w; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<RoutePageFrame*>(w)) return frame;
  }
  return nullptr;
}

void RoutePageFrame::bindToBloc(QWidget* context, RoutePageFrameBloc& bloc) {
  auto* frame = of(context);
  if (!frame) {
    ostrel_telemetry::debugPrintAndCaptureMessage("RoutePageFrame.bindToBloc called outside a page frame");
    return;
  }
  frame->bind(bloc);
}

void RoutePageFrame::bind(RoutePageFrameBloc& bloc) {
  bound_ = &bloc;
  // A closed holder belongs to a page that is going away: stop reading it.
  boundSubscription_ = bloc.listen([this](const RoutePageFrameState&) { rebuild(); },
                                   [this, holder = &bloc] {
                                     if (bound_ == holder) bound_ = nullptr;
                                   });
  body_->show();
  rebuild();
}

void RoutePageFrame::setRoutePath(RoutePathPtr path) {
  routePath_ = std::move(path);
  if (routePath_) {
    if (QWidget* top = window()) top->setWindowTitle(QString::fromStdString(routePath_->screenName()));
  }
  rebuild();
}

void RoutePageFrame::setBannerFactories(std::vector<BannerFactory> factories) {
  bannerFactories_ = std::move(factories);
  rebuildBanners();
}

void RoutePageFrame::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) {
    rebuildBanners();
    rebuild();
  }
}

void RoutePageFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool docks = dockRule_ > 0;
  dockRule_ = navigationDockRule();
  // Docking on or off changes the menu button.
  if (docks != (dockRule_ > 0)) {
    rebuild();
  } else {
    updateNavigation();
  }
}

void RoutePageFrame::rebuild() {
  if (!bound_) {
    toolbar_->hide();
    updateNavigation();
    return;
  }
  rebuildToolbar(bound_->state().config);
  updateNavigation();
}

double RoutePageFrame::navigationDockRule() const {
  if (!bound_ || !leftNav_) return 0;
  std::optional<ostrel_api::UserType> type;
  if (auto users = registry_->maybeRead<CurrentUserBloc>()) {
    if (const auto user = currentUserOf(users->state())) type = user->type;
  }
  // Text is drawn at its base size: the 13-pixel body step is not scaled.
  return customerNavigationWidth(bound_->state().config, toolbarHasPageItems_, routePath_.get(), type, width(), 1);
}

void RoutePageFrame::updateNavigation() {
  const auto drop = [](QPointer<LeftNavMenuExpanded>& nav) {
    if (!nav) return;
    nav->hide();
    nav->deleteLater();
    nav = nullptr;
  };
  const bool available = bound_ && bound_->state().config.navigationAvailable() && leftNav_ && !leftNav_->isClosed();
  if (!available) {
    drop(dockedNav_);
    drop(overlayNav_);
    closeOverlay_->setEnabled(false);
    // A page without navigation leaves no menu open behind it.
    if (leftNav_ && !leftNav_->isClosed() && leftNav_->state().isOpened) {
      leftNav_->send<LeftNavMenuClosingRequested>();
    }
    return;
  }
  std::optional<LeftNavUser> user;
  if (auto users = registry_->maybeRead<CurrentUserBloc>()) user = leftNavUserOf(users->state());
  LeftNavActions actions;
  actions.go = [weak = std::weak_ptr(registry_), user](LeftNavMenuId id) {
    auto registry = weak.lock();
    if (!registry) return;
    if (auto path = leftNavDestination(id, user)) navigation::go(*registry, *path);
  };
  if (auto tracker = registry_->maybeRead<analytics::InteractionTracker>()) {
    actions.trackMenuSelection = [tracker](const std::string& item) { tracker->trackMenuSelection(item); };
  }
  const auto& state = leftNav_->state();
  const double dockWidth = state.isSidebarCollapsed ? 0 : dockRule_;
  if (dockWidth > 0) {
    drop(overlayNav_);
    if (dockedNav_ && dockedWidth_ != dockWidth) drop(dockedNav_);
    if (!dockedNav_) {
      dockedWidth_ = dockWidth;
      dockedNav_ = new LeftNavMenuExpanded(leftNav_.get(), actions, user, true, dockWidth, navRow_);
      static_cast<QHBoxLayout*>(navRow_->layout())->insertWidget(0, dockedNav_);
    }
    dockedNav_->setUser(user);
    dockedNav_->setWindowWidth(width());
    closeOverlay_->setEnabled(false);
    return;
  }
  drop(dockedNav_);
  if (!state.isOpened) {
    if (overlayNav_) overlayNav_->hide();
    closeOverlay_->setEnabled(false);
    return;
  }
  if (!overlayNav_) overlayNav_ = new LeftNavMenuExpanded(leftNav_.get(), actions, user, false, 250, this);
  overlayNav_->setUser(user);
  overlayNav_->setWindowWidth(width());
  placeOverlay();
  overlayNav_->show();
  overlayNav_->raise();
  closeOverlay_->setEnabled(true);
}

void RoutePageFrame::placeOverlay() {
  if (!overlayNav_) return;
  overlayNav_->setGeometry(0, navRow_->y(), overlayNav_->width(), navRow_->height());
}

void RoutePageFrame::rebuildToolbar(const RoutePageFrameConfig& config) {
  // The page's builders make new items on every rebuild; the old bar goes with its items.
  delete currentToolbar_;
  FrameToolbarItems items{ToolbarConfig::build(config.toolbarConfig.left),
                          ToolbarConfig::build(config.toolbarConfig.center),
                          ToolbarConfig::build(config.toolbarConfig.right)};
  toolbarHasPageItems_ = !items.left.empty() || !items.center.empty();
  dockRule_ = navigationDockRule();
  FrameToolbarNavigation navigation;
  if (dockRule_ > 0 && leftNav_) navigation.docked = !leftNav_->state().isSidebarCollapsed;
  std::weak_ptr<LeftNavBloc> weakNav = leftNav_;
  const auto send = [weakNav](auto event) {
    auto nav = weakNav.lock();
    if (nav && !nav->isClosed()) nav->send<decltype(event)>();
  };
  navigation.toggle = [weakNav, send] {
    auto nav = weakNav.lock();
    if (!nav) return;
    if (nav->state().isOpened) {
      send(LeftNavMenuClosingRequested{});
    } else {
      send(LeftNavMenuOpeningRequested{});
    }
  };
  navigation.hover = [send](bool inside) {
    if (inside) {
      send(LeftNavMenuOpeningRequested{});
    } else {
      send(LeftNavMenuClosingRequested{});
    }
  };
  navigation.toggleSidebar = [send] { send(LeftNavSidebarToggleRequested{}); };
  currentToolbar_ = makeFrameToolbar(registry_, config, std::move(items), navigation, toolbar_);
  if (!currentToolbar_) {
    toolbar_->hide();
    return;
  }
  toolbar_->layout()->addWidget(currentToolbar_);
  toolbar_->show();
}

void RoutePageFrame::rebuildBanners() {
  for (auto& banner : bannerWidgets_) {
    if (banner) banner->deleteLater();
  }
  bannerWidgets_.clear();

  std::optional<ostrel_api::User> user;
  if (auto users = registry_->maybeRead<CurrentUserBloc>()) user = currentUserOf(users->state());
  if (!user) {
    // Signed out: the frame body without banners.
    borderBanner_->hide();
    return;
  }
  bool showStaffBanner = ostrel_common::DebugCubitState::initial().showStaffBanner;
  if (auto debug = registry_->maybeRead<ostrel_common::DebugCubit>()) showStaffBanner = debug->state().showStaffBanner;
  const auto look = borderBannerFor(*user, showStaffBanner);
  if (look.message) {
    borderBanner_->setText(QString::fromStdString(*look.message));
    const QColor color = look.color.value_or(QColor::fromRgba(0xFFFF5C00));
    borderBanner_->setStyleSheet(QString("background:%1;color:white;padding:2px;").arg(color.name()));
    borderBanner_->show();
  } else {
    borderBanner_->hide();
  }
  for (const auto& factory : bannerFactories_) {
    if (QWidget* banner = factory(this)) {
      bannerArea_->addWidget(banner);
      bannerWidgets_.emplace_back(banner);
    }
  }
}

}  // namespace varnook::routing
