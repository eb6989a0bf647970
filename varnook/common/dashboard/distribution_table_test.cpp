#include "varnook/common/dashboard/distribution_table.h"

#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/platform_specific/web/table/os_table.h"

namespace varnook::common::dashboard {
namespace {

TEST(DistributionTable, RowsKeysAndColumns) {
  const DistributionTable table("Severity", {{"car", 3}, {"car", 1}}, [](const auto&) { return QRgb(0xFF112233); });
  EXPECT_EQ(table.outOfText(), "out of 4.0");
  const auto& shape = table.table()->shape();
  ASSERT_EQ(shape.rows.size(), 2u);
  EXPECT_EQ(shape.rows[0].key, "car-0");
  EXPECT_EQ(shape.rows[1].key, "car-1");
  EXPECT_FALSE(shape.rows[0].interactive());
  EXPECT_FALSE(shape.selectable);
  EXPECT_TRUE(shape.shrinkWrap);
  EXPECT_EQ(shape.rowHeight, 32);
  ASSERT_EQ(shape.columns.size(), 3u);
  EXPECT_EQ(shape.columns[0].semanticsLabel, "Label");
  EXPECT_EQ(shape.columns[2].semanticsLabel, "Percent");
  for (const auto& c : shape.columns) EXPECT_TRUE(c.label.isEmpty() && c.padded);

  const DistributionTable empty("Empty", {}, {});
  EXPECT_EQ(empty.outOfText(), "out of 0.0");
  EXPECT_TRUE(empty.table()->shape().rows.empty());
}

}  // namespace
}  // namespace varnook::common::dashboard
