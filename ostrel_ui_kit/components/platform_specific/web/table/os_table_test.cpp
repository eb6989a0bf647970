#include "ostrel_ui_kit/components/platform_specific/web/table/os_table.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/platform_specific/web/table/os_table_parts.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

struct Item {
  QString name;
  int size = 0;
};

using Table = OsTable<Item>;
using TableTest = OsThemeTest<false>;

// A page that keeps sort and selection in its own state and rebuilds the table from them.
struct Page {
  std::optional<OsTableSort> sort;
  QSet<QString> selected;
  std::vector<QString> taps;
  std::vector<OsTableSort> sortRequests;
  std::vector<std::pair<QString, bool>> selectionChanges;
  int rowCount = 5;
  bool selectable = false;
  bool selectionCallback = true;
  QSet<QString> untappable;
  QWidget window;  // before the table: destroyed after it
  std::unique_ptr<Table> table;

  Table::Config config() {
    Table::Config c;
    c.columns = {{"Name", osTableTextCell<Item>([](const Item& i) { return i.name; }), OsTableFlexWidth{2, 200},
                  Qt::AlignLeft | Qt::AlignVCenter, QString("name")},
                 {"Size", osTableTextCell<Item>([](const Item& i) { return QString::number(i.size); }),
                  OsTableFixedWidth{100}, Qt::AlignRight | Qt::AlignVCenter, QString("size")},
                 {"Note", {}, OsTableFlexWidth{1, 100}}};
    for (int i = 0; i < rowCount; ++i) {
      const QString key = QStringLiteral("r%1").arg(i);
      OsTableRow<Item> row{key, {QStringLiteral("Item %1").arg(i), i}};
      if (!untappable.contains(key)) row.onTap = [this, key] { taps.push_back(key); };
      c.rows.push_back(row);
    }
    c.sort = sort;
    c.onSort = [this](const OsTableSort& s) {
      sortRequests.push_back(s);
      sort = s;
      table->setConfig(config());
    };
    c.selectable = selectable;
    c.selectedKeys = selected;
    if (selectionCallback) {
      c.onSelectionChanged = [this](const QString& key, bool on) {
        selectionChanges.emplace_back(key, on);
        if (on) {
          selected.insert(key);
        } else {
          selected.remove(key);
        }
        table->setConfig(config());
      };
    }
    c.rowHeight = 44;
    return c;
  }

  void show(int width = 800, int height = 400) {
    table = std::make_unique<Table>(config(), &window);
    table->setGeometry(0, 0, width, height);
    window.resize(width, height);
    window.show();
    pumpEvents(0);
  }

  QPoint rowPoint(int row, int x = 200) const {
    const QRect r = table->rowRect(row);
    return QPoint(x, r.center().y());
  }
  void click(int row, int x = 200) {
    QTest::mouseClick(table->body()->viewport(), Qt::LeftButton, {}, rowPoint(row, x));
    pumpEvents(0);
  }
  void key(Qt::Key k, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : table->body(), &press);
    pumpEvents(0);
  }
};

TEST_F(TableTest, LaysOutHeaderAndColumnsAtTheOfferedWidth) {
  Page page;
  page.show(502, 300);
  // Inside the 1-pixel border: 500 wide, fixed 100, flex 2:1 of the remaining 400.
  EXPECT_DOUBLE_EQ(page.table->tableWidth(), 500);
  EXPECT_FALSE(page.table->scrollsHorizontally());
  ASSERT_EQ(page.table->columnWidths().size(), 3u);
  EXPECT_NEAR(page.table->columnWidths()[0], 266.667, 1e-3);
  EXPECT_EQ(page.table->header()->height(), 40);
  EXPECT_EQ(page.table->headerCell(1)->geometry(), QRect(267, 0, 100, 40));
  EXPECT_EQ(page.table->rowRect(1).height(), 44);
  EXPECT_EQ(page.table->rowRect(1).top(), 44);
}

TEST_F(TableTest, NarrowAreaScrollsSidewaysAtTheMinimumWidths) {
  Page page;
  page.selectable = true;
  page.show(302, 300);
  EXPECT_DOUBLE_EQ(page.table->tableWidth(), 440);  // 40 + 200 + 100 + 100
  EXPECT_TRUE(page.table->scrollsHorizontally());
  EXPECT_EQ(page.table->columnWidths(), (std::vector<double>{200, 100, 100}));
  EXPECT_EQ(page.table->headerCell(0)->x(), 40);
}

