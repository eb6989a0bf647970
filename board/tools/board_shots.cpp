// Pictures of the 2D board and the image annotation editor in both themes: the board with an
// image, polygons, a box, a mask and every kind of handle; the editor as a host shows it; the
// brightness and contrast panel; and the zoomable media canvas.
#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <qcoro/qcorotask.h>

#include "annotation_editor/src/editor/utils/coordinates_processors.h"
#include "annotation_editor/src/editor/view/image_annotation_editor.h"
#include "annotation_editor/src/editor/widgets/editor_to_board_components_mapper.h"
#include "annotation_editor/src/editor/widgets/image_brightness_and_contrast_controls.h"
#include "annotation_editor/src/tools/box/direct/box_tool_cubit.h"
#include "annotation_editor/src/tools/polygon/cubit/polygon_tool_cubit.h"
#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "board/src/board/components/grid_component.h"
#include "board/src/board/components/image_components.h"
#include "board/src/board/view/zoomable_media_canvas.h"
#include "ostrel_ui_kit/components/platform_specific/web/icon_button/ui_kit_icon_button.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include <QElapsedTimer>
#include "varnook/tools/shots_support.h"

using namespace annotation_editor;
using ostrel_common::Offset;

namespace {

// A street-like picture to annotate: sky, road, two buildings and a car.
QImage sampleImage(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(0x7f, 0xa7, 0xc9));
  sky.setColorAt(1, QColor(0xd9, 0xe4, 0xec));
  p.fillRect(image.rect(), sky);
  const double w = size.width();
  const double h = size.height();
  p.fillRect(QRectF(0, h * 0.62, w, h * 0.38), QColor(0x55, 0x58, 0x5c));
  p.fillRect(QRectF(w * 0.05, h * 0.2, w * 0.25, h * 0.42), QColor(0xa8, 0x8f, 0x72));
  p.fillRect(QRectF(w * 0.62, h * 0.1, w * 0.3, h * 0.52), QColor(0x8c, 0x9a, 0xa8));
  p.setBrush(QColor(0xb2, 0x32, 0x2e));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(w * 0.36, h * 0.6, w * 0.2, h * 0.12), 12, 12);
  p.setPen(QPen(QColor(0xee, 0xee, 0xee), 6, Qt::DashLine));
  p.drawLine(QPointF(0, h * 0.82), QPointF(w, h * 0.82));
  return image;
}

Value<Figure> polygon(const std::string& uid, std::vector<Offset> points, QColor colour, bool closed = true) {
  PolygonFigureAttributes attrs;
  attrs.stroke = StrokeAttributes{colour, 2};
  QColor fill = colour;
  fill.setAlphaF(0.3f);
  if (closed) attrs.fill = FillAttributes{fill};
  return makeValue<PolygonFigure>(uid, PolygonFigureData{ostrel_common::Polyline2d::fromVerticesPositionsList(closed, points), std::nullopt},
                                  attrs);
}

Value<Figure> box(const std::string& uid, QRectF rect, QColor colour) {
  PolygonBasedBoxFigureAttributes attrs;
  attrs.stroke = StrokeAttributes{colour, 2};
  return makeValue<BoxFigure>(uid, PolygonBasedBoxFigureData{{}, rect}, attrs);
}

Value<Figure> mask(QSize imageSize, QRect area, QColor colour, bool locked) {
  auto bits = std::make_shared<ostrel_common::SegmentationMask2D>(
      ostrel_common::SegmentationMask2D::empty(imageSize.width(), imageSize.height()));
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const double dx = (x - area.center().x()) / (area.width() / 2.0);
      const double dy = (y - area.center().y()) / (area.height() / 2.0);
      if (dx * dx + dy * dy <= 1) bits->setPixel(x, y, true);
    }
  }
  V2ImageSegmentationFigureAttributes attrs;
  attrs.maskColor = colour;
  attrs.maskOpacity = 0.45;
  attrs.strokeOpacity = 0.9;
  attrs.isLocked = locked;
  return makeValue<V2ImageSegmentationFigure>("mask", V2ImageSegmentationFigureData{bits}, attrs);
}

