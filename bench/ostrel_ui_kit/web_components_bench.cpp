// The data table over 100,000 rows (the page's sort of its rows followed by the table rebuild,
// and one frame painted after a scroll) and a card grid of 10,000 tiles scrolled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <memory>

#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card_hero.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_grid_card.h"
#include "ostrel_ui_kit/components/platform_specific/web/table/os_table.h"
#include "ostrel_ui_kit/components/platform_specific/web/table/os_table_parts.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

using namespace ostrel_ui_kit;

namespace {

QApplication& app() {
  static int argc = 1;
  static char name[] = "ostrel_ui_kit_web_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* instance = [] {
    auto* a = new QApplication(argc, argv);
    applyOstrelAppTheme(true);
    return a;
  }();
  return *instance;
}

struct Entry {
  QString name;
  QString owner;
  qint64 size = 0;
};

constexpr int kRows = 100000;

OsTable<Entry>::Config config() {
  OsTable<Entry>::Config c;
  c.columns = {
      {"Name", osTableTextCell<Entry>([](const Entry& e) { return e.name; }), OsTableFlexWidth{2, 220},
       Qt::AlignLeft | Qt::AlignVCenter, QString("name")},
      {"Owner", osTableTextCell<Entry>([](const Entry& e) { return e.owner; }), OsTableFlexWidth{1, 150}},
      {"Size", osTableTextCell<Entry>([](const Entry& e) { return QString::number(e.size); }), OsTableFixedWidth{120},
       Qt::AlignRight | Qt::AlignVCenter, QString("size")},
  };
  c.rows.reserve(kRows);
  quint32 seed = 12345;
  for (int i = 0; i < kRows; ++i) {
    seed = seed * 1664525u + 1013904223u;
    c.rows.push_back({QString::number(i), {QStringLiteral("item_%1.jpg").arg(seed % 1000003), QStringLiteral("owner-%1").arg(i % 97),
                                           static_cast<qint64>(seed % 100000)}});
    c.rows.back().onTap = [] {};
  }
  c.onSort = [](const OsTableSort&) {};
  c.selectable = true;
  c.selectedKeys = QSet<QString>{"3", "7"};
  c.onSelectionChanged = [](const QString&, bool) {};
  return c;
}

// The page's sort by the name column (alternating direction) and the table rebuilt with it.
void BM_TableSort100k(benchmark::State& state) {
  app();
  OsTable<Entry> table(config());
  table.resize(1200, 800);
  table.show();
  QApplication::processEvents();
  bool ascending = true;
  for (auto _ : state) {
    OsTable<Entry>::Config c = table.config();
    osTableSortRows(c.rows, [](const Entry& e) { return e.name; }, ascending);
    c.sort = OsTableSort{"name", ascending};
    table.setConfig(std::move(c));
    ascending = !ascending;
  }
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_TableSort100k)->Unit(benchmark::kMillisecond);

// One frame of the body (and header) after jumping to another part of the list.
void BM_TableScrollFrame100k(benchmark::State& state) {
  app();
  OsTable<Entry> table(config());
  table.resize(1200, 800);
  table.show();
  QApplication::processEvents();
  QScrollBar* bar = table.body()->verticalScrollBar();
  int value = 0;
  for (auto _ : state) {
    value = (value + 7919 * 44) % std::max(1, bar->maximum());
    bar->setValue(value);
    table.repaint();
  }
  state.counters["visible_rows"] = table.body()->viewport()->height() / 44;
}
BENCHMARK(BM_TableScrollFrame100k)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A grid of 10,000 tiles scrolled to another place and repainted: only the tiles in view are
// built and painted.
void BM_GridScrollFrame10k(benchmark::State& state) {
  app();
  UIKitWebGridView grid({.count = 10000,
                         .builder = [](int i) {
                           return new OsGridCard({.hero = new OsCardHeroPlate({.modality = OsDataModality::mcap}),
                                                  .body = new QLabel(QStringLiteral("Dataset %1").arg(i)),
                                                  .alwaysShowFooter = true});
                         },
                         .maxCrossAxisExtent = 320,
                         .spacing = 0,
                         .childAspectRatio = 0.8});
  grid.resize(1280, 800);
  grid.show();
  QApplication::processEvents();
  QScrollBar* bar = grid.verticalScrollBar();
  int value = 0;
  for (auto _ : state) {
    value = (value + 997) % std::max(1, bar->maximum());
    bar->setValue(value);
    grid.repaint();
  }
  state.counters["built_tiles"] = static_cast<double>(grid.builtIndices().size());
}
BENCHMARK(BM_GridScrollFrame10k)->Unit(benchmark::kMillisecond);

}  // namespace
