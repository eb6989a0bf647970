#include "varnook/routing/page_frame/route_page_frame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ostrel_common/debug/debug_cubit.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/providers/registry.h"
#include "varnook/routing/page_frame/border_banner.h"
#include "varnook/routing/page_frame/frame_toolbar.h"
#include "varnook/theme/theme_bloc.h"
#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook::routing {

RoutePageFrame::RoutePageFrame(std::shared_ptr<platform::Registry> registry, QWidget* parent)
    : QWidget(parent), registry_(std::move(registry)) {
  setObjectName("jx-route-page-frame");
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

  body_ = new QWidget(this);
  body_->setObjectName("jx-page-body");
  column->addWidget(body_, 1);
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
  rebuildBanners();
}

RoutePageFrame::~RoutePageFrame() = default;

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

void RoutePageFrame::rebuild() {
  if (!bound_) {
    toolbar_->hide();
    return;
  }
  rebuildToolbar(bound_->state().config);
}

void RoutePageFrame::rebuildToolbar(const RoutePageFrameConfig& config) {
  // The page's builders make new items on every rebuild; the old bar goes with its items.
  delete currentToolbar_;
  currentToolbar_ = makeFrameToolbar(registry_, config, routePath_, toolbar_);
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
  const auto spec = borderBannerFor(*user, showStaffBanner);
  if (spec.message) {
    borderBanner_->setText(QString::fromStdString(*spec.message));
    const QColor color = spec.color.value_or(QColor::fromRgba(0xFFFF5C00));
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
