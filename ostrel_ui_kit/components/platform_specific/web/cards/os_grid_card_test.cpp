#include "ostrel_ui_kit/components/platform_specific/web/cards/os_grid_card.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using GridCardTest = OsThemeTest<false>;

TEST(OsGridLayoutTest, MaxExtentColumnsAtEveryWidth) {
  struct Case {
    double width, maxExtent, spacing, aspect;
    int columns;
    double tileWidth, tileHeight;
  };
  const Case cases[] = {
      {1000, 300, 4, 1, 4, 247, 247},
      {296, 300, 4, 1, 1, 296, 296},
      {301, 300, 4, 1, 2, 148.5, 148.5},
      {1200, 400, 0, 0.8, 4, 300, 375},
      {1500, 340, 0, 0.85, 5, 300, 300 / 0.85},
      {0, 300, 4, 1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const OsGridLayoutPlan s = osMaxExtentGridLayout(c.width, c.maxExtent, c.spacing, c.aspect);
    EXPECT_EQ(s.columns, c.columns);
    EXPECT_DOUBLE_EQ(s.tileWidth, c.tileWidth);
    EXPECT_DOUBLE_EQ(s.tileHeight, c.tileHeight);
    EXPECT_LE(s.tileWidth, c.maxExtent - 4);
  }
  const OsGridLayoutPlan s = osMaxExtentGridLayout(1000, 300, 4, 1);
  EXPECT_EQ(s.tileRect(5), QRectF(251, 251, 247, 247));
  EXPECT_DOUBLE_EQ(s.contentHeight(9), 3 * 247 + 2 * 4);
}

TEST_F(GridCardTest, GridBuildsOnlyTheTilesInView) {
  int built = 0;
  UIKitWebGridView grid({.count = 10000,
                         .builder = [&](int i) {
                           ++built;
                           return new QLabel(QString::number(i));
                         },
                         .maxCrossAxisExtent = 300,
                         .spacing = 4,
                         .childAspectRatio = 1});
  grid.resize(1000, 600);
  grid.show();
  pumpEvents(0);
  const auto first = grid.builtIndices();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), 0);
  EXPECT_LE(first.size(), 4u * 5);  // the visible rows and one more
  grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
  pumpEvents(0);
  const auto last = grid.builtIndices();
  EXPECT_EQ(last.back(), 9999);
  EXPECT_LE(last.size(), 4u * 5);
  EXPECT_LT(built, 60);
  const QWidget* tile = grid.tile(9999);
  ASSERT_NE(tile, nullptr);
  EXPECT_NEAR(tile->width(), grid.layoutPlan().tileWidth, 1);
  EXPECT_EQ(grid.layoutPlan().columns, 4);
}

TEST_F(GridCardTest, FooterShownOnlyWithContentOrWhenAlwaysShown) {
  OsGridCard none({.body = new QLabel("b"), .bodyHeight = 84, .footerHeight = 40});
  EXPECT_EQ(none.footerBar(), nullptr);
  OsGridCard emptyFooter({.body = new QLabel("b"), .footer = OsGridCardFooter{}});
  EXPECT_EQ(emptyFooter.footerBar(), nullptr);
  OsGridCard always({.body = new QLabel("b"), .footerHeight = 48, .alwaysShowFooter = true});
  ASSERT_NE(always.footerBar(), nullptr);
  EXPECT_EQ(always.footerBar()->objectName(), "os-grid-card-footer");
  EXPECT_EQ(always.footerBar()->height(), 48);
}

TEST_F(GridCardTest, WithoutHeroTheBodyIsOnTop) {
  OsGridCard card({.body = new QLabel("b"), .bodyHeight = 84, .alwaysShowFooter = true});
  card.resize(300, 400);
  card.show();
  pumpEvents(0);
  EXPECT_EQ(card.heroRegion(), nullptr);
  EXPECT_EQ(card.bodyBox()->y(), 0);
  EXPECT_EQ(card.bodyBox()->height(), 84);
  EXPECT_EQ(card.footerBar()->y(), 84);
}

TEST_F(GridCardTest, SelectedShowsTheCheckInsteadOfTheLabel) {
  OsGridCard labelled({.hero = new QWidget, .body = new QWidget, .label = QString("Template")});
  EXPECT_NE(labelled.labelChip(), nullptr);
  EXPECT_EQ(labelled.checkBadge(), nullptr);
  OsGridCard selected({.hero = new QWidget, .body = new QWidget, .alwaysShowFooter = true,
                       .label = QString("Template"), .selected = true, .accentColor = 0xFF00AA00});
  EXPECT_EQ(selected.labelChip(), nullptr);
  EXPECT_NE(selected.checkBadge(), nullptr);
  EXPECT_EQ(selected.card()->borderColor(), 0xFF00AA00u);
}

TEST_F(GridCardTest, FavoriteInsetDependsOnToggle) {
  for (bool toggle : {false, true}) {
    OsGridCard card({.hero = new QWidget, .body = new QWidget, .showFavorite = true,
                     .onToggleFavorite = toggle ? std::function<void()>([] {}) : nullptr});
    card.resize(300, 300);
    card.show();
    pumpEvents(0);
    ASSERT_NE(card.favoriteStar(), nullptr);
    const QRect g = card.favoriteStar()->geometry();
    const int inset = toggle ? 4 : 16;
    EXPECT_EQ(g.top(), inset);
    EXPECT_EQ(card.heroRegion()->width() - g.right() - 1, inset);
  }
}

TEST_F(GridCardTest, TapAndDoubleTapEachRunOnce) {
  int taps = 0;
  OsGridCard card({.hero = new QWidget, .body = new QLabel("body"), .onTap = [&] { ++taps; }});
  card.resize(300, 300);
  card.show();
  pumpEvents(0);
  QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(150, 250));
  EXPECT_EQ(taps, 1);
  // A double click as the platform delivers it: press, release, press, double click, release.
  const QPoint at(150, 250);
  QTest::mousePress(&card, Qt::LeftButton, {}, at);
  QTest::mouseRelease(&card, Qt::LeftButton, {}, at);
  QTest::mousePress(&card, Qt::LeftButton, {}, at);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), QPointF(card.mapToGlobal(at)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&card, &dbl);
  QTest::mouseRelease(&card, Qt::LeftButton, {}, at);
  pumpEvents(0);
  EXPECT_EQ(taps, 2);
}

}  // namespace
