#include "ostrel_ui_kit/components/platform_specific/web/table/os_table_column.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <limits>

namespace ostrel_ui_kit {
namespace {

using Fixed = OsTableFixedWidth;
using Flex = OsTableFlexWidth;

struct WidthCase {
  const char* name;
  std::vector<OsTableColumnWidth> columns;
  bool selectable;
  double offered;
  double tableWidth;
  bool scrolls;
  std::vector<double> widths;
};

TEST(OsTableWidthsTest, ResolvesTableAndColumnWidths) {
  const double inf = std::numeric_limits<double>::infinity();
  const WidthCase cases[] = {
      {"shares of the free width", {Fixed{120}, Flex{2, 220}, Flex{1, 150}}, false, 700, 700, false,
       {120, 580.0 * 2 / 3, 580.0 / 3}},
      {"below the minimum scrolls at the minimums", {Fixed{120}, Flex{2, 220}, Flex{1, 150}}, false, 400, 490,
       true, {120, 220, 150}},
      {"nothing settles", {Flex{3, 300}, Flex{1, 50}}, false, 500, 500, false, {375, 125}},
      {"a second pass shares the rest", {Flex{3, 400}, Flex{1, 50}}, false, 500, 500, false, {400, 100}},
      {"selection column and a fixed column", {Fixed{100}}, true, 300, 300, false, {100}},
      {"flex 0 gets the minimum", {Flex{0, 80}, Flex{0, 60}}, false, 500, 500, false, {80, 60}},
      {"unbounded is the minimum", {Fixed{50}, Flex{1, 100}}, true, inf, 190, false, {50, 100}},
      {"settling cascades", {Flex{1, 10}, Flex{1, 200}, Flex{1, 300}}, false, 600, 600, false, {100, 200, 300}},
      {"selection column taken from the free width", {Flex{1, 0}, Flex{1, 0}}, true, 240, 240, false, {100, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OsTableExtent extent = osTableExtentFor(c.offered, osTableMinWidth(c.columns, c.selectable));
    EXPECT_DOUBLE_EQ(extent.width, c.tableWidth);
    EXPECT_EQ(extent.scrolls, c.scrolls);
    const auto widths = osTableResolveWidths(c.columns, c.selectable, extent.width);
    ASSERT_EQ(widths.size(), c.widths.size());
    for (size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.widths[i], 1e-9) << "column " << i;
  }
}

TEST(OsTableWidthsTest, NarrowerWidthIsRaisedToTheMinimum) {
  const std::vector<OsTableColumnWidth> cols{Fixed{120}, Flex{2, 220}, Flex{1, 150}};
  EXPECT_EQ(osTableResolveWidths(cols, false, 10), (std::vector<double>{120, 220, 150}));
  EXPECT_DOUBLE_EQ(osTableMinWidth(cols, true), 530);
}

TEST(OsTableSortTest, ToggleAndText) {
  const OsTableSort sort{"created_at", true};
  EXPECT_EQ(sort.toString(), "created_at");
  EXPECT_EQ(sort.toggled(), (OsTableSort{"created_at", false}));
  EXPECT_EQ(sort.toggled().toString(), "-created_at");
  EXPECT_EQ(sort.toggled().toggled(), sort);
  EXPECT_NE(sort, (OsTableSort{"name", true}));
}

TEST(OsTableSortTest, SortRowsKeepsEqualKeysInOrder) {
  struct It {
    QString name;
    int size;
  };
  std::vector<OsTableRow<It>> rows{{"a", {"b", 2}}, {"b", {"a", 1}}, {"c", {"b", 1}}, {"d", {"a", 2}}};
  const auto keys = [&] {
    QStringList k;
    for (const auto& r : rows) k << r.key;
    return k.join("");
  };
  osTableSortRows(rows, [](const It& i) { return i.name; }, true);
  EXPECT_EQ(keys(), "bdac");
  osTableSortRows(rows, [](const It& i) { return i.name; }, false);
  EXPECT_EQ(keys(), "acbd");
  osTableSortRows(rows, [](const It& i) { return i.size; }, false);
  EXPECT_EQ(keys(), "adcb");
}

}  // namespace
}  // namespace ostrel_ui_kit
