#include "varnook/common/right_panel/right_panel_view.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "platform/testing/qt_test_env.h"
#include "varnook/common/page/page_content_view.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;
using platform::testing::waitUntil;

class RightPanelViewTest : public platform::testing::QtTest {};

TEST_F(RightPanelViewTest, DraggingTheEdgeResizesWithinTheLimits) {
  RightPanelCubit cubit(true, 400, 560, 320);
  QWidget host;
  auto* panel = new RightPanelView(&cubit, new QLabel("details"), "Details", &host);
  panel->setGeometry(100, 0, 400, 600);
  host.resize(600, 600);
  host.show();
  auto* handle = panel->findChild<QWidget*>("jx-right-panel-drag-handle");
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->geometry(), QRect(2, 0, 4, 600));
  EXPECT_EQ(handle->cursor().shape(), Qt::SizeHorCursor);

  // Left widens, right narrows; beyond the limit the width stays at it.
  QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 10));
  QTest::mouseMove(handle, QPoint(-48, 10));
  EXPECT_EQ(cubit.state().panelWidth, 450);
  QTest::mouseMove(handle, QPoint(-20, 10));
  EXPECT_EQ(cubit.state().panelWidth, 422);
  QTest::mouseMove(handle, QPoint(-400, 10));
  EXPECT_EQ(cubit.state().panelWidth, 560);
  EXPECT_EQ(cubit.preferredWidth(), 560);
  QTest::mouseMove(handle, QPoint(-600, 10));
  EXPECT_EQ(cubit.state().panelWidth, 560);
  QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(-600, 10));
  cubit.close();
}

TEST_F(RightPanelViewTest, DockedIsOpaqueFloatingIsTranslucentWithAShadow) {
  RightPanelCubit cubit(true, 400, 560, 320);
  QWidget host;
  host.resize(800, 600);
  auto* panel = new RightPanelView(&cubit, nullptr, "Details", &host);
  panel->setGeometry(400, 0, 400, 600);
  host.show();
  panel->setDocked(true);
  EXPECT_EQ(qAlpha(panel->fillColor()), 255);
  EXPECT_FALSE(panel->shadow()->isVisible());
  panel->setDocked(false);
  EXPECT_EQ(qAlpha(panel->fillColor()), 204);
  EXPECT_TRUE(panel->shadow()->isVisible());
  EXPECT_EQ(panel->shadow()->geometry(), QRect(376, -24, 448, 648));
  EXPECT_TRUE(panel->shadow()->testAttribute(Qt::WA_TransparentForMouseEvents));
  cubit.close();
}

TEST_F(RightPanelViewTest, BlurSpreadsAnEdgeAndKeepsTheSize) {
  QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  for (int y = 0; y < 40; ++y)
    for (int x = 40; x < 80; ++x) image.setPixel(x, y, qRgb(255, 255, 255));
  const QImage blurred = rightPanelBackdropBlur(image, 10);
  ASSERT_EQ(blurred.size(), image.size());
  const int atEdge = qRed(blurred.pixel(40, 20));
  EXPECT_GT(atEdge, 60);
  EXPECT_LT(atEdge, 200);
  EXPECT_LT(qRed(blurred.pixel(2, 20)), 40);
  EXPECT_GT(qRed(blurred.pixel(77, 20)), 215);
  // Nothing to blur: unchanged.
  EXPECT_EQ(rightPanelBackdropBlur(image, 0), image);
  EXPECT_TRUE(rightPanelBackdropBlur(QImage(), 10).isNull());
}

TEST_F(RightPanelViewTest, PageContentViewFloatsThePanelOnNarrowAreas) {
  RightPanel panel;
  panel.build = [] { return new QLabel("details"); };
  panel.width = 400;
  auto* view = new PageContentView(Body::fromWidget([] { return new QLabel("body"); }), {.rightPanel = panel}, "k");
  std::unique_ptr<QWidget> owner(view);
  view->resize(1400, 700);
  view->show();
  // The panel slides in; under load the first frames may be late.
  ASSERT_TRUE(waitUntil([&] {
    return view->rightPanelView() && view->rightPanelView()->geometry() == QRect(1000, 0, 400, 700);
  })) << (view->rightPanelView() ? view->rightPanelView()->geometry().x() : -1);
  EXPECT_TRUE(view->rightPanelView()->isDocked());
  view->resize(800, 700);
  EXPECT_TRUE(waitUntil([&] { return !view->rightPanelView()->isDocked(); }));
  // The floating panel draws the body behind it without failing.
  EXPECT_FALSE(view->rightPanelView()->grab().isNull());
}

class VerticalTabsTest : public platform::testing::QtTest {
 protected:
  static RightToolbarTabs tabs(std::vector<int>* taps, int selected) {
    auto list = std::make_shared<std::vector<RightToolbarTabConfig>>();
    for (int i = 0; i < 3; ++i) {
      RightToolbarTabConfig t;
      t.key = QStringLiteral("jx-tab-%1").arg(i);
      t.icon = ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF05A, ostrel_ui_kit::UIKitIconFamily::light);
      t.selectedIcon = ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF05A, ostrel_ui_kit::UIKitIconFamily::solid);
      t.label = QStringLiteral("Tab %1").arg(i);
      t.isSelected = i == selected;
      t.onTap = [taps, i] { taps->push_back(i); };
      list->push_back(t);
    }
    return list;
  }
  static void tap(RightToolbarVerticalTabs& strip, int i) {
    QTest::mouseClick(strip.tab(i), Qt::LeftButton);
    // The press runs once the button's press animation is over.
    pumpEvents(300);
  }
};

TEST_F(VerticalTabsTest, PressSelectsPressAgainDeselectsBothTap) {
  std::vector<int> taps;
  RightToolbarVerticalTabs strip(tabs(&taps, -1));
  strip.show();
  EXPECT_EQ(strip.width(), 50);
  EXPECT_EQ(strip.selectedIndex(), -1);
  tap(strip, 1);
  EXPECT_EQ(strip.selectedIndex(), 1);
  EXPECT_EQ(strip.tooltipOf(1), "Hide panel");
  auto* selected = dynamic_cast<ostrel_ui_kit::UIKitWebToolbarIconToggleButton*>(strip.tab(1));
  ASSERT_NE(selected, nullptr);
  EXPECT_TRUE(selected->config().active);
  tap(strip, 1);
  EXPECT_EQ(strip.selectedIndex(), -1);
  EXPECT_EQ(strip.tooltipOf(1), "Tab 1");
  tap(strip, 2);
  EXPECT_EQ(strip.selectedIndex(), 2);
  EXPECT_EQ(taps, (std::vector<int>{1, 1, 2}));
}

TEST_F(VerticalTabsTest, SelectionFollowsThePageOnlyForANewList) {
  std::vector<int> taps;
  auto list = tabs(&taps, 0);
  RightToolbarVerticalTabs strip(list);
  strip.show();
  EXPECT_EQ(strip.selectedIndex(), 0);
  tap(strip, 2);
  strip.setTabs(list);  // the same list: the strip keeps its choice
  EXPECT_EQ(strip.selectedIndex(), 2);
  strip.setTabs(tabs(&taps, 1));
  EXPECT_EQ(strip.selectedIndex(), 1);
}

}  // namespace
}  // namespace varnook
