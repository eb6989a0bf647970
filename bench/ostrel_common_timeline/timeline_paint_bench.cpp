// One paint of a timeline row holding 10,000 interval markers, the whole range in view: what each
// frame of a scrub or playback costs the layer rows.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "ostrel_common/timeline/timeline_layers.h"

namespace {

using namespace ostrel_common;

struct Marker {
  TimeNs start;
};

// state.range(0): the track width. At 1,600 px each marker is 0.16 px wide and skipped as too
// thin to see; at 12,000 px every one of them is drawn.
void BM_PaintTenThousandMarkers(benchmark::State& state) {
  int argc = 0;
  static QGuiApplication* app = new QGuiApplication(argc, nullptr);
  (void)app;
  const int width = static_cast<int>(state.range(0));
  std::vector<Marker> markers;
  for (int i = 0; i < 10000; ++i) markers.push_back({static_cast<TimeNs>(i) * 1'000'000});
  TimelineIntervalLayer<Marker> layer({.id = "markers",
                                       .label = "Markers",
                                       .height = 22,
                                       .items = std::make_shared<const std::vector<Marker>>(std::move(markers)),
                                       .startOf = [](const Marker& m) { return m.start; },
                                       .colorOf = [](const Marker&) { return QRgb(0xFF3F8CFF); },
                                       .labelOf = [](const Marker&) { return QStringLiteral("step"); }});
  const TimelineGeometry g{0, 10'000'000'000, 0, 10'000'000'000, 0, static_cast<double>(width)};
  QImage image(width, 22, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    layer.paintBody(p, QSizeF(width, 22), g);
  }
}
BENCHMARK(BM_PaintTenThousandMarkers)->Arg(1600)->Arg(12000)->Unit(benchmark::kMillisecond);

}  // namespace
