#include "ostrel_chat_ui/chat_overlay.h"

#include <QPointer>
#include <QWidget>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "platform/async/shared_future.h"

namespace ostrel_chat_ui {

QCoro::Task<> ChatOverlay::show(QWidget* context, std::shared_ptr<ostrel_chat_core::OstrelChatClient> client,
                                std::function<bool()> ownsSession, platform::Stream<std::monostate> onClosed,
                                ostrel_chat_core::ChatStrings strings) {
  if (!context || !client || client->isDisposed() || (ownsSession && !ownsSession())) co_return;
  auto closed = platform::SharedFuture<bool>::pending();
  auto* route = ostrel_ui_kit::showOsDialog(
      context,
      [&strings](ostrel_ui_kit::OsDialogRoute* r) -> QWidget* {
        QPointer<ostrel_ui_kit::OsDialogRoute> owner(r);
        ostrel_ui_kit::UIKitButtonTypeOneConfig close;
        close.label = strings.close;
        close.width = 120;
        close.action = [owner] {
          if (owner) owner->pop();
        };
        auto* button = ostrel_ui_kit::makeUIKitButtonTypeOne(close);
        button->setObjectName(QStringLiteral("jx-support-chat-close"));
        auto* body = new ostrel_ui_kit::OsAlertDialog(
            strings.overlayHeaderTitle,
            strings.emptyConversationHeading + QStringLiteral("\n") + strings.emptyConversationText, {button});
        body->setObjectName(QStringLiteral("jx-support-chat-overlay"));
        return body;
      },
      ostrel_ui_kit::OsDialogSize::md, std::nullopt, /*barrierDismissible=*/true,
      [closed](std::optional<QVariant>) mutable { closed.complete(true); });
  if (!route) co_return;
  // A window torn down with the dialog open must not leave the caller waiting.
  QObject::connect(route, &QObject::destroyed, [closed]() mutable { closed.complete(true); });
  QPointer<ostrel_ui_kit::OsDialogRoute> open(route);
  auto sessionEnd = onClosed.listen([open](const std::monostate&) {
    if (open) open->pop();
  }, {}, [open] {
    if (open) open->pop();
  });
  auto waiting = closed.get();
  co_await std::move(waiting);
}

}  // namespace ostrel_chat_ui
