#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include "ostrel_ui_kit/components/platform_specific/web/board/ui_kit_web_project_block.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "varnook/common/board/grid_component.h"
#include "varnook/common/graph/plus_card_component.h"

namespace varnook::common {
namespace {

TEST(PlusCardComponent, AddBlockCardAtTheOriginThatReportsPresses) {
  int presses = 0;
  PlusCardComponent card([&presses] { ++presses; });
  EXPECT_EQ(card.rectForViewportComputation(), QRectF(0, 0, 550, 500));
  EXPECT_TRUE(card.equals(PlusCardComponent()));

  QWidget board;
  board.resize(800, 600);
  QWidget* view = card.buildView(&board);
  auto* block = qobject_cast<ostrel_ui_kit::UIKitWebProjectAddBlock*>(view);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->pos(), QPoint(0, 0));
  board.show();
  QTest::mouseClick(block->base(), Qt::LeftButton, {}, block->base()->rect().center());
  EXPECT_EQ(presses, 1);

  // Drawing boards get the card's picture.
  QImage image(600, 600, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  card.paint(p);
  p.end();
  EXPECT_NE(image.pixel(block->width() / 2, block->height() / 2), 0u);
}

TEST(GridComponent, FactoryTakesTheThemeColoursAndLevelsKeepTheirScreenSize) {
  QWidget light;
  auto* dark = new QWidget(&light);
  ostrel_ui_kit::UIKitTheme::setDarkSubtree(dark, true);
  const GridComponent lightGrid = GridComponentFactory::createGridComponent(&light);
  const GridComponent darkGrid = GridComponentFactory::createGridComponent(dark);
  EXPECT_EQ(lightGrid.minCellSize(), 10.0);
  EXPECT_EQ(lightGrid.maxCellSize(), 100.0);
  EXPECT_EQ(lightGrid.levelFactor(), 5);
  EXPECT_TRUE(lightGrid.enabled());
  EXPECT_EQ(lightGrid.solidColor(), 0xFFE6E6E6u);
  EXPECT_EQ(lightGrid.lightColor(), 0xFFF2F2F2u);
  EXPECT_EQ(darkGrid.solidColor(), 0xFF2A2A2Au);
  EXPECT_FALSE(darkGrid.equals(lightGrid));

  const struct {
    double scale, cell;
  } levels[] = {{1, 25}, {0.4, 25}, {0.39, 125}, {2, 5}, {10, 1}, {100, 0.2}};
  for (const auto& l : levels) {
    SCOPED_TRACE(l.scale);
    EXPECT_NEAR(lightGrid.cellSizeAt(l.scale), l.cell, 1e-9);
    const double onScreen = lightGrid.cellSizeAt(l.scale) * l.scale;
    EXPECT_GE(onScreen, 10.0 - 1e-9);
    EXPECT_LT(onScreen, 50.0);
  }

  // At scale 1: light lines every 25, solid every 125, nothing between.
  QImage image(300, 300, QImage::Format_ARGB32);
  image.fill(0xFF000000);
  QPainter p(&image);
  lightGrid.paint(p);
  p.end();
  EXPECT_EQ(image.pixel(25, 10), 0xFFF2F2F2u);
  EXPECT_EQ(image.pixel(125, 10), 0xFFE6E6E6u);
  EXPECT_EQ(image.pixel(10, 125), 0xFFE6E6E6u);
  EXPECT_EQ(image.pixel(10, 10), 0xFF000000u);
}

}  // namespace
}  // namespace varnook::common
