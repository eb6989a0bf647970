#include "varnook/common/page/page_content_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <limits>

#include "platform/testing/qt_test_env.h"
#include "varnook/routing/known_routes.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;
using platform::testing::waitUntil;

TEST(RightPanelPlacement, DocksWhenThereIsRoomElseFloats) {
  const RightPanelCubitState open{false, 500};
  EXPECT_EQ(rightPanelPlacement(919, true, open, 320), (RightPanelPlacement{true, false, 0, 500, 500}));
  EXPECT_EQ(rightPanelPlacement(920, true, open, 320), (RightPanelPlacement{true, true, 600, 320, 0}));
  EXPECT_EQ(rightPanelPlacement(1000, true, {false, 560}, 320), (RightPanelPlacement{true, true, 600, 400, 0}));
  EXPECT_EQ(rightPanelPlacement(1400, false, open, 320), (RightPanelPlacement{}));
  EXPECT_EQ(rightPanelPlacement(1400, true, {true, 500}, 320), (RightPanelPlacement{}));
  EXPECT_EQ(rightPanelPlacement(300, true, open, 320), (RightPanelPlacement{true, false, 0, 300, 300}));
}

TEST(PageFrameSizes, BodyInsetAndHeaderHeight) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(bodyInset(1400, 1500), 0);
  EXPECT_EQ(bodyInset(2000, 1500), 250);
  EXPECT_EQ(bodyInset(2000, inf), 0);
  EXPECT_EQ(pageHeaderHeight(840, 899, false), 192);
  EXPECT_EQ(pageHeaderHeight(839, 899, false), 256);
  EXPECT_EQ(pageHeaderHeight(1200, 900, false), 256);
  EXPECT_EQ(pageHeaderHeight(1200, 800, true), 256);
  EXPECT_EQ(pageHeaderHeight(std::numeric_limits<double>::quiet_NaN(), 800, false), 192);
}

class PageContentViewTest : public platform::testing::QtTest {};

TEST_F(PageContentViewTest, FloatingPanelTellsTheBodyItsOverlapAndLimitsFollowTheWidth) {
  std::vector<double> overlaps;
  PageContentView::Parts parts;
  parts.rightPanel = RightPanel{[] { return new QLabel("panel"); }, 700, "Side Panel"};
  auto view = std::unique_ptr<PageContentView>(PageContentView::forRoute(
      Body::fromWidgetResponsiveToPanelOverlap([&](double overlap) {
        overlaps.push_back(overlap);
        return new QLabel("body");
      }),
      routing::HomePath(), std::move(parts)));
  EXPECT_FALSE(view->objectName().isEmpty());
  view->resize(800, 600);
  view->show();
  // Layout settles over a few event-loop turns, more under load.
  ASSERT_TRUE(waitUntil([&] { return !overlaps.empty() && overlaps.back() == 560; }));
  const double viewport = view->scrollArea()->viewport()->width();
  EXPECT_FALSE(view->placement().docked);
  EXPECT_EQ(view->rightPanelCubit()->state().panelWidth, 560);  // the frame's own limit
  EXPECT_EQ(view->placement().overlap, 560);
  EXPECT_EQ(overlaps.back(), 560);

  view->resize(1000 + (800 - static_cast<int>(viewport)), 600);  // a 1000-wide content area
  ASSERT_TRUE(waitUntil([&] {
    return view->placement().docked && overlaps.back() == 0 &&
           view->rightPanelCubit()->limits() == RightPanelWidthLimits{320, 400};
  }));
  EXPECT_TRUE(view->placement().docked);
  EXPECT_EQ(view->rightPanelCubit()->limits(), (RightPanelWidthLimits{320, 400}));
  EXPECT_EQ(view->placement().shownWidth, 400);
  EXPECT_EQ(overlaps.back(), 0);

  view->rightPanelCubit()->onClosed();
  ASSERT_TRUE(waitUntil([&] { return !view->placement().open; }));
  EXPECT_EQ(view->findChild<QWidget*>("jx-page-right-panel")->isVisible(), false);
}

