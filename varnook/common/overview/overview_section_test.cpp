#include "varnook/common/overview/overview_section.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/toolbar/ui_kit_web_base_toolbar_button.h"
#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;

class OverviewSectionTest : public platform::testing::QtTest {};

TEST_F(OverviewSectionTest, StartsOpenClosesWithItsHeaderAndStaysWithin1500) {
  OverviewSection section("jx-overview-stats", "Statistics", new QLabel("figures"));
  section.resize(2000, 300);
  section.show();
  pumpEvents(20);
  EXPECT_TRUE(section.isExpanded());
  EXPECT_TRUE(section.content()->isVisible());
  EXPECT_EQ(section.header()->parentWidget()->width(), 1500);
  EXPECT_EQ(section.header()->parentWidget()->x(), 250);
  QTest::mouseClick(section.header(), Qt::LeftButton);
  pumpEvents(300);
  EXPECT_FALSE(section.isExpanded());
  EXPECT_FALSE(section.content()->isVisible());
  EXPECT_EQ(section.header()->accessibleDescription(), "collapsed");
}

}  // namespace
}  // namespace varnook
