#include "varnook/common/table_cells/table_cells.h"
#include "varnook/common/table_cells/table_sort.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimeZone>

#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card.h"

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

TEST(TableCells, StatusLabelsAndDots) {
  using S = ostrel_ui_kit::UIKitStatus;
  struct Case {
    S status;
    const char* label;
    QRgb color;
  };
  const Case cases[] = {
      {S::draft, "Draft", 0xFF6FC1E0},           {S::pendingApproval, "Pending approval", 0xFFF7B100},
      {S::paused, "Paused", 0xFFF7B100},         {S::canceled, "Canceled", 0xFFD93636},
      {S::complete, "Complete", 0xFF50CC3D},     {S::archived, "Archived", 0xFF676B73},
      {S::active, "Live", 0xFFA422E1},           {S::error, "Error", 0xFFD93636},
      {S::none, "Error", 0xFFD93636},            {S::unattempted, "Error", 0xFF9C9FA6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(statusLabelFromUIKitStatus(nullptr, c.status), c.label) << static_cast<int>(c.status);
    StatusCell cell(c.status, statusLabelFromUIKitStatus(nullptr, c.status));
    EXPECT_EQ(cell.dotColor(), c.color) << static_cast<int>(c.status);
    EXPECT_EQ(cell.label(), c.label);
  }
}

TEST(TableCells, FavoriteCellTogglesThroughTheKeyedStar) {
  int toggles = 0;
  FavoriteCell cell("row-7", true, [&] { ++toggles; }, "Favourite");
  cell.resize(40, 24);
  cell.show();
  auto* star = cell.findChild<ostrel_ui_kit::OsFavoriteStar*>("jx-table-favorite-row-7");
  ASSERT_NE(star, nullptr);
  EXPECT_TRUE(star->favorited());
  QTest::mouseClick(star, Qt::LeftButton, {}, star->rect().center());
  EXPECT_EQ(toggles, 1);
}

}  // namespace
}  // namespace varnook::common

namespace varnook::common {
namespace {

TEST(TableCells, SortConversionsKeepFieldAndDirectionAndThumbnailsNeedImages) {
  EXPECT_EQ(osTableSortFrom(std::nullopt), std::nullopt);
  EXPECT_EQ(sortConfigFromOsTableSort(std::nullopt), std::nullopt);
  const ostrel_common::SortConfig byDate{"created_at", false};
  const auto table = osTableSortFrom(byDate);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->toString(), "-created_at");
  EXPECT_EQ(sortConfigFromOsTableSort(table), byDate);
  EXPECT_EQ(byDate.orderingParam(), "-created_at");

  EXPECT_TRUE(ThumbnailCell({}, {}, nullptr).isEmpty());
  ThumbnailCell two({"https://x/a.jpg", "https://x/b.mp4"}, {}, nullptr);
  EXPECT_FALSE(two.isEmpty());
  EXPECT_EQ(two.maximumWidth(), 110);
}

}  // namespace
}  // namespace varnook::common