// Every kind of figure and handle on one board.
EditorCanvasContent sampleContent(QSize imageSize) {
  const double w = imageSize.width();
  const double h = imageSize.height();
  EditorCanvasContent content;
  content.nonEditableFigures = FigureList({mask(imageSize, QRect(w * 0.66, h * 0.15, w * 0.2, h * 0.3), QColor(0x2e, 0x7d, 0xd1), true)});
  content.figures = FigureList({
      polygon("building", {{w * 0.05, h * 0.2}, {w * 0.3, h * 0.2}, {w * 0.3, h * 0.62}, {w * 0.05, h * 0.62}}, QColor(0xe6, 0x7e, 0x22)),
      polygon("lane", {{w * 0.02, h * 0.9}, {w * 0.3, h * 0.86}, {w * 0.6, h * 0.88}, {w * 0.95, h * 0.84}}, QColor(0xf1, 0xc4, 0x0f), false),
      box("car", QRectF(w * 0.36, h * 0.6, w * 0.2, h * 0.12), QColor(0x27, 0xae, 0x60)),
  });
  const std::vector<Offset> edited{{w * 0.62, h * 0.1}, {w * 0.92, h * 0.1}, {w * 0.92, h * 0.62}, {w * 0.62, h * 0.62}};
  content.selectedFigure = polygon("edited", edited, QColor(0x9b, 0x59, 0xb6));
  const std::vector<Value<HandleAction>> actions{makeValue<MoveHandleAction>(), makeValue<DeleteHandleAction>(),
                                                 makeValue<DeleteBranchHandleAction>(QPointF())};
  for (std::size_t i = 0; i < edited.size(); ++i) {
    const QPointF at(edited[i].x, edited[i].y);
    content.handles.push_back(makeValue<DefaultHandle>("v" + std::to_string(i), i == 3, at, i == 3 ? actions : std::vector<Value<HandleAction>>{}));
    const auto& next = edited[(i + 1) % edited.size()];
    content.handles.push_back(makeValue<SplitSideHandle>(
        SplitSideHandleFields{at, static_cast<int>(i), QPointF(next.x, next.y), static_cast<int>((i + 1) % edited.size())}));
  }
  const QRectF car(w * 0.36, h * 0.6, w * 0.2, h * 0.12);
  content.handles.push_back(makeValue<BoxCornerHandle>("c1", false, BoxCornerHandleFields{BoxCorner::topLeft, car.topLeft(), false}));
  content.handles.push_back(makeValue<BoxCornerHandle>("c2", false, BoxCornerHandleFields{BoxCorner::bottomRight, car.bottomRight(), false}));
  content.handles.push_back(makeValue<BoxEdgeHandle>("e1", false, BoxEdgeHandleFields{BoxEdge::top, car, false}));
  content.handles.push_back(makeValue<BoxEdgeHandle>("e2", false, BoxEdgeHandleFields{BoxEdge::right, car, false}));
  content.handles.push_back(makeValue<Polyline2dEdgeSelectionHandle>(
      "s1", true, Polyline2dEdgeSelectionHandleFields{QPointF(w * 0.02, h * 0.9), QPointF(w * 0.3, h * 0.86), std::nullopt, true}));
  content.handles.push_back(makeValue<Polyline2dEdgeSelectionHandle>(
      "s2", false, Polyline2dEdgeSelectionHandleFields{QPointF(w * 0.3, h * 0.86), QPointF(w * 0.6, h * 0.88), std::nullopt, true}));
  content.handles.push_back(makeValue<Polyline2dVertexSelectionHandle>(
      "vs", false, Polyline2dVertexSelectionHandleFields{QPointF(w * 0.6, h * 0.88), true}));
  content.handles.push_back(makeValue<Polyline2dCurveHandle>(
      "cv", false, Polyline2dCurveHandleFields{QPointF(w * 0.6, h * 0.88), QPointF(w * 0.95, h * 0.84), CurveSide::cp1, QPointF(w * 0.7, h * 0.95)}));
  content.handles.push_back(makeValue<SegmentationPointHandle>("p1", false, SegmentationPointHandleFields{QPointF(w * 0.72, h * 0.3)}));
  content.handles.push_back(makeValue<SegmentationPointHandle>(
      "p2", false, SegmentationPointHandleFields{QPointF(w * 0.8, h * 0.35), SegmentationPointType::exclude}));
  content.handles.push_back(makeValue<SegmentationRectCornerHandle>("r1", true, SegmentationRectCornerHandleFields{BoxCorner::topLeft, QPointF(w * 0.66, h * 0.15)}));
  content.handles.push_back(makeValue<MovableHandle>("m", false, MovableHandleFields{QPointF(w * 0.18, h * 0.3)}));
  content.handles.push_back(makeValue<AimingScreenSpaceHandle>("aim", false, Alignment{-0.3, -0.2}));
  content.helperFigures = {makeValue<BrushPreviewFigure>("brush", BrushPreviewFigureData{QPointF(w * 0.45, h * 0.4), 24, false}, NoFigureAttributes{})};
  return content;
}

