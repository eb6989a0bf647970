// Painting offscreen, one frame per iteration: a scrolled card grid of 1,000 cards and an open
// dropdown menu of 200 entries, each repainted whole into its window's backing store.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

#include "ostrel_ui_kit/components/avatar/ui_kit_avatar.h"
#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"
#include "ostrel_ui_kit/components/scroll/ui_kit_scrollbar.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/layout/os_card_grid.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

using namespace ostrel_ui_kit;

namespace {

QApplication& app() {
  static int argc = 1;
  static char name[] = "ostrel_ui_kit_paint_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* instance = [] {
    auto* a = new QApplication(argc, argv);
    applyOstrelAppTheme(true);
    return a;
  }();
  return *instance;
}

// A dataset-style card built from kit parts: bordered panel, format chip, owner avatar, title,
// description and a status chip.
class BenchCard : public QWidget {
 public:
  explicit BenchCard(int i) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addWidget(new UIKitChip({.label = i % 2 ? ".mcap" : "rosbag", .color = 0xFF6B238C}));
    top->addStretch(1);
    top->addWidget(new UIKitAvatar({.identity = QString::number(i), .radius = 12, .displayName = QString("Owner %1").arg(i)}));
    v->addLayout(top);
    v->addWidget(new OsTextLine(QString("Dataset number %1 with a long descriptive name").arg(i), UIKitTheme::titleMd(),
                                UIKitColor::getTextColor(nullptr)));
    v->addWidget(new OsTextLine("Front camera, lidar and radar of the city loop", UIKitTheme::bodySm(),
                                UIKitColor::getTextColorL600D400(nullptr)));
    v->addStretch(1);
    v->addWidget(new UIKitStatusChip(i % 3 ? UIKitStatusChipType::active : UIKitStatusChipType::warning), 0,
                 Qt::AlignLeft);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromRgba(UIKitColor::getAppCardColor(this)));
    p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5), 4, 4);
  }
};

void BM_PaintCardGrid1000(benchmark::State& state) {
  app();
  auto* grid = new QWidget;
  auto* layout = new OsCardGridLayout([](double w) { return OsCompactDatasetGridDelegate{1.0}.layout(w); }, grid);
  for (int i = 0; i < 1000; ++i) layout->addWidget(new BenchCard(i));
  UIKitScrollbar view(grid, {.thumbVisibility = true});
  view.resize(1280, 800);
  view.show();
  QApplication::processEvents();
  QScrollBar* sb = view.controller();
  const int step = 97;  // a different slice of the grid in each frame
  int value = 0;
  for (auto _ : state) {
    value = (value + step) % std::max(1, sb->maximum());
    sb->setValue(value);
    view.repaint();  // the whole window into its backing store, as a frame is drawn
  }
  state.counters["scroll_range"] = sb->maximum();
}
BENCHMARK(BM_PaintCardGrid1000)->Unit(benchmark::kMillisecond);

void BM_PaintMenu200(benchmark::State& state) {
  app();
  std::vector<UIKitDropdownMenuItem> entries;
  for (int i = 0; i < 200; ++i) {
    if (i % 5 == 4) {
      entries.push_back(UIKitDropdownCheckBoxItem{.label = QString("Show layer %1").arg(i), .action = [] {},
                                                  .selected = i % 2 == 0});
    } else {
      entries.push_back(UIKitDropdownMenuButtonItem{.label = QString("Entry %1").arg(i), .action = [] {},
                                                    .icon = UIKitIconFromString::get(QString("lightEye"))});
    }
  }
  UIKitDropdownMenuBody body(250, entries, nullptr);
  body.resize(body.sizeHint());
  body.show();
  QApplication::processEvents();
  for (auto _ : state) body.repaint();
  state.counters["height_px"] = body.height();
}
BENCHMARK(BM_PaintMenu200)->Unit(benchmark::kMillisecond);

}  // namespace

// The painted work cards (lesson, tool and small primary cards) in a scrolled grid of 1,000.
#include "ostrel_ui_kit/components/celebration/ui_kit_seasonal_background.h"
#include "ostrel_ui_kit/components/heat_map/ui_kit_activity_tracker.h"
#include "ostrel_ui_kit/components/work_cards/ui_kit_primary_cards.h"
#include "ostrel_ui_kit/components/work_cards/ui_kit_work_cards.h"

namespace {

QWidget* workCard(int i) {
  const UIKitIcon book = UIKitIcon::fromCodePoint(0xF02D, UIKitIconFamily::light);
  switch (i % 3) {
    case 0:
      return new UIKitLessonCard({.title = QString("Lesson %1: tight cuboids around parked cars").arg(i),
                                  .description = "Fit boxes to lidar points without clipping the object.",
                                  .minutesText = "12", .tag = "Lidar", .onTap = [] {}, .progress = 0.4});
    case 1:
      return new UIKitToolCard({.onTap = [] {}, .icon = book, .title = QString("Module %1").arg(i), .tag = "Module",
                                .shapeAsset = "assets/shapes/wave-medium.svg", .squareCount = i % 6});
    default:
      return new UIKitSmallPrimaryCard({.onTap = [] {}, .icon = book, .title = QString("Session %1").arg(i),
                                        .description = "Label pedestrians and cyclists at night.",
                                        .primaryLabel = "Today", .rateValue = "12", .rateSuffix = "/ hour",
                                        .countValue = "80", .countSuffix = "tasks",
                                        .shapeAsset = "assets/shapes/wave-medium.svg"});
  }
}

void BM_PaintWorkCardGrid1000(benchmark::State& state) {
  app();
  auto* grid = new QWidget;
  auto* layout = new OsCardGridLayout([](double w) { return OsCompactDatasetGridDelegate{1.0}.layout(w); }, grid);
  for (int i = 0; i < 1000; ++i) layout->addWidget(workCard(i));
  UIKitScrollbar view(grid, {.thumbVisibility = true});
  view.resize(1280, 800);
  view.show();
  QApplication::processEvents();
  QScrollBar* sb = view.controller();
  int value = 0;
  for (auto _ : state) {
    value = (value + 97) % std::max(1, sb->maximum());
    sb->setValue(value);
    view.repaint();
  }
}
BENCHMARK(BM_PaintWorkCardGrid1000)->Unit(benchmark::kMillisecond);

void BM_PaintActivityYear(benchmark::State& state) {
  app();
  std::vector<Activity> days;
  for (int i = 0; i < 365; ++i) days.push_back({QDateTime(QDate(2025, 1, 1).addDays(i), QTime(0, 0), Qt::UTC), i % 60});
  UIKitActivityTracker tracker(days, 2025);
  tracker.resize(900, tracker.heightForWidth(900));
  tracker.show();
  QApplication::processEvents();
  for (auto _ : state) tracker.repaint();
}
BENCHMARK(BM_PaintActivityYear)->Unit(benchmark::kMillisecond);

void BM_NewYearFrame(benchmark::State& state) {
  app();
  UIKitNewYearBackground layer;
  layer.resize(1280, 800);
  for (int i = 0; i < 400; ++i) layer.simulation().step(QSizeF(1280, 800));
  QImage frame(1280, 800, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    layer.simulation().step(QSizeF(1280, 800));
    layer.simulation().step(QSizeF(1280, 800));
    QPainter p(&frame);
    NewYearCelebrationPainter(layer.simulation().fireworks(), layer.simulation().confetti(),
                              layer.simulation().sparkles())
        .paint(p);
  }
}
BENCHMARK(BM_NewYearFrame)->Unit(benchmark::kMillisecond);

}  // namespace
