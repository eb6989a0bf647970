#include "ostrel_common/keyboard/page_wide_keyboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ostrel_common {
namespace {

QKeyEvent key(int k, quint32 scanCode = 0) {
  return QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, scanCode, 0, 0, QString());
}

KeyPressListenerPtr recorder(std::vector<char>& log, char name, KeyEventResult answer, bool prioritized = false,
                             bool skipWhileTyping = false) {
  return std::make_shared<KeyPressListener>(KeyPressListener{[&log, name, answer](const QKeyEvent&) {
                                                               log.push_back(name);
                                                               return answer;
                                                             },
                                                             skipWhileTyping, prioritized});
}

TEST(PageWideKeyboardTest, PrioritizedListenersGoFirstAndAnswersStopTheWalk) {
  PageWideKeyEventsProcessor processor;
  std::vector<char> log;
  const auto ev = key(Qt::Key_A);
  EXPECT_EQ(processor.onKeyEvent(ev, false), KeyEventResult::ignored);
  auto a = recorder(log, 'A', KeyEventResult::ignored), b = recorder(log, 'B', KeyEventResult::ignored, true);
  auto c = recorder(log, 'C', KeyEventResult::ignored), d = recorder(log, 'D', KeyEventResult::ignored, true);
  for (const auto& l : {a, b, c, d}) processor.addListener(l);
  EXPECT_EQ(processor.onKeyEvent(ev, false), KeyEventResult::ignored);
  EXPECT_EQ(log, (std::vector<char>{'B', 'D', 'A', 'C'}));

  PageWideKeyEventsProcessor stopping;
  log.clear();
  auto s = recorder(log, 'S', KeyEventResult::skipRemaining);
  stopping.addListener(s);
  stopping.addListener(a);
  stopping.addListener(s);
  EXPECT_EQ(stopping.onKeyEvent(ev, false), KeyEventResult::skipRemaining);
  EXPECT_EQ(log, (std::vector<char>{'S'}));
  stopping.removeListener(s);
  log.clear();
  stopping.onKeyEvent(ev, false);
  EXPECT_EQ(log, (std::vector<char>{'A', 'S'})) << "only the first entry of a twice-added listener goes";
}

TEST(PageWideKeyboardTest, TypingSilencesOnlyTheListenersThatAskForIt) {
  std::vector<char> log;
  auto* window = new QWidget;
  auto* column = new QVBoxLayout(window);
  auto* dispatcher = new PageWideKeyboardEventsDispatcher;
  column->addWidget(dispatcher);
  auto* inner = new QVBoxLayout(dispatcher);
  auto* field = new QLineEdit;
  auto* quiet = new PageWideKeyPressListenerView(recorder(log, 'Q', KeyEventResult::ignored, false, true));
  auto* loud = new PageWideKeyPressListenerView(recorder(log, 'L', KeyEventResult::handled));
  inner->addWidget(field);
  inner->addWidget(quiet);
  inner->addWidget(loud);
  window->show();
  QApplication::setActiveWindow(window);
  EXPECT_EQ(dispatcher->processor().size(), 2u);

  EXPECT_EQ(dispatcher->processor().onKeyEvent(key(Qt::Key_Period), false), KeyEventResult::handled);
  EXPECT_EQ(log, (std::vector<char>{'Q', 'L'}));
  field->setFocus();
  log.clear();
  EXPECT_TRUE(isTextInputFocused());
  EXPECT_EQ(dispatcher->processor().onKeyEvent(key(Qt::Key_Period), isTextInputFocused()), KeyEventResult::handled);
  EXPECT_EQ(log, (std::vector<char>{'L'}));

  // A new listener object moves to the end of its group.
  quiet->setListener(recorder(log, 'N', KeyEventResult::ignored));
  log.clear();
  dispatcher->processor().onKeyEvent(key(Qt::Key_A), false);
  EXPECT_EQ(log, (std::vector<char>{'L'}));
  delete loud;
  log.clear();
  dispatcher->processor().onKeyEvent(key(Qt::Key_A), false);
  EXPECT_EQ(log, (std::vector<char>{'N'}));
  delete window;
}

TEST(PageWideKeyboardTest, FrameKeysArePhysical) {
  // On a layout where the period key types something else, its scan code still says "next".
  EXPECT_TRUE(KeyMappingConfig::isNextFrameKey(key(Qt::Key_Colon, 60)));
  EXPECT_FALSE(KeyMappingConfig::isNextFrameKey(key(Qt::Key_Period, 59)));
  EXPECT_TRUE(KeyMappingConfig::isPreviousFrameKey(key(Qt::Key_Semicolon, 59)));
  EXPECT_TRUE(KeyMappingConfig::isFrameJumpKey(key(Qt::Key_G, 42)));
  EXPECT_TRUE(KeyMappingConfig::isFrameJumpKey(key(Qt::Key_G)));
}

}  // namespace
}  // namespace ostrel_common
