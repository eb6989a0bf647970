#pragma once
// The support chat over the current page: a dialog with the conversation of the signed-in user,
// which closes with its close button, the barrier, or the end of the session it belongs to.
#include <functional>
#include <memory>
#include <variant>

#include <qcoro/qcorotask.h>

#include "ostrel_chat_core/chat_strings.h"
#include "ostrel_chat_core/ostrel_chat_client.h"
#include "platform/state/stream.h"

class QWidget;

namespace ostrel_chat_ui {

class ChatOverlay {
 public:
  // Completes when the overlay closes. Shows nothing (and completes at once) when `context` has
  // no window or the caller no longer owns the session.
  static QCoro::Task<> show(QWidget* context, std::shared_ptr<ostrel_chat_core::OstrelChatClient> client,
                            std::function<bool()> ownsSession, platform::Stream<std::monostate> onClosed,
                            ostrel_chat_core::ChatStrings strings);
};

}  // namespace ostrel_chat_ui
