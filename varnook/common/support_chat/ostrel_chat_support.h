#pragma once
// The support chat of the signed-in user for the whole run: one chat session per user, closed
// before another opens, and the chat overlay over the page that asks for it. When chat cannot
// be opened the user is offered e-mail instead.
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

#include "ostrel_chat_core/chat_session.h"
#include "ostrel_chat_core/chat_strings.h"
#include "platform/state/stream.h"
#include "platform/state/subscription.h"

class QWidget;

namespace platform {
class UrlLauncher;
}

namespace varnook::common {

// The address coworkers write to when the chat is not available.
inline constexpr const char* kCoworkerSupportEmail = "support@ostrel.ai";

class OstrelChatSupport : public std::enable_shared_from_this<OstrelChatSupport> {
 public:
  using TokenFetcher = ostrel_chat_core::ChatSession::TokenFetcher;
  using OverlayPresenter = std::function<QCoro::Task<>(
      QWidget* context, std::shared_ptr<ostrel_chat_core::OstrelChatClient> client, std::function<bool()> ownsSession,
      platform::Stream<std::monostate> onClosed, ostrel_chat_core::ChatStrings strings)>;
  struct Options {
    TokenFetcher fetchToken;
    std::string baseUrl;  // empty when the build has no support chat
    // The route shown now (compared by identity); null when the app has no routes.
    std::function<std::shared_ptr<const void>()> currentRoute;
    std::shared_ptr<platform::UrlLauncher> launcher;
    OverlayPresenter showOverlay;  // ChatOverlay::show when empty
  };

  static std::shared_ptr<OstrelChatSupport> create(Options options);

  // The current session's unread counts; 0 at every sign-out.
  platform::Stream<int> unreadCounts() const { return unread_.stream(); }
  const std::optional<std::string>& signedInUid() const { return signedInUid_; }
  const std::shared_ptr<ostrel_chat_core::ChatSession>& session() const { return session_; }
  bool isDisposed() const { return disposed_; }
  bool isPresenting() const { return presentation_ != nullptr; }

  // Completes once the previous session is shut down.
  QCoro::Task<> loginUser(std::string uid);
  QCoro::Task<> logout();
  void dispose();
  // Completes when the overlay closes or the attempt ends; an error of the overlay is passed on.
  QCoro::Task<> displayChat(QWidget* context);

  static ostrel_chat_core::ChatStrings chatStrings(const QWidget* context);

 private:
  explicit OstrelChatSupport(Options options) : options_(std::move(options)) {}
  void showUnavailable(QWidget* context);

  Options options_;
  platform::StreamController<int> unread_;
  std::shared_ptr<ostrel_chat_core::ChatSession> session_;
  platform::Subscription unreadSubscription_;
  std::optional<std::string> signedInUid_;
  bool disposed_ = false;
  std::shared_ptr<const int> presentation_;
  int sessionGeneration_ = 0;
};

}  // namespace varnook::common