TEST_F(TableTest, HeaderActivationCyclesAscendingAndDescending) {
  Page page;
  page.show();
  auto* name = page.table->headerCell(0);
  ASSERT_TRUE(name->isSortable());
  QTest::mouseClick(name, Qt::LeftButton);
  EXPECT_TRUE(page.table->headerCell(0)->isActiveSort());
  name->setFocus(Qt::TabFocusReason);
  page.key(Qt::Key_Return);
  page.key(Qt::Key_Space);
  QTest::mouseClick(page.table->headerCell(1), Qt::LeftButton);
  EXPECT_EQ(page.sortRequests, (std::vector<OsTableSort>{{"name", true}, {"name", false}, {"name", true}, {"size", true}}));
  // The focused header survived the rebuilds and shows the focus line.
  EXPECT_EQ(page.table->headerCell(0), name);
  EXPECT_FALSE(page.table->headerCell(2)->isSortable());  // no sort key
}

TEST_F(TableTest, WithoutOnSortNoColumnSorts) {
  Page page;
  page.show();
  Table::Config c = page.config();
  c.onSort = nullptr;
  page.table->setConfig(c);
  EXPECT_FALSE(page.table->headerCell(0)->isSortable());
  EXPECT_EQ(page.table->headerCell(0)->focusPolicy(), Qt::NoFocus);
  QTest::mouseClick(page.table->headerCell(0), Qt::LeftButton);
  EXPECT_TRUE(page.sortRequests.empty());
}

TEST_F(TableTest, TapsAndKeysActivateInteractiveRowsOnly) {
  Page page;
  page.untappable = {"r2"};
  page.show();
  page.click(1);
  page.click(2);
  EXPECT_EQ(page.taps, (std::vector<QString>{"r1"}));
  page.table->focusRow(0);
  page.key(Qt::Key_Return);
  page.key(Qt::Key_Down);
  page.key(Qt::Key_Down);
  EXPECT_EQ(page.table->focusedRow(), 2);  // a row without a tap still takes the focus
  page.key(Qt::Key_Space);
  EXPECT_EQ(page.taps, (std::vector<QString>{"r1", "r0"}));
}

TEST_F(TableTest, HoverTintGlidesBetweenRows) {
  Page page;
  page.show();
  QTest::mouseMove(page.table->body()->viewport(), page.rowPoint(1));
  EXPECT_EQ(page.table->body()->hoveredRow(), 1);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return page.table->body()->hoverAmount(1) == 1; }, 2000));
  QTest::mouseMove(page.table->body()->viewport(), page.rowPoint(3));
  EXPECT_EQ(page.table->body()->hoveredRow(), 3);
  EXPECT_LE(page.table->body()->hoverAmount(3) + page.table->body()->hoverAmount(1), 1.0 + 1e-9);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return page.table->body()->hoverAmount(1) == 0; }, 2000));
}

TEST_F(TableTest, CellControlsTakeTheirClicks) {
  Page page;
  page.show(502, 300);
  std::vector<QString> starred;
  Table::Config c = page.config();
  c.columns[1].onCellTap = [&](const Item& i) { starred.push_back(i.name); };
  page.table->setConfig(c);
  const int sizeX = page.table->headerCell(1)->geometry().center().x();
  page.click(2, sizeX);
  page.click(2, 50);
  EXPECT_EQ(starred, (std::vector<QString>{"Item 2"}));
  EXPECT_EQ(page.taps, (std::vector<QString>{"r2"}));
  EXPECT_EQ(page.table->columnAt(sizeX), 1);
  EXPECT_EQ(page.table->columnAt(-5), -1);
}

