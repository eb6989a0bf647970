#include "ostrel_ui_kit/components/scroll/ui_kit_scrollbar.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;
using platform::testing::waitUntil;

namespace {

using ScrollbarTest = OsThemeTest<true>;

QWidget* tallContent(int height) {
  auto* w = new QWidget;
  w->setMinimumHeight(height);
  return w;
}

}  // namespace

TEST_F(ScrollbarTest, LimitedColumnIsCentredAndTheBarStaysAtTheEdge) {
  auto* content = tallContent(2000);
  UIKitScrollbar s(content, {.horizontalContentPadding = 10, .maxContentWidth = 800});
  s.resize(1200, 600);
  s.show();
  pumpEvents(0);
  EXPECT_EQ(content->geometry().left(), 200 + 10);
  EXPECT_EQ(content->width(), 800 - 20);
  EXPECT_EQ(s.bar()->geometry().right(), 1199);
  EXPECT_EQ(s.bar()->width(), 14);
  EXPECT_EQ(s.thumbColor(), 0x66FFFFFFu);
}

TEST_F(ScrollbarTest, InsetsMoveTheBarAndTheThumbHasAMinimumLength) {
  UIKitScrollbar s(tallContent(200000), {.viewInsets = QMargins(0, 0, 0, 300)});
  s.resize(400, 600);
  s.show();
  pumpEvents(0);
  EXPECT_EQ(s.bar()->height(), 300);
  const QRectF thumb = s.thumbRect();
  EXPECT_EQ(thumb.height(), UIKitScrollbar::kMinThumbLength);
  EXPECT_EQ(thumb.top(), 4);
  EXPECT_EQ(thumb.width(), 6);
  s.controller()->setValue(s.controller()->maximum());
  EXPECT_DOUBLE_EQ(s.thumbRect().bottom(), 300 - 4);
}

TEST_F(ScrollbarTest, ThumbFadesAfterScrollingStopsUnlessKeptVisible) {
  UIKitScrollbar s(tallContent(3000));
  s.resize(400, 600);
  s.show();
  pumpEvents(0);
  EXPECT_EQ(s.thumbOpacity(), 0);
  s.controller()->setValue(100);
  EXPECT_EQ(s.thumbOpacity(), 1);
  pumpEvents(400);
  EXPECT_EQ(s.thumbOpacity(), 1);  // still inside the 600 ms wait
  ASSERT_TRUE(waitUntil([&] { return s.thumbOpacity() == 0; }, 2000));

  UIKitScrollbar kept(tallContent(3000), {.thumbVisibility = true});
  kept.resize(400, 600);
  kept.show();
  kept.controller()->setValue(50);
  pumpEvents(1100);
  EXPECT_EQ(kept.thumbOpacity(), 1);
}

TEST_F(ScrollbarTest, DraggingTheThumbScrolls) {
  UIKitScrollbar s(tallContent(6000), {.thumbVisibility = true});
  s.resize(400, 600);
  s.show();
  pumpEvents(0);
  const QPoint start = s.thumbRect().center().toPoint();
  QTest::mousePress(s.bar(), Qt::LeftButton, {}, start);
  QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, 100)), QPointF(s.bar()->mapToGlobal(start + QPoint(0, 100))),
                   Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(s.bar(), &move);
  QTest::mouseRelease(s.bar(), Qt::LeftButton, {}, start + QPoint(0, 100));
  EXPECT_GT(s.controller()->value(), 0);
}
