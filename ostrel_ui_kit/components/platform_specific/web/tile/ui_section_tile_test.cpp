#include "ostrel_ui_kit/components/platform_specific/web/tile/ui_section_tile.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/platform_specific/web/tile/ui_base_expansion_tile.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using SectionTileTest = OsThemeTest<true>;

TEST_F(SectionTileTest, ChildrenExistOnlyWhileOpen) {
  int built = 0;
  int opened = 0;
  auto children = [&] {
    ++built;
    return std::vector<QWidget*>{new QLabel("a"), new QLabel("b")};
  };
  UIKitSectionTile closed({.title = "Metadata", .children = children, .onExpand = [&] { ++opened; }});
  EXPECT_EQ(built, 0);
  EXPECT_TRUE(closed.childViews().empty());
  QTest::mouseClick(closed.header(), Qt::LeftButton);
  EXPECT_TRUE(closed.isExpanded());
  EXPECT_EQ(closed.childViews().size(), 2u);
  QTest::keyClick(closed.header(), Qt::Key_Space);
  EXPECT_FALSE(closed.isExpanded());
  EXPECT_TRUE(closed.childViews().empty());
  EXPECT_EQ(opened, 1);  // never on closing
  UIKitSectionTile open({.title = "History", .children = children, .initiallyExpanded = true});
  EXPECT_EQ(open.childViews().size(), 2u);
}

TEST_F(SectionTileTest, ColoursOfBandAndChip) {
  UIKitSectionTile transparent({.title = "t", .childBackgroundColor = 0xFF112233, .transparentBackground = true});
  EXPECT_EQ(transparent.bandColor(), 0x00000000u);
  EXPECT_EQ(transparent.headerBackground(), 0x00000000u);
  UIKitSectionTile tinted({.title = "t", .childBackgroundColor = 0xFF112233});
  EXPECT_EQ(tinted.bandColor(), 0xFF112233u);
  UIKitSectionTile chip({.title = "t", .trailingLabel = QString("3"), .iconColor = 0xFF00AA00});
  ASSERT_NE(chip.chip(), nullptr);
  EXPECT_EQ(static_cast<UIKitChip*>(chip.chip())->fillColor(), 0xFF00AA00u);
}

TEST_F(SectionTileTest, BaseTileKeepsItsStateAndFollowsForce) {
  OsMotion::instance().setReduced(true);
  OsPageStorage storage;
  std::vector<bool> reports;
  {
    BaseExpansionTile tile({.title = new QLabel("Row"), .children = {new QLabel("child")},
                            .onExpansionChanged = [&](bool v) { reports.push_back(v); }, .storage = &storage,
                            .storageKey = "tree/1"});
    EXPECT_FALSE(tile.isExpanded());
    QTest::mouseClick(tile.headerRow(), Qt::LeftButton);
    EXPECT_TRUE(tile.isExpanded());
    EXPECT_DOUBLE_EQ(tile.turns(), 0.5);
  }
  BaseExpansionTile again({.title = new QLabel("Row"), .onExpansionChanged = [&](bool v) { reports.push_back(v); },
                           .storage = &storage, .storageKey = "tree/1"});
  EXPECT_TRUE(again.isExpanded());  // the same place comes back open
  BaseExpansionTile other({.title = new QLabel("Row"), .onExpansionChanged = [](bool) {}, .storage = &storage,
                           .storageKey = "tree/2"});
  EXPECT_FALSE(other.isExpanded());

  again.setForceExpanded(true);  // already open: nothing
  pumpEvents(0);
  EXPECT_EQ(reports, (std::vector<bool>{true}));
  again.setForceExpanded(false);
  EXPECT_TRUE(again.isExpanded());  // after the current event
  pumpEvents(0);
  EXPECT_FALSE(again.isExpanded());
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
  OsMotion::instance().setReduced(false);
}

}  // namespace