TEST_F(TableTest, ArrowKeysMoveOneRowAndStopAtTheEnds) {
  Page page;
  page.show();
  page.table->body()->setFocus();
  pumpEvents(0);
  page.table->body()->selectionModel()->clear();
  ASSERT_EQ(page.table->focusedRow(), -1);
  QKeyEvent none(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(page.table->body(), &none);
  EXPECT_FALSE(none.isAccepted());  // no row has the focus

  page.table->focusRow(0);
  page.key(Qt::Key_Up);
  EXPECT_EQ(page.table->focusedRow(), 0);
  page.key(Qt::Key_Down);
  page.key(Qt::Key_Down, /*autoRepeat=*/true);
  EXPECT_EQ(page.table->focusedRow(), 1);
  page.table->focusRow(4);
  QKeyEvent last(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(page.table->body(), &last);
  EXPECT_TRUE(last.isAccepted());
  EXPECT_EQ(page.table->focusedRow(), 4);
}

TEST_F(TableTest, ArrowDownToAFarRowCentresIt) {
  Page page;
  page.rowCount = 1000;
  page.show(800, 40 + 2 + 440);  // ten rows visible
  page.table->focusRow(500);
  page.key(Qt::Key_Down);
  EXPECT_EQ(page.table->focusedRow(), 501);
  const QRect r = page.table->rowRect(501);
  const int viewport = page.table->body()->viewport()->height();
  EXPECT_NEAR(r.center().y(), viewport / 2, 23);
  page.table->focusRow(998);
  page.key(Qt::Key_Down);
  EXPECT_EQ(page.table->body()->verticalScrollBar()->value(), page.table->body()->verticalScrollBar()->maximum());
}

TEST_F(TableTest, FocusFollowsTheKeyAcrossRebuilds) {
  Page page;
  page.show();
  page.table->focusRow(3);
  page.sort = OsTableSort{"name", false};
  Table::Config c = page.config();
  std::reverse(c.rows.begin(), c.rows.end());
  page.table->setConfig(c);
  EXPECT_EQ(page.table->focusedKey(), "r3");
  EXPECT_EQ(page.table->focusedRow(), 1);
  page.rowCount = 3;  // r3 goes away
  page.table->setConfig(page.config());
  EXPECT_EQ(page.table->focusedRow(), -1);
}

TEST_F(TableTest, SelectionMarkTogglesWithoutActivatingTheRow) {
  Page page;
  page.selectable = true;
  page.show();
  page.click(1, 20);
  EXPECT_EQ(page.selectionChanges, (std::vector<std::pair<QString, bool>>{{"r1", true}}));
  EXPECT_TRUE(page.table->isSelected(1));
  EXPECT_TRUE(page.taps.empty());
  // Keyboard: Left moves to the mark, Space toggles it, Right goes back to the row.
  page.table->focusRow(1);
  page.key(Qt::Key_Left);
  EXPECT_TRUE(page.table->selectionMarkFocused());
  page.key(Qt::Key_Space);
  EXPECT_FALSE(page.table->isSelected(1));
  page.key(Qt::Key_Right);
  page.key(Qt::Key_Return);
  EXPECT_EQ(page.taps, (std::vector<QString>{"r1"}));
}

TEST_F(TableTest, MarksWithoutCallbackShowButDoNotToggle) {
  Page page;
  page.selectable = true;
  page.selectionCallback = false;
  page.selected = {"r0"};
  page.show();
  EXPECT_TRUE(page.table->isSelected(0));
  page.click(0, 20);
  EXPECT_TRUE(page.selectionChanges.empty());
  EXPECT_EQ(page.taps, (std::vector<QString>{"r0"}));  // the tap reaches the row
  page.table->focusRow(0);
  page.key(Qt::Key_Left);
  EXPECT_FALSE(page.table->selectionMarkFocused());
}

TEST_F(TableTest, EmptyViewReplacesTheBody) {
  Page page;
  page.rowCount = 0;
  page.show();
  auto* empty = new QLabel("Nothing here");
  page.table->setEmptyView(empty);
  pumpEvents(0);
  EXPECT_TRUE(empty->isVisible());
  EXPECT_FALSE(page.table->body()->isVisible());
  Table::Config c = page.config();
  c.shrinkWrap = true;
  page.table->setConfig(c);
  EXPECT_EQ(page.table->sizeHint().height(), 2 + 40 + 88);
  page.rowCount = 2;
  page.table->setConfig(page.config());
  EXPECT_FALSE(empty->isVisible());
  EXPECT_TRUE(page.table->body()->isVisible());
}

TEST_F(TableTest, ShrinkWrapTakesTheHeightOfItsRows) {
  Page page;
  page.show();
  Table::Config c = page.config();
  c.shrinkWrap = true;
  c.bodyInsets = QMargins(9, 0, 9, 75);
  page.table->setConfig(c);
  EXPECT_EQ(page.table->sizeHint().height(), 2 + 40 + 5 * 44 + 75);
  EXPECT_EQ(page.table->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

}  // namespace
