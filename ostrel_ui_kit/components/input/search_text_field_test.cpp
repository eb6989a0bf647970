#include "ostrel_ui_kit/components/input/search_text_field.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;
using platform::testing::waitUntil;

namespace {

using InputTest = OsThemeTest<false>;

void sendEnterLeave(QWidget* w, bool enter) {
  if (enter) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
  } else {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
  }
}

}  // namespace

TEST_F(InputTest, SubmittedSearchCallsOnlyOnReturnAndClear) {
  std::vector<QString> calls;
  SearchTextField field({.text = "cars", .onChanged = [&](const QString& t) { calls.push_back(t); }});
  field.show();
  EXPECT_EQ(field.input()->text(), "cars");
  EXPECT_FALSE(field.hasText());  // no clear button until the text is edited
  EXPECT_FALSE(field.clearButton()->isVisible());
  EXPECT_EQ(field.input()->placeholderText(), "Search");
  QTest::keyClicks(field.input(), "x");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(field.clearButton()->isVisible());
  QTest::keyClick(field.input(), Qt::Key_Return);
  EXPECT_EQ(calls, std::vector<QString>{"carsx"});
  QTest::keyClick(field.clearButton(), Qt::Key_Space);
  EXPECT_EQ(calls, (std::vector<QString>{"carsx", ""}));
  EXPECT_FALSE(field.hasText());
  EXPECT_EQ(field.height(), 36);
}

TEST_F(InputTest, LiveSearchDeliversEveryChangeAndTheClearTwice) {
  std::vector<QString> calls;
  SearchTextField field({.onChanged = [&](const QString& t) { calls.push_back(t); }, .liveSearch = true});
  field.show();
  QTest::keyClicks(field.input(), "ab");
  EXPECT_EQ(calls, (std::vector<QString>{"a", "ab"}));
  QTest::keyClick(field.clearButton(), Qt::Key_Return);
  EXPECT_EQ(calls, (std::vector<QString>{"a", "ab", "", ""}));
  field.setText("trucks");  // the owner's new text fires the change
  EXPECT_EQ(calls.back(), "trucks");
}

TEST_F(InputTest, SearchIconFollowsFocus) {
  QWidget window;
  auto* field = new SearchTextField({}, &window);
  window.show();
  EXPECT_EQ(field->searchIconColor(), 0xFF292C33u);
  QApplication::setActiveWindow(&window);
  field->input()->setFocus();
  ASSERT_TRUE(waitUntil([&] { return field->input()->hasFocus(); }, 1000));
  EXPECT_EQ(field->searchIconColor(), UIKitColor::getTextColor(field));
  SearchTextField coloured({.iconColor = 0xFF123456});
  EXPECT_EQ(coloured.searchIconColor(), 0xFF123456u);
}

TEST_F(InputTest, PopupStaysWhilePointerMovesOntoItAndHidesAfterTheDelay) {
  QWidget window;
  window.resize(400, 300);
  auto* anchor = new QWidget;
  anchor->setFixedSize(40, 20);
  auto* popup = new UIKitPopup({.child = anchor, .popup = [] { return new QWidget; }, .offset = QPoint(0, 24),
                                .hideDelayMs = 50},
                               &window);
  popup->move(30, 40);
  window.show();
  pumpEvents(0);
  EXPECT_FALSE(popup->isShowing());
  sendEnterLeave(popup, true);
  ASSERT_TRUE(popup->isShowing());
  EXPECT_EQ(popup->entry()->pos(), QPoint(30, 64));
  sendEnterLeave(popup, false);
  sendEnterLeave(popup->entry(), true);  // within the delay
  pumpEvents(100);
  EXPECT_TRUE(popup->isShowing());
  sendEnterLeave(popup->entry(), false);
  ASSERT_TRUE(waitUntil([&] { return !popup->isShowing(); }, 1000));
}

TEST_F(InputTest, PinnedPopupShowsWithoutHoverAndGoesWhenUnpinned) {
  QWidget window;
  int built = 0;
  auto* popup = new UIKitPopup({.child = new QWidget, .popup = [&] { ++built; return new QWidget; },
                                .hideDelayMs = 10, .isPinned = [] { return true; }},
                               &window);
  window.show();
  EXPECT_FALSE(popup->isShowing());
  pumpEvents(0);
  ASSERT_TRUE(popup->isShowing());  // after the first frame
  sendEnterLeave(popup, true);
  sendEnterLeave(popup, false);
  pumpEvents(50);
  EXPECT_TRUE(popup->isShowing());  // the pin holds it
  const QPoint at = popup->entry()->pos();
  popup->rebuild([&] { ++built; return new QWidget; }, [] { return true; });
  pumpEvents(0);
  EXPECT_EQ(built, 2);  // refreshed in place
  EXPECT_EQ(popup->entry()->pos(), at);
  popup->rebuild([] { return new QWidget; }, nullptr);
  pumpEvents(0);
  EXPECT_FALSE(popup->isShowing());
}
