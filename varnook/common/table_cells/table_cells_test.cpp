#include "varnook/common/table_cells/table_cells.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace varnook::common {
namespace {

TEST(TableCells, TextsAndEmptyCells) {
  EXPECT_TRUE(dateCellText(std::nullopt).isEmpty());
  const QDateTime lateUtc(QDate(2024, 3, 9), QTime(23, 30), Qt::UTC);
  qputenv("TZ", "Asia/Tokyo");
  tzset();
  EXPECT_EQ(dateCellText(lateUtc, QLocale(QLocale::English, QLocale::UnitedStates)), "Mar 10, 2024");
  qunsetenv("TZ");
  tzset();

  EXPECT_EQ(LicenseCell(QStringLiteral("MIT"), true).shownText(), "MIT");
  EXPECT_EQ(LicenseCell(QString(), true).shownText(), "No license");
  EXPECT_TRUE(LicenseCell(std::nullopt, false).shownText().isEmpty());
  EXPECT_TRUE(StatCell({}, QString(), "tip").isEmpty());
  EXPECT_FALSE(StatCell({}, QStringLiteral("12"), "tip").isEmpty());
  EXPECT_EQ(ClassificationLabelsCellRenderer({}).chipCount(), 0);
  EXPECT_EQ(ClassificationLabelsCellRenderer({"a", "b"}).chipCount(), 2);
  EXPECT_EQ(ConfidenceCell::fromScore("car", "box", 0.875).confidencePercent, 87.5);
}

}  // namespace
}  // namespace varnook::common
