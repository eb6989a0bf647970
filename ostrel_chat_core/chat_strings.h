#pragma once
// The texts of the chat views, given by the application in the user's language.
#include <QString>

namespace ostrel_chat_core {

struct ChatStrings {
  QString overlayHeaderTitle;
  QString handOverButton;
  QString handOverConfirmed;
  QString handOverFailed;
  QString articleOpenFailed;
  QString historyHeading;
  QString loadMore;
  QString messagePlaceholder;
  QString send;
  QString close;
  QString retry;
  QString loadError;
  QString sendError;
  QString emptyConversationHeading;
  QString emptyConversationText;
  bool operator==(const ChatStrings&) const = default;
};

}  // namespace ostrel_chat_core
