#include "varnook/common/views/status_pages.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/async/detached.h"
#include "platform/providers/registry.h"
#include "varnook/authentication/logout/logout_bloc.h"
#include "varnook/common/views/page_status_views.h"
#include "varnook/i18n/generated/l10n.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/page_map.h"
#include "varnook/utils/navigation.h"

namespace varnook {

namespace {

using namespace routing;

// The ordinary content-page frame with a right region that holds nothing of the page's own.
RoutePageFrameConfig plainContentConfig() {
  RoutePageFrameConfig config;
  config.toolbarConfig.right = toolbarItems([] { return std::vector<QWidget*>{}; });
  return config;
}

class PageNotFoundState : public RoutePageContentState {
 protected:
  RoutePageFrameConfig initialPageFrameConfig() override { return plainContentConfig(); }
  void buildPage() override {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new UniversalNotFoundView(
        [weak = registry().weak_from_this()] {
          if (auto r = weak.lock()) navigation::go(*r, HomePath());
        },
        this));
  }
};

}  // namespace

std::unique_ptr<RoutePageContentState> PageNotFoundPathView::createState() const {
  return std::make_unique<PageNotFoundState>();
}

std::unique_ptr<RoutePageContentState> WaitListPage::createState() const {
  return std::make_unique<WaitListPageState>();
}

RoutePageFrameConfig WaitListPageState::initialPageFrameConfig() { return plainContentConfig(); }

void WaitListPageState::buildPage() {
  const auto* s = i18n::S::maybeOf(this);
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  auto t = [s](QString (i18n::S::*message)() const, const char* english) {
    return s ? (s->*message)() : QString::fromUtf8(english);
  };
  auto* column = centredBlock(this, 520);
  QWidget* block = column->parentWidget();
  block->setObjectName("jx-waitlist");
  column->addWidget(new ostrel_ui_kit::OsIconView(
                        ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF017, ostrel_ui_kit::UIKitIconFamily::light), 40,
                        tokens.textSecondary, block),
                    0, Qt::AlignCenter);
  column->addSpacing(24);
  auto* title = ostrel_ui_kit::osMakeLabel(t(&i18n::S::waitlistAccessTitle, "You're on the waitlist"),
                                           ostrel_ui_kit::UIKitTheme::osHeading3(),
                                           ostrel_ui_kit::UIKitColor::getForeground1(this), block);
  title->setAlignment(Qt::AlignCenter);
  title->setWordWrap(true);
  column->addWidget(title);
  column->addSpacing(8);
  auto* body = ostrel_ui_kit::osMakeLabel(
      t(&i18n::S::waitlistAccessBody, "We'll email you when your account is ready."),
      ostrel_ui_kit::UIKitTheme::osBodyRegular(), tokens.textSecondary, block);
  body->setAlignment(Qt::AlignCenter);
  body->setWordWrap(true);
  column->addWidget(body);
  column->addSpacing(24);
  check_ = new ostrel_ui_kit::UIKitButton({.label = t(&i18n::S::waitlistAccessCheck, "Check access"),
                                           .style = ostrel_ui_kit::UIKitButtonStyle::primary,
                                           .size = ostrel_ui_kit::UIKitButtonSize::lg,
                                           .action = [this] { checkAccess(); }},
                                          block);
  check_->setObjectName("jx-waitlist-check-access");
  column->addWidget(check_, 0, Qt::AlignCenter);
  column->addSpacing(12);
  status_ = ostrel_ui_kit::osMakeLabel(QString(), ostrel_ui_kit::UIKitTheme::osBodySmall(), tokens.textSecondary,
                                       block);
  status_->setObjectName("jx-waitlist-status");
  status_->setAlignment(Qt::AlignCenter);
  status_->setWordWrap(true);
  column->addWidget(status_);
  column->addSpacing(12);
  auto* logout = new ostrel_ui_kit::UIKitButton(
      {.label = t(&i18n::S::homeButtonLogout, "Logout"),
       .style = ostrel_ui_kit::UIKitButtonStyle::ghost,
       .size = ostrel_ui_kit::UIKitButtonSize::md,
       .action =
           [weak = registry().weak_from_this()] {
             auto r = weak.lock();
             if (!r) return;
             if (auto bloc = r->maybeRead<LogoutBloc>()) bloc->add(LogoutRequested{});
           }},
      block);
  logout->setObjectName("jx-waitlist-logout");
  column->addWidget(logout, 0, Qt::AlignCenter);
  refresh();
}

void WaitListPageState::refresh() {
  if (!check_) return;
  const auto* s = i18n::S::maybeOf(this);
  auto config = check_->config();
  config.label = isChecking_ ? (s ? s->waitlistAccessChecking() : QStringLiteral("Checking access…"))
                             : (s ? s->waitlistAccessCheck() : QStringLiteral("Check access"));
  config.enabled = !isChecking_;
  check_->setConfig(config);
  QString status;
  if (lastResult_ == WaitlistRefreshResult::stillWaiting) {
    status = s ? s->waitlistAccessPending() : QStringLiteral("Your account is still on the waitlist.");
  } else if (lastResult_ == WaitlistRefreshResult::failed) {
    status = s ? s->waitlistAccessError() : QStringLiteral("We couldn't check your access. Try again.");
  }
  status_->setText(status);
  status_->setVisible(!status.isEmpty());
}

void WaitListPageState::checkAccess() {
  if (isChecking_) return;
  auto routes = registry().maybeRead<CurrentRouteBloc>();
  if (!routes) return;
  isChecking_ = true;
  lastResult_.reset();
  refresh();
  platform::runDetached([self = QPointer<WaitListPageState>(this), routes]() -> QCoro::Task<> {
    auto task = routes->refreshWaitlistAccess();
    const auto result = co_await std::move(task);
    // The page may have gone while the check ran.
    if (!self) co_return;
    self->isChecking_ = false;
    self->lastResult_ = result;
    self->refresh();
  });
}

void registerStatusPages() {
  auto& map = PageMap::instance();
  map.registerPage<UnknownPath>([](const RoutePathPtr& path) { return std::make_shared<PageNotFoundPathView>(path); });
  map.registerPage<WaitListPath>([](const RoutePathPtr& path) { return std::make_shared<WaitListPage>(path); });
}

}  // namespace varnook
