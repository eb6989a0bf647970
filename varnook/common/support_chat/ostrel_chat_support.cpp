#include "varnook/common/support_chat/ostrel_chat_support.h"

#include <QPointer>
#include <QWidget>

#include "ostrel_chat_core/chat_errors.h"
#include "ostrel_chat_ui/chat_overlay.h"
#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/feedback/os_banner.h"
#include "platform/app_services/url_launcher.h"
#include "platform/async/detached.h"
#include "varnook/i18n/texts_of.h"

namespace varnook::common {

using ostrel_chat_core::ChatSession;
using ostrel_chat_core::OstrelChatClient;

namespace {
constexpr int kUnavailableNoticeMs = 12'000;
}

std::shared_ptr<OstrelChatSupport> OstrelChatSupport::create(Options options) {
  if (!options.showOverlay) options.showOverlay = &ostrel_chat_ui::ChatOverlay::show;
  return std::shared_ptr<OstrelChatSupport>(new OstrelChatSupport(std::move(options)));
}

QCoro::Task<> OstrelChatSupport::loginUser(std::string uid) {
  if (disposed_ || (signedInUid_ == uid && session_)) co_return;
  auto self = shared_from_this();
  auto previous = logout();
  signedInUid_ = uid;
  auto session = ChatSession::create(options_.baseUrl, options_.fetchToken);
  session_ = session;
  std::weak_ptr<OstrelChatSupport> weakSelf = self;
  std::weak_ptr<ChatSession> weakSession = session;
  unreadSubscription_ = session->unreadCountStream().listen([weakSelf, weakSession](const int& count) {
    auto me = weakSelf.lock();
    auto current = weakSession.lock();
    // Counts of a session that is no longer the current one are dropped.
    if (!me || !current || me->session_ != current || me->disposed_ || me->unread_.isClosed()) return;
    me->unread_.add(count);
  });
  co_await std::move(previous);
}

QCoro::Task<> OstrelChatSupport::logout() {
  auto self = shared_from_this();
  presentation_.reset();
  ++sessionGeneration_;
  signedInUid_.reset();
  auto old = std::move(session_);
  session_.reset();
  auto subscription = std::move(unreadSubscription_);
  if (!unread_.isClosed()) unread_.add(0);
  subscription.cancel();
  if (old) {
    auto closing = old->close();
    co_await std::move(closing);
  }
}

void OstrelChatSupport::dispose() {
  if (disposed_) return;
  disposed_ = true;
  platform::runDetached(logout());
  unread_.close();
}

QCoro::Task<> OstrelChatSupport::displayChat(QWidget* context) {
  if (presentation_ || disposed_ || !context) co_return;
  auto self = shared_from_this();
  const QPointer<QWidget> mounted(context);
  const auto token = std::make_shared<const int>(0);
  presentation_ = token;
  const auto session = session_;
  const int generation = sessionGeneration_;
  const auto route = options_.currentRoute ? options_.currentRoute() : nullptr;

  const std::weak_ptr<OstrelChatSupport> weakSelf = self;
  const std::function<bool()> ownsSession = [weakSelf, mounted, session, generation] {
    auto me = weakSelf.lock();
    return me && mounted && !me->disposed_ && me->sessionGeneration_ == generation && me->session_ == session &&
           (!session || !session->isClosed());
  };
  const auto canPresent = [this, ownsSession, route] {
    if (!ownsSession()) return false;
    return !route || (options_.currentRoute && options_.currentRoute() == route);
  };
  const auto clearToken = [this, token] {
    if (presentation_ == token) presentation_.reset();
  };

  std::shared_ptr<OstrelChatClient> client;
  std::exception_ptr failure;
  try {
    if (!session) throw ostrel_chat_core::ChatException("No signed-in user for support");
    auto opening = session->ensureClient();
    client = co_await std::move(opening);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (mounted && canPresent()) {
      try {
        std::rethrow_exception(failure);
      } catch (const ostrel_chat_core::SupportNotConfiguredException&) {
        // An unconfigured build is no fault worth a stack trace.
      } catch (...) {
        ostrel_telemetry::debugPrintException(failure);
      }
      showUnavailable(mounted);
    }
    clearToken();
    co_return;
  }
  if (!mounted || !canPresent()) {
    clearToken();
    co_return;
  }
  try {
    auto overlay = options_.showOverlay(mounted, client, ownsSession, session->onClosed(), chatStrings(mounted));
    co_await std::move(overlay);
  } catch (...) {
    clearToken();
    throw;
  }
  clearToken();
}

void OstrelChatSupport::showUnavailable(QWidget* context) {
  QUrl mail;
  mail.setScheme(QStringLiteral("mailto"));
  mail.setPath(QString::fromLatin1(kCoworkerSupportEmail));
  const auto launcher = options_.launcher;
  const auto openMail = [launcher, mail] {
    if (launcher) launcher->launch(mail);
  };
  if (!ostrel_ui_kit::OsSnackbarHost::of(context)) {
    openMail();
    return;
  }
  const auto& s = i18n::textsOf(context);
  ostrel_ui_kit::showOsSnackbar(context, s.helpCenter_contactChatUnavailable(), ostrel_ui_kit::OsFeedbackVariant::info,
                                s.helpCenter_contactEmailButton(), openMail, kUnavailableNoticeMs);
}

ostrel_chat_core::ChatStrings OstrelChatSupport::chatStrings(const QWidget* context) {
  const auto& s = i18n::textsOf(context);
  ostrel_chat_core::ChatStrings t;
  t.overlayHeaderTitle = s.helpButtonItemsSendMessage();
  t.handOverButton = QStringLiteral("Talk to a person");
  t.handOverConfirmed = QStringLiteral("Human support requested");
  t.handOverFailed = QStringLiteral("Could not request human support. Please try again.");
  t.articleOpenFailed = QStringLiteral("Could not open this article. Please try again.");
  t.historyHeading = QStringLiteral("History");
  t.loadMore = QStringLiteral("Load more");
  t.messagePlaceholder = s.supportChat_messagePlaceholder();
  t.send = s.supportChat_send();
  t.close = s.supportChat_close();
  t.retry = s.common_tryAgain();
  t.loadError = s.supportChat_loadError();
  t.sendError = s.supportChat_sendError();
  t.emptyConversationHeading = s.helpCenter_contactChatButton();
  t.emptyConversationText = s.helpCenter_contactDescription();
  return t;
}

}  // namespace varnook::common