TEST_F(PageContentViewTest, APagesOwnHolderIsUsedAndNotClosed) {
  RightPanelCubit own(false, 500, 500, 200);
  {
    PageContentView::Parts parts;
    parts.rightPanel = RightPanel{[] { return new QLabel("panel"); }, 500, {}, std::nullopt, &own};
    PageContentView view(Body::fromWidget([] { return new QLabel("body"); }), std::move(parts), "benchmark_page_content");
    EXPECT_EQ(view.rightPanelCubit(), &own);
    view.resize(1200, 600);
    view.show();
    pumpEvents(10);
    EXPECT_FALSE(view.placement().open);
    own.onOpened();
    pumpEvents(10);
    EXPECT_TRUE(view.placement().docked);
  }
  EXPECT_FALSE(own.isClosed());
}

}  // namespace
}  // namespace varnook

namespace varnook {
namespace {

using platform::testing::pumpEvents;

TEST(FloatingHeader, LeavesWithTheContentAndComesBackWhole) {
  EXPECT_EQ(floatingHeaderShift(0, 50, 50, 192), 50);
  EXPECT_EQ(floatingHeaderShift(50, 500, 550, 192), 192);
  EXPECT_EQ(floatingHeaderShift(192, -1, 549, 192), 0);
  EXPECT_EQ(floatingHeaderShift(0, 30, 579, 192), 30);
  EXPECT_EQ(floatingHeaderShift(30, std::numeric_limits<double>::quiet_NaN(), 0, 192), 0);
}

class HeaderModesTest : public platform::testing::QtTest {
 protected:
  static Body tallBody() {
    return Body::fromWidget([] {
      auto* w = new QWidget;
      w->setMinimumHeight(3000);
      return w;
    });
  }
};

TEST_F(HeaderModesTest, PageHeaderFollowsTheWidthAndFloats) {
  QWidget window;
  window.resize(1000, 800);
  auto* view = new PageContentView(tallBody(), {.header = Header::page([] { return new QWidget; })}, "k", &window);
  view->resize(1000, 800);
  window.show();
  pumpEvents(20);
  QWidget* header = view->header();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->height(), 192);
  QScrollBar* bar = view->scrollArea()->verticalScrollBar();
  bar->setValue(400);
  EXPECT_LE(header->geometry().bottom(), 0);
  bar->setValue(399);
  EXPECT_EQ(header->y(), 0);
  view->resize(800, 800);
  pumpEvents(20);
  EXPECT_EQ(header->height(), 256);
}

TEST_F(HeaderModesTest, PinnedHeaderStaysWhileTheBodyScrolls) {
  auto* view = new PageContentView(tallBody(), {.header = Header::ignoresScroll([] { return new QWidget; }, 64)}, "k");
  std::unique_ptr<QWidget> owner(view);
  view->resize(1000, 700);
  view->show();
  pumpEvents(20);
  QWidget* header = view->header();
  ASSERT_NE(header, nullptr);
  const QRect before = header->geometry();
  QScrollBar* bar = view->scrollArea()->verticalScrollBar();
  bar->setValue(bar->maximum());
  pumpEvents(20);
  EXPECT_EQ(header->geometry(), before);
  EXPECT_EQ(header->height(), 64);
  EXPECT_GE(view->scrollArea()->y(), 64);
}

}  // namespace
}  // namespace varnook

namespace varnook {
namespace {

TEST_F(PageContentViewTest, SegmentHeaderScrollsAwayAndItsTabBarStaysPinned) {
  PageContentView::Parts parts;
  parts.header = Header::fromSlivers([] {
    auto* identity = new QLabel("identity");
    identity->setFixedHeight(120);
    auto* tabs = new QLabel("tabs");
    tabs->setFixedHeight(40);
    return HeaderSegments{identity, tabs};
  });
  PageContentView view(Body::fromWidget([] {
                         auto* tall = new QLabel("body");
                         tall->setMinimumHeight(2000);
                         return tall;
                       }),
                       std::move(parts), "segments");
  view.resize(600, 500);
  view.show();
  auto* pinned = view.pinnedHeader();
  ASSERT_NE(pinned, nullptr);
  ASSERT_TRUE(waitUntil([&] { return pinned->y() == 120; }));  // below the identity
  EXPECT_EQ(pinned->height(), 40);
  auto* bar = view.scrollArea()->verticalScrollBar();
  bar->setValue(50);
  pumpEvents(0);
  EXPECT_EQ(pinned->y(), 70);
  bar->setValue(600);  // the identity is gone, the tabs stay at the top
  pumpEvents(0);
  EXPECT_EQ(pinned->y(), 0);
  EXPECT_LT(view.header()->mapTo(&view, QPoint(0, 0)).y(), 0);
}

}  // namespace
}  // namespace varnook
