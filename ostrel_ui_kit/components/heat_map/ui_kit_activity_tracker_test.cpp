#include "ostrel_ui_kit/components/heat_map/ui_kit_activity_tracker.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

using namespace ostrel_ui_kit;

namespace {
using ActivityTest = OsThemeTest<true>;
QDateTime utc(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC); }
}  // namespace

TEST(ActivityCalendar, LeadingDaysAndWeekCount) {
  const struct {
    int year, leading, weeks;
  } cases[] = {{2023, 0, 53},   // common year from a Sunday
               {2028, 6, 54},   // leap year from a Saturday
               {2025, 3, 53}};  // Wednesday
  for (const auto& c : cases) {
    const ActivityCalendarYear cal(c.year);
    EXPECT_EQ(cal.leadingDays(), c.leading) << c.year;
    EXPECT_EQ(cal.weekCount(), c.weeks) << c.year;
  }
  const ActivityCalendarYear cal(2025);
  EXPECT_FALSE(cal.cellDate(0).has_value());  // before 1 January (a Wednesday)
  EXPECT_EQ(*cal.cellDate(3 * cal.weekCount()), QDate(2025, 1, 1));  // row 3 = Wednesday, week 0
  EXPECT_FALSE(cal.cellDate(7 * cal.weekCount() - 1).has_value());  // past 31 December
}

TEST(ActivityCalendar, BucketsAndBorders) {
  const QRgb card = 0xFF1E1E1E;
  const struct {
    qint64 count;
    QRgb color;
  } cases[] = {{-1, card}, {0, card}, {1, 0x33A422E1}, {5, 0x33A422E1}, {6, 0x66A422E1},
               {16, 0x99A422E1}, {50, 0xCCA422E1}, {51, 0xFFA422E1}};
  for (const auto& c : cases) EXPECT_EQ(activityLevelColor(c.count, card), c.color) << c.count;
  const QDate today(2025, 6, 10);
  EXPECT_EQ(activityCellColor(-1, QDate(2025, 6, 11), 2025, today, card), osWithAlpha(card, 0.3));
  EXPECT_EQ(activityCellColor(-1, QDate(2025, 6, 9), 2025, today, card), card);
  EXPECT_EQ(activityCellColor(-1, QDate(2024, 6, 11), 2024, today, card), card);
  EXPECT_EQ(activityCellColor(0, QDate(2025, 6, 11), 2025, today, card), card);
  EXPECT_EQ(activityCellBorder(0xFF646464, false, 0xFFFFFFFF), 0xFF636363u);
  EXPECT_EQ(activityCellBorder(0xFF646464, true, 0xFFFFFFFF), 0xFFFFFFFFu);
}

TEST(ActivityCalendar, MessagesWithOrdinals) {
  const QDateTime now = utc(2025, 7, 4);
  EXPECT_EQ(getActivityMessage({utc(2025, 7, 4), 7}, now), "7 contributions Today");
  EXPECT_EQ(getActivityMessage({utc(2025, 7, 4), 0}, now), "");
  const struct {
    int day;
    const char* text;
  } cases[] = {{1, "1st"}, {21, "21st"}, {31, "31st"}, {2, "2nd"}, {22, "22nd"}, {3, "3rd"},
               {23, "23rd"}, {11, "11th"}, {12, "12th"}, {13, "13th"}, {4, "4th"}};
  for (const auto& c : cases) {
    EXPECT_EQ(getActivityMessage({utc(2025, 3, c.day), 12}, now),
              QString("12 contributions on March %1 2025").arg(c.text));
  }
}

TEST(ActivityCalendar, ReadableSizesAndKeys) {
  const auto small = activityReadableMetrics(53, 4, 3, 10);
  EXPECT_EQ(small.cell, 12);
  EXPECT_EQ(small.pitch, 16);
  EXPECT_EQ(small.gridWidth, 53 * 16 - 4);
  EXPECT_EQ(activityReadableMetrics(53, 14, 8, 60).cell, 16);  // (60 + 4) / 4
  EXPECT_EQ(activityScrollTarget(Qt::Key_Right, {}, 10, 16, 0, 100), 26.0);
  EXPECT_EQ(activityScrollTarget(Qt::Key_Left, {}, 10, 16, 0, 100), 0.0);
  EXPECT_EQ(activityScrollTarget(Qt::Key_End, {}, 10, 16, 0, 100), 100.0);
  EXPECT_EQ(activityScrollTarget(Qt::Key_Home, {}, 10, 16, 0, 100), 0.0);
  EXPECT_FALSE(activityScrollTarget(Qt::Key_Right, Qt::ShiftModifier, 10, 16, 0, 100).has_value());
  EXPECT_FALSE(activityScrollTarget(Qt::Key_Up, {}, 10, 16, 0, 100).has_value());
}

TEST_F(ActivityTest, CompactScalesFromWidthAndShowsTooltips) {
  UIKitActivityTracker tracker({{utc(2025, 3, 1), 12}, {utc(2025, 3, 2), 0}}, 2025);
  tracker.setNowForTesting(utc(2025, 7, 4));
  tracker.resize(550, tracker.heightForWidth(550));
  tracker.show();
  EXPECT_DOUBLE_EQ(tracker.cellSize(), 550.0 / 55);
  EXPECT_EQ(tracker.countFor(QDate(2025, 3, 1)), 12);
  EXPECT_EQ(tracker.countFor(QDate(2025, 3, 3)), -1);
  const QRectF jan1 = tracker.cellRect(QDate(2025, 1, 1));
  const QRectF jan2 = tracker.cellRect(QDate(2025, 1, 2));
  EXPECT_NEAR(jan2.top() - jan1.top(), jan1.width() + tracker.gap(), 1e-9);
  QTest::mouseMove(tracker.grid(), tracker.cellRect(QDate(2025, 3, 1)).center().toPoint());
  ASSERT_NE(tracker.tooltip(), nullptr);
  EXPECT_TRUE(tracker.tooltip()->isShowing());
  QTest::mouseMove(tracker.grid(), tracker.cellRect(QDate(2025, 3, 2)).center().toPoint());
  EXPECT_EQ(tracker.tooltip(), nullptr);  // count 0: no tooltip
}

TEST_F(ActivityTest, ReadableScrollsOnlyWhenItOverflows) {
  UIKitActivityTracker tracker({}, 2025, true, "Activity in 2025");
  tracker.resize(300, tracker.sizeHint().height());
  tracker.show();
  ASSERT_NE(tracker.scrollArea(), nullptr);
  EXPECT_TRUE(tracker.overflows());
  EXPECT_EQ(tracker.scrollArea()->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(tracker.scrollArea()->accessibleName(), "Activity in 2025");
  tracker.scrollArea()->setFocus();
  QScrollBar* bar = tracker.scrollArea()->horizontalScrollBar();
  QTest::keyClick(tracker.scrollArea(), Qt::Key_End);
  EXPECT_EQ(bar->value(), bar->maximum());
  QTest::keyClick(tracker.scrollArea(), Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(bar->value(), bar->maximum());
  QTest::keyClick(tracker.scrollArea(), Qt::Key_Home);
  EXPECT_EQ(bar->value(), 0);

  tracker.resize(2000, tracker.height());
  EXPECT_FALSE(tracker.overflows());
  EXPECT_EQ(tracker.scrollArea()->focusPolicy(), Qt::NoFocus);
}
