#include "varnook/common/views/small_views.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/toolbar/ui_kit_web_base_toolbar_button.h"
#include "platform/app_services/clipboard.h"
#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;

class SmallViewsTest : public platform::testing::QtTest {};

TEST_F(SmallViewsTest, ClickableWidgetTapsOnlyWithAnAction) {
  int taps = 0;
  ClickableWidget tappable(new QLabel("a"), [&] { ++taps; });
  tappable.resize(100, 40);
  tappable.show();
  EXPECT_EQ(tappable.cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(&tappable, Qt::LeftButton);
  EXPECT_EQ(taps, 1);
  // Released outside: no tap.
  QTest::mousePress(&tappable, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(&tappable, Qt::LeftButton, {}, QPoint(300, 10));
  EXPECT_EQ(taps, 1);
  ClickableWidget inert(new QLabel("b"), nullptr);
  EXPECT_EQ(inert.cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(inert.isTappable());
}

TEST_F(SmallViewsTest, CopyIconWritesTheValueOfThePress) {
  platform::MemoryClipboard clipboard;
  QString value = "first";
  std::unique_ptr<QWidget> button(makeCopyIconButton([&] { return value; }, nullptr, &clipboard));
  value = "at press time";
  auto* base = dynamic_cast<ostrel_ui_kit::UIKitWebBaseToolbarButton*>(button.get());
  ASSERT_NE(base, nullptr);
  base->options().action();
  EXPECT_EQ(clipboard.text(), "at press time");
}

TEST_F(SmallViewsTest, ShadowOnlyWhenRaised) {
  OsShadow flat(new QWidget, false);
  EXPECT_EQ(flat.graphicsEffect(), nullptr);
  OsShadow raised(new QWidget, true);
  EXPECT_NE(raised.graphicsEffect(), nullptr);
  EXPECT_EQ(flat.findChildren<QWidget*>().size(), 1);  // the child, kept
}

}  // namespace
}  // namespace varnook