// A board sized like a canvas with the sample figures and handles.
QWidget* boardShot() {
  const QSize imageSize(960, 600);
  auto* host = new QWidget;
  host->resize(900, 600);
  auto layout = new QHBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  const auto image = sampleImage(imageSize);
  auto colors = std::make_shared<ostrel_common::ImageColorTransformationCubit>();
  board::BoardComponents base{std::make_shared<board::GridComponent>(board::GridComponent::standard(host)),
                              std::make_shared<board::TransformablePreLoadedImageComponent>(image, colors)};
  const auto components = EditorToBoardComponentsMapping::setComponents(
      base, sampleContent(imageSize), CoordinatesProcessorFactory::get(EditorConfig{}, QSizeF(imageSize)),
      buildCommonAnnotationEditorTheme(ostrel_ui_kit::OstrelTokenTheme::of(host).brandPalette.primary), DefaultHandleActionToPresentationMapper());
  board::Board::Config config;
  config.components = components;
  config.initialViewPort = board::WrapInitialComponentsViewport{1.15};
  layout->addWidget(new board::Board(config));
  return host;
}

// The editor as a host shows it: a small toolbar of its action buttons over the canvas; with the
// box tool, the car's box being edited; with the polygon tool, the building's outline.
QWidget* editorShot(bool withBoxTool, bool withPolygonTool = false) {
  ImageAnnotationEditor::Config config;
  config.inputMedia = {"https://images.example/street.png"};
  const QImage image = sampleImage(QSize(1280, 800));
  config.fetcher = [image](QString) -> QCoro::Task<QImage> { co_return image; };
  config.nonEditableFigures = {polygon("building", {{64, 160}, {384, 160}, {384, 496}, {64, 496}}, QColor(0xe6, 0x7e, 0x22))};
  config.figures = {box("car", QRectF(460, 480, 256, 96), QColor(0x27, 0xae, 0x60))};
  if (withBoxTool) {
    PolygonBasedBoxFigureAttributes attrs;
    attrs.stroke = StrokeAttributes{QColor(0x27, 0xae, 0x60), 2};
    config.figureTools = {{typeid(BoxFigure), std::make_shared<BoxToolCubit>(BoxEditorConfig::create(true), attrs)}};
    config.figureToEditFirst = config.figures.front();
  }
  if (withPolygonTool) {
    config.figures = {config.nonEditableFigures.front(), config.figures.front()};
    config.nonEditableFigures = {};
    PolygonFigureAttributes attrs;
    attrs.stroke = StrokeAttributes{QColor(0xe6, 0x7e, 0x22), 2};
    PolygonEditorConfig polygonConfig;
    polygonConfig.overlapsAllowed = true;
    config.figureTools = {{typeid(PolygonFigure), std::make_shared<PolygonToolCubit>(attrs, polygonConfig)}};
    config.figureToEditFirst = config.figures.front();
  }
  config.interfaceBuilder = [](const std::vector<EditorActionConfig>& actions) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    for (const auto& action : actions) {
      const auto element = action.builder(action.cubit->state());
      const auto* presentation = dynamic_cast<const IconButtonPresentation*>(&*element->presentation());
      if (!presentation) continue;
      ostrel_ui_kit::UIKitIconButton::Config button;
      button.icon = ostrel_ui_kit::UIKitIcon::fromCodePoint(presentation->fields().icon, ostrel_ui_kit::UIKitIconFamily::light);
      button.color = ostrel_ui_kit::UIKitColor::getTextColor(bar);
      button.size = 20;
      button.onPressed = [] {};
      row->addWidget(new ostrel_ui_kit::UIKitIconButton(button));
    }
    bar->setAutoFillBackground(true);
    return bar;
  };
  // The application's current theme.
  config.theme = buildCommonAnnotationEditorTheme(ostrel_ui_kit::OstrelTokenTheme::of(nullptr).brandPalette.primary);
  auto* editor = new ImageAnnotationEditor(config);
  editor->resize(900, 600);
  return editor;
}

