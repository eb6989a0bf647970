#include "varnook/common/os_data_table/os_data_table.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace varnook::common {
namespace {

OsDataColumns columns(std::vector<std::pair<QString, QString>> keysAndTitles) {
  auto out = std::make_shared<std::vector<OsDataColumn>>();
  for (auto& [field, title] : keysAndTitles) {
    OsDataColumn c;
    c.field = field;
    c.title = title;
    out->push_back(c);
  }
  return out;
}

OsDataRows rows(std::vector<int> sizes) {
  auto out = std::make_shared<std::vector<OsDataRow>>();
  for (int s : sizes) out->push_back({{"name", QStringLiteral("n%1").arg(s)}, {"size", s}});
  return out;
}

std::vector<int> shownSizes(const OsDataTable& table) {
  std::vector<int> out;
  auto* model = table.view()->model();
  for (int r = 0; r < model->rowCount(); ++r) out.push_back(model->index(r, 1).data(Qt::UserRole).toInt());
  return out;
}

TEST(OsDataTable, NewRowsKeepTheSortAndTheSameListDoesNothing) {
  auto cols = columns({{"name", "Name"}, {"size", "Size"}});
  auto first = rows({3, 1, 2});
  OsDataTable table(cols, first);
  EXPECT_EQ(table.view()->model()->headerData(1, Qt::Horizontal).toString(), "SIZE");
  table.view()->sortByColumn(1, Qt::DescendingOrder);
  EXPECT_EQ(shownSizes(table), (std::vector<int>{3, 2, 1}));

  table.update(cols, rows({5, 9, 7}));
  EXPECT_EQ(shownSizes(table), (std::vector<int>{9, 7, 5}));
  EXPECT_EQ(table.sorter()->sortOrder(), Qt::DescendingOrder);

  QTableView* before = table.view();
  table.view()->setColumnWidth(0, 333);
  table.update(columns({{"name", "Title"}, {"size", "Bytes"}}), rows({1, 2}));
  EXPECT_EQ(table.view(), before) << "same columns: the grid stays";
  EXPECT_EQ(table.view()->columnWidth(0), 333);
  EXPECT_EQ(table.view()->model()->headerData(0, Qt::Horizontal).toString(), "TITLE");
  EXPECT_EQ(shownSizes(table), (std::vector<int>{2, 1}));
}

TEST(OsDataTable, AnotherColumnOrderStartsAFreshGrid) {
  OsDataTable table(columns({{"name", "Name"}, {"size", "Size"}}), rows({1, 2}));
  table.view()->sortByColumn(1, Qt::DescendingOrder);
  QTableView* before = table.view();
  table.update(columns({{"size", "Size"}, {"name", "Name"}}), rows({1, 2}));
  EXPECT_NE(table.view(), before);
  EXPECT_EQ(table.sorter()->sortColumn(), -1);
  EXPECT_EQ(OsDataTable::schemaKey(*columns({{"a", ""}, {"b", ""}})), "a b");
  OsDataColumn select;
  select.type = OsDataColumn::Type::select;
  EXPECT_TRUE(OsDataTable::normalize(select).filterEnabled);
}

TEST(OsDataTable, DoubleTapReportsTheRow) {
  std::optional<OsDataRow> tapped;
  OsDataTable table(columns({{"name", "Name"}, {"size", "Size"}}), rows({4, 8}), [&](const OsDataRow& r) { tapped = r; });
  table.view()->sortByColumn(1, Qt::DescendingOrder);
  Q_EMIT table.view()->doubleClicked(table.view()->model()->index(0, 0));
  ASSERT_TRUE(tapped);
  EXPECT_EQ(tapped->at("size").toInt(), 8);
}

}  // namespace
}  // namespace varnook::common
