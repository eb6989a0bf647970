// One frame of the image editor's board: a 4K image, the grid and 1,000 filled polygons painted
// offscreen into a full-HD view, fitted and zoomed in; and the image with gamma and shadows set.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <random>

#include "annotation_editor/src/editor/utils/coordinates_processors.h"
#include "annotation_editor/src/editor/widgets/editor_to_board_components_mapper.h"
#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "board/src/board/components/grid_component.h"
#include "board/src/board/components/image_components.h"
#include "board/src/board/view/board.h"
#include "ostrel_common/image/image_color_transform.h"
#include "platform/async/detached.h"

namespace {

using namespace annotation_editor;

QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "board_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication instance(argc, argv);
  return instance;
}

struct Scene {
  board::BoardComponents components;
  QSize view{1920, 1080};
  QSize image{3840, 2160};
  std::shared_ptr<ostrel_common::ImageColorTransformationCubit> colors;
};

Scene makeScene() {
  Scene scene;
  QImage picture(scene.image, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&picture);
    QLinearGradient g(0, 0, scene.image.width(), scene.image.height());
    g.setColorAt(0, QColor(40, 90, 140));
    g.setColorAt(1, QColor(200, 180, 120));
    p.fillRect(picture.rect(), g);
  }
  scene.colors = std::make_shared<ostrel_common::ImageColorTransformationCubit>();
  board::BoardComponents base{std::make_shared<board::GridComponent>(10, 100, QColor(40, 40, 40), QColor(30, 30, 30), 5),
                              std::make_shared<board::TransformablePreLoadedImageComponent>(picture, scene.colors)};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(0, scene.image.width() - 200);
  std::uniform_real_distribution<double> y(0, scene.image.height() - 200);
  std::uniform_real_distribution<double> size(20, 180);
  std::vector<Value<Figure>> figures;
  for (int i = 0; i < 1000; ++i) {
    const double left = x(random);
    const double top = y(random);
    const double w = size(random);
    const double h = size(random);
    PolygonFigureAttributes attrs;
    attrs.stroke = StrokeAttributes{QColor::fromHsv((i * 37) % 360, 200, 230), 2};
    QColor fill = attrs.stroke.color;
    fill.setAlphaF(0.3f);
    attrs.fill = FillAttributes{fill};
    const std::vector<ostrel_common::Offset> points{
        {left, top}, {left + w, top + h * 0.1}, {left + w * 0.9, top + h}, {left + w * 0.2, top + h * 0.8}, {left - w * 0.1, top + h * 0.4}};
    figures.push_back(makeValue<PolygonFigure>(
        "p" + std::to_string(i),
        PolygonFigureData{ostrel_common::Polyline2d::fromVerticesPositionsList(true, points), std::nullopt}, attrs));
  }
  EditorCanvasContent content;
  content.figures = FigureList(std::move(figures));
  const AnnotationEditorTheme theme = buildCommonAnnotationEditorTheme(QColor(255, 100, 0).rgba());
  scene.components = EditorToBoardComponentsMapping::setComponents(
      base, content, CoordinatesProcessorFactory::get(EditorConfig{}, QSizeF(scene.image)), theme,
      DefaultHandleActionToPresentationMapper());
  return scene;
}

enum class Part { all, imageAndGrid, figures, adjustedImageAndGrid };

// The image with gamma and shadows set, drawn through the colour-transform program.
const Scene& adjustedScene() {
  static const Scene scene = [] {
    platform::runDetached(ostrel_common::ImageColorTransformShader::load());
    Scene s = makeScene();
    s.colors->setGamma(1.4);
    s.colors->setShadows(0.3);
    s.components.resize(2);
    return s;
  }();
  return scene;
}

void paintFrame(benchmark::State& state, double zoom, Part part = Part::all) {
  app();
  static const Scene full = makeScene();
  Scene scene = part == Part::adjustedImageAndGrid ? adjustedScene() : full;
  if (part == Part::imageAndGrid) scene.components.resize(2);
  if (part == Part::figures) scene.components.erase(scene.components.begin(), scene.components.begin() + 2);
  const board::WidgetAndWindowSize size{QRectF(QPointF(), QSizeF(scene.view)), QSizeF(scene.view)};
  const board::Matrix4 fitted = board::BoardBloc::fitMatrix(QRectF(QPointF(), QSizeF(scene.image)), QSizeF(scene.view));
  // Zoomed about the middle of the view.
  const board::Matrix4 matrix = board::applyTransformation(
      fitted, board::ZoomPanRotate(fitted.inverted() * board::Vector4{960, 540, 0, 1}, zoom));
  const board::BoardReady ready{scene.components, board::BoardTransformation(matrix, size)};
  const board::BoardComponents sorted = [&] {
    board::BoardComponents s = scene.components;
    std::stable_sort(s.begin(), s.end(), [](const auto& a, const auto& b) { return a->layer() < b->layer(); });
    return s;
  }();
  QImage frame(scene.view, QImage::Format_ARGB32_Premultiplied);
  const auto paint = [&] {
    frame.fill(Qt::black);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(frame.rect());
    board::Board::paintSorted(painter, sorted, ready.transformation, QSizeF(scene.view), nullptr, nullptr);
    painter.end();
    benchmark::DoNotOptimize(frame.constBits());
  };
  // The frame after a change of adjustments is a one-off; the steady frames are measured.
  paint();
  for (auto _ : state) paint();
}

void BM_BoardPaint4kImage1000PolygonsFitted(benchmark::State& state) { paintFrame(state, 1.0); }
void BM_BoardPaint4kImage1000PolygonsZoomed4x(benchmark::State& state) { paintFrame(state, 4.0); }

// The two halves of the fitted frame.
void BM_BoardPaint4kImageAndGridFitted(benchmark::State& state) { paintFrame(state, 1.0, Part::imageAndGrid); }
void BM_BoardPaint1000PolygonsFitted(benchmark::State& state) { paintFrame(state, 1.0, Part::figures); }
// Frames after the first reuse the adjusted picture until the adjustments change.
void BM_BoardPaint4kAdjustedImageAndGridFitted(benchmark::State& state) {
  paintFrame(state, 1.0, Part::adjustedImageAndGrid);
}

BENCHMARK(BM_BoardPaint4kImage1000PolygonsFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardPaint4kImageAndGridFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardPaint1000PolygonsFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardPaint4kAdjustedImageAndGridFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardPaint4kImage1000PolygonsZoomed4x)->Unit(benchmark::kMillisecond);

}  // namespace