QWidget* controlsShot() {
  auto* card = new QWidget;
  card->setAutoFillBackground(true);
  QPalette palette = card->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(ostrel_ui_kit::UIKitColor::getBackground1(card)));
  card->setPalette(palette);
  auto* layout = new QHBoxLayout(card);
  layout->setContentsMargins(16, 16, 16, 8);
  ImageBrightnessAndContrastControls::Config config;
  config.cubit = std::make_shared<ostrel_common::ImageColorTransformationCubit>();
  config.cubit->applyPreset(ostrel_common::ImageColorPreset::nightScene);
  layout->addWidget(new ImageBrightnessAndContrastControls(config));
  card->resize(460, 380);
  return card;
}

QWidget* mediaCanvasShot() {
  auto image = std::make_shared<QImage>(sampleImage(QSize(1000, 500)));
  board::ZoomableMediaCanvas::Config config;
  config.mediaSize = QSizeF(image->size());
  config.child = [image](QPainter& p, QSizeF) { p.drawImage(QPointF(0, 0), *image); };
  config.contentKey = image.get();
  config.initialViewport = board::MediaCanvasViewport::fit();
  auto* canvas = new board::ZoomableMediaCanvas(config);
  canvas->resize(640, 480);
  return canvas;
}

// Lets queued work (board events, image loads, layouts) settle before a picture is taken.
void settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
  varnook::tools::preferOffscreen();
  QApplication app(argc, argv);
  const auto folder = varnook::tools::prepareShots(argc, argv);
  if (!folder) return 2;
  const std::vector<std::pair<const char*, std::function<QWidget*()>>> shots = {
      {"board-figures-and-handles", boardShot},
      {"image-annotation-editor", [] { return editorShot(false); }},
      {"image-annotation-editor-box-tool", [] { return editorShot(true); }},
      {"image-annotation-editor-polygon-tool", [] { return editorShot(false, true); }},
      {"image-color-controls", controlsShot},
      {"zoomable-media-canvas", mediaCanvasShot},
  };
  int written = 0;
  for (bool dark : {true, false}) {
    ostrel_ui_kit::applyOstrelAppTheme(dark);
    for (const auto& [name, make] : shots) {
      std::unique_ptr<QWidget> page(make());
      page->show();
      settle(60);
      varnook::tools::saveShot(page->grab().toImage(), *folder, name, dark, written);
    }
  }
  return varnook::tools::finishShots(written, *folder);
}
