// Renders the controls around an editor canvas in both themes as PNGs: an idle editor with its
// creation buttons, history column, side panel and skip button; the mask tool's actions with a
// status note; the mask tool painting on an image; tool notes; the activity veil; the grouped
// option list; the confirmation dialog and the other-annotations popup.
//   annotation_editor_shots <output folder>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <cstdio>
#include <memory>

#include "annotation_editor/src/editor/view/image_annotation_editor.h"
#include "annotation_editor/src/editor/view/non_canvas_view/editor_view_scope.h"
#include "annotation_editor/src/editor/view/non_canvas_view/grouped_options_selection_widget.h"
#include "annotation_editor/src/editor/view/non_canvas_view/non_canvas_elements_view.h"
#include "annotation_editor/src/editor_actions/simple_callback_editor_action_cubit.h"
#include "annotation_editor/src/editor_actions/submit_editor_action_cubit.h"
#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_view.h"
#include "annotation_editor/src/editor_3d/view/viewer3d.h"
#include "annotation_editor/src/editor_3d/widgets/visualization_mode_selection_modal.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"
#include "platform/preferences/preference_store.h"
#include "platform/scene3d/objects.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "annotation_editor/src/tools/v2_image_segmentation/bloc/v2_image_segmentation_tool_cubit.h"
#include "annotation_editor/src/tools/v2_image_segmentation/v2_image_segmentation_tool_actions.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace {

using namespace annotation_editor;
using namespace annotation_editor::testing;

// Stands in for the image or point cloud under the controls.
class Canvas : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCanvasColor(this)));
  }
};

// The pop-up editors keep submit in the history column.
class PopupLocations : public NonCanvasElementsLocationResolverApp {
 public:
  EditorLocationApp getEditorActionLocation(const Value<EditorActionCubitState>& s) const override {
    return s->id() == SubmitEditorActionState::kId ? EditorLocationApp::undoRedo
                                                   : NonCanvasElementsLocationResolverApp::getEditorActionLocation(s);
  }
};

EditorActionConfig textConfig(std::shared_ptr<EditorActionCubit> action, std::string text) {
  return {std::move(action), [text](const Value<EditorActionCubitState>& s) -> Value<EditorLayoutElement> {
            return makeValue<EditorActionEditorLayoutElement>(
                makeValue<TextButtonPresentation>(text, std::nullopt, std::nullopt, true, true), s->id());
          }};
}

EditorActionConfig iconConfig(std::shared_ptr<EditorActionCubit> action, char32_t glyph, std::string tooltip) {
  return {std::move(action), [glyph, tooltip](const Value<EditorActionCubitState>& s) -> Value<EditorLayoutElement> {
            return makeValue<EditorActionEditorLayoutElement>(
                makeValue<IconButtonPresentation>(
                    IconButtonFields{.icon = glyph, .tooltipInfo = EditorLayoutElementTooltipInfo{tooltip, false}}),
                s->id());
          }};
}

// One editor on a canvas with the elements view over it.
struct EditorShot {
  EditorShot() {
    submit = std::make_shared<SubmitEditorActionCubit>(showSubmitWheneverToolCanBeDeactivated);
    skip = std::make_shared<SimpleCallbackEditorActionCubit>(nullptr, "SkipWorkEditorActionCubit");
    isolate = std::make_shared<IsolateSelectionEditorActionCubit>([](const EditorCubitState&) { return true; });
    std::vector<std::shared_ptr<EditorActionCubit>> actions{submit, skip, isolate};
    auto state = emptyEditorState({typeid(TestFigure), typeid(OtherFigure)}, {figure("a"), makeValue<OtherFigure>("o")});
    for (const auto& a : actions) state.editorActionStates.push_back(a->state());
    editor = std::make_unique<EditorCubit>(state, actions,
                                           FigureTools{{typeid(TestFigure), tool}, {typeid(OtherFigure), other}},
                                           std::vector<std::shared_ptr<NonFigureToolCubit>>{});
    canvas.resize(1000, 640);
    NonCanvasElementsViewOptions options;
    options.locationResolver = std::make_shared<PopupLocations>();
    view = new NonCanvasElementsViewApp(
        *editor, buildCommonAnnotationEditorTheme(),
        {CommonSubmitButtonConfig::buildSubmitButtonConfig(submit), textConfig(skip, "Skip"),
         iconConfig(isolate, 0xF06E, "Isolate selection")},
        true, true, {}, {{typeid(TestFigure), {"Add polygon", {}, std::nullopt}}, {typeid(OtherFigure), {"Add box", {}, std::nullopt}}},
        options, &canvas);
    view->setGeometry(canvas.rect());
  }
  ~EditorShot() {
    delete view;
    editor->close();
    for (auto& a : std::vector<std::shared_ptr<EditorActionCubit>>{submit, skip, isolate}) a->close();
  }
  void edit(std::vector<Value<ToolAction>> actions, ToolStateOptions options = {}) {
    if (!editor->state().activeFigureToolState) editor->onFigureActivated(editor->state().figures[0]);
    tool->emit(testState(tool->figureState().figure(), std::move(actions), {}, std::move(options)));
  }

  std::shared_ptr<TestFigureTool> tool = std::make_shared<TestFigureTool>();
  std::shared_ptr<TestFigureTool> other = std::make_shared<TestFigureTool>();
  std::shared_ptr<SubmitEditorActionCubit> submit;
  std::shared_ptr<SimpleCallbackEditorActionCubit> skip;
  std::shared_ptr<IsolateSelectionEditorActionCubit> isolate;
  std::unique_ptr<EditorCubit> editor;
  Canvas canvas;
  NonCanvasElementsViewApp* view = nullptr;
};

std::vector<Value<ToolAction>> maskActions() {
  const std::vector<ostrel_common::AnnotationObject> objects = {ostrel_common::AnnotationObject::fromNames("Car", "Cars"),
                                                                ostrel_common::AnnotationObject::fromNames("Bus", "Buses")};
  return {makeValue<ToolActionRemoveFigure>(),
          makeValue<BrushModeAction>(BrushModeFields{true, MaskBrushMode::brush, true}),
          makeValue<PolygonModeAction>(BrushModeFields{true, MaskBrushMode::brush, true}),
          makeValue<LassoModeAction>(BrushModeFields{true, MaskBrushMode::brush, true}),
          makeValue<BrushSizeAction>(20),
          makeValue<SelectObjectAction>(objects[0], objects),
          makeValue<ToggleMaskOverrideAction>(MaskOverrideFields{true, true}),
          makeValue<StartMaskMergeAction>(Availability{false}),
          makeValue<SeparateMaskIslandsAction>(Availability{true}),
          makeValue<ToolActionDone>(true)};
}

// A car park seen from above, for the mask tool to paint on.
QImage carParkImage(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(0x4a, 0x4d, 0x52));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = size.width();
  const double h = size.height();
  p.setPen(QPen(QColor(0xf2, 0xf2, 0xf2), 5));
  for (double x = w * 0.1; x < w; x += w * 0.2) p.drawLine(QPointF(x, h * 0.45), QPointF(x, h * 0.95));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x9a, 0xa7, 0xb4));
  p.drawRect(QRectF(w * 0.62, h * 0.1, w * 0.3, h * 0.52));
  p.setBrush(QColor(0xb2, 0x32, 0x2e));
  p.drawRoundedRect(QRectF(w * 0.3, h * 0.55, w * 0.24, h * 0.16), 18, 18);
  p.setBrush(QColor(0x2b, 0x6c, 0x3f));
  p.drawEllipse(QPointF(w * 0.15, h * 0.22), h * 0.12, h * 0.12);
  return image;
}

void settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The image editor with the mask tool: a committed, locked building mask and a car being painted
// over it in override mode, the brush outline at the cursor.
QWidget* maskPaintingShot() {
  const QSize imageSize(960, 600);
  const ostrel_common::AnnotationObject car{"Car", "Cars", 0xFFE0457B, false, std::nullopt};
  const ostrel_common::AnnotationObject building{"Building", "Buildings", 0xFF2E7DD1, false, std::nullopt};
  auto buildingMask = std::make_shared<ostrel_common::SegmentationMask2D>(
      ostrel_common::SegmentationMask2D::empty(imageSize.width(), imageSize.height()));
  for (int y = 60; y < 372; ++y)
    for (int x = 595; x < 883; ++x) buildingMask->setPixel(x, y, true);
  V2ImageSegmentationFigureAttributes attributes;
  attributes.maskColor = QColor::fromRgba(building.color);
  attributes.isLocked = true;
  auto tool = std::make_shared<V2ImageSegmentationToolCubit>(V2ImageSegmentationToolCubit::Args{
      {car, building}, {}, nullptr, imageSize, {}, {}, nullptr});
  ImageAnnotationEditor::Config config;
  config.inputMedia = {"https://images.example/street.png"};
  const QImage image = carParkImage(imageSize);
  config.fetcher = [image](QString) -> QCoro::Task<QImage> { co_return image; };
  config.figures = {makeValue<V2ImageSegmentationFigure>(
      "building", V2ImageSegmentationFigureData::of(buildingMask, imageSize, building), attributes)};
  config.figureTools = {{typeid(V2ImageSegmentationFigure), tool}};
  config.theme = buildCommonAnnotationEditorTheme(ostrel_ui_kit::OstrelTokenTheme::of(nullptr).brandPalette.primary);
  auto* view = new ImageAnnotationEditor(config);
  view->resize(900, 600);
  view->show();
  settle(400);
  auto* editor = view->editor();
  if (!editor) return view;
  editor->onFigureCreateRequested(typeid(V2ImageSegmentationFigure));
  tool->setMaskOverrideMode(MaskOverrideMode::override);
  const auto toGlobal = [view](QPointF p) {
    const auto t = view->boardTransformation();
    const auto local = t.toScreenVector({p.x(), p.y(), 0, 1});
    return t.widgetAndWindowSize().widgetRect.topLeft() + QPointF(local.x, local.y);
  };
  tool->onToolActionOptionSelected(makeValue<BrushSizeAction>(10), std::any(40));
  // Three passes across the car body, the last one reaching into the locked building.
  for (double y : {355.0, 385.0, 415.0}) {
    editor->onPanStart(toGlobal({300, y}), {});
    for (double x = 310; x <= (y == 355.0 ? 640 : 510); x += 10) editor->onPanUpdate(toGlobal({x, y}), {});
    editor->onPanEnd();
  }
  editor->onHoverPointerMove(toGlobal({560, 470}), {});
  settle(200);
  return view;
}

bool save(QWidget* w, const QString& path) {
  w->show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  return w->grab().toImage().save(path);
}

// A generated lidar sweep: rings on the ground, coloured by distance, and two parked cars.
class GeneratedPointCloud final : public ThreeMeshManager {
 public:
  Object3DList createInitialScene(const VisualizationSettings&) override {
    std::vector<float> positions, colors;
    const auto add = [&](double x, double y, double z) {
      positions.insert(positions.end(), {float(x), float(y), float(z)});
      const double t = std::min(1.0, std::hypot(x, y) / 40);
      colors.insert(colors.end(), {float(0.2 + 0.8 * t), float(0.9 - 0.5 * t), float(1.0 - 0.8 * t)});
    };
    for (int ring = 1; ring <= 32; ++ring) {
      const double r = ring * 1.25;
      for (int i = 0; i < 720; ++i) {
        const double a = i * M_PI / 360;
        add(r * std::cos(a), r * std::sin(a), 0.02 * std::sin(a * 7 + ring));
      }
    }
    for (const auto& [cx, cy] : std::vector<std::pair<double, double>>{{8, 3}, {14, -4}}) {
      for (int i = 0; i <= 40; ++i)
        for (int k = 0; k <= 15; ++k) {
          add(cx - 2 + i * 0.1, cy - 1, k * 0.1);
          add(cx - 2, cy - 1 + std::min(i, 20) * 0.1, k * 0.1);
        }
    }
    auto geometry = std::make_shared<platform::scene3d::BufferGeometry>();
    geometry->setAttribute("position", std::make_shared<platform::scene3d::BufferAttribute>(positions, 3));
    geometry->setAttribute("color", std::make_shared<platform::scene3d::BufferAttribute>(colors, 3));
    auto material = std::make_shared<platform::scene3d::PointsMaterial>();
    material->size = 2;
    material->sizeAttenuation = false;
    material->vertexColors = true;
    return {std::make_shared<platform::scene3d::Points>(geometry, material)};
  }
};

// The 3D viewer inside its canvas, looking at the generated sweep with the side views of one car.
struct Viewer3dShot {
  Viewer3dShot() {
    const Eigen::Vector3d eye(-18, -14, 12);
    Viewer3dControllerOptions options;
    options.initialCameraRotation = Viewer3dControllerCubit::lookAt(eye, Eigen::Vector3d(8, 0, 0));
    controller = std::make_unique<Viewer3dControllerCubit>(
        std::vector<VisualizationModePtr>{LidarIntensityVisualizationMode::fallback(),
                                          std::make_shared<RecordedRgbVisualizationMode>()},
        std::make_shared<CameraFocusPointFinder>(), eye, repository, LidarIntensityVisualizationMode::fallback(),
        options);
    Reusable3dCanvasView::offscreenRenderingEnabled() = true;
    auto* content = new QWidget;
    canvas = std::make_unique<Reusable3dCanvasView>(content, MissingContentWatermarkIdentityPolicy::notEnforced);
    canvas->resize(960, 560);
    viewer = new Viewer3d({.meshManagers = {&points}, .controller = controller.get(), .settingsRepository = &repository},
                          content);
    viewer->setGeometry(0, 0, 960, 560);
  }
  ~Viewer3dShot() {
    canvas.reset();
    controller->close();
  }
  bool save(const QString& path) {
    canvas->show();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    ostrel_common::PointCloudCuboid::Fields car;
    car.frameBasedPx = 8;
    car.frameBasedPy = 3;
    car.frameBasedPz = 0.75;
    car.dx = 4;
    car.dy = 2;
    car.dz = 1.5;
    const ostrel_common::PointCloudCuboid cuboid(car);
    viewer->getCamerasManager().showCuboidSideViews(&cuboid, true);
    viewer->render(true);
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    return canvas->grab().toImage().save(path);
  }

  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repository{prefs};
  GeneratedPointCloud points;
  std::unique_ptr<Viewer3dControllerCubit> controller;
  std::unique_ptr<Reusable3dCanvasView> canvas;
  Viewer3d* viewer = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(out)) return 1;
  ostrel_ui_kit::loadOstrelFonts();
  ostrel_ui_kit::OsMotion::instance().setReduced(true);
  int written = 0;
  for (bool dark : {true, false}) {
    ostrel_ui_kit::applyOstrelAppTheme(dark);
    const QString theme = dark ? "dark" : "light";
    {
      EditorShot shot;
      written += save(&shot.canvas, out + "/editor_idle-" + theme + ".png");
    }
    {
      Viewer3dShot shot;
      written += shot.save(out + "/viewer3d-" + theme + ".png");
      VisualizationModeSelectionModal::showAsModalBottomSheet(shot.canvas.get(), *shot.controller);
      written += shot.save(out + "/viewer3d_colouring_popup-" + theme + ".png");
    }
    {
      EditorShot shot;
      ToolStateOptions notes;
      notes.extraInfoList = {makeValue<StatusExtraInfo>(
          "Placing points", "3 of 4", std::optional<std::string>("Hold Shift to snap"),
          std::vector<StatusExtraInfoAction>{{"Undo", makeValue<ToolActionGoBack>()}})};
      shot.edit(maskActions(), notes);
      written += save(&shot.canvas, out + "/editor_mask_tool-" + theme + ".png");
    }
    for (const auto& [name, info] : std::vector<std::pair<QString, Value<ExtraInfo>>>{
             {"error", makeValue<ExtraInfoCannotResolveOverlaps>()},
             {"user_note", makeValue<MessageExtraInfo>("Click inside the image to add a point")}}) {
      EditorShot shot;
      ToolStateOptions notes;
      notes.extraInfoList = {info};
      shot.edit({makeValue<ToolActionRemoveFigure>(), makeValue<ToolActionDone>(false)}, notes);
      written += save(&shot.canvas, out + "/editor_note_" + name + "-" + theme + ".png");
    }
    {
      std::unique_ptr<QWidget> painting(maskPaintingShot());
      written += save(painting.get(), out + "/editor_mask_painting-" + theme + ".png");
    }
    {
      EditorShot shot;
      ToolStateOptions busy;
      busy.activityIndicator = ActivityIndicatorConfig{"Saving annotations"};
      shot.edit({}, busy);
      written += save(&shot.canvas, out + "/editor_activity-" + theme + ".png");
    }
    {
      EditorShot shot;
      shot.editor->setNonSelectedFigureTypesVisible({typeid(OtherFigure)}, false);
      save(&shot.canvas, out + "/unused.png");
      auto* popup = shot.view->openOtherAnnotationsPopup();
      popup->adjustSize();
      written += save(popup, out + "/other_annotations_popup-" + theme + ".png");
      popup->close();
    }
    {
      GroupedOptionsSelectionWidget list("Select preset", {{"Vehicles", {"Car", "Bus", "Truck"}}, {"People", {"Pedestrian", "Cyclist"}}},
                                         std::string("Bus"), [](const std::string& o) { return o; }, nullptr);
      list.setFixedSize(360, 420);
      written += save(&list, out + "/grouped_options-" + theme + ".png");
    }
    {
      Canvas host;
      host.resize(700, 500);
      provideEditor(&host, nullptr);
      host.show();
      ItemWithConfirmationPresentation confirmation(
          makeValue<IconButtonPresentation>(IconButtonFields{.icon = 0xF00D}), "Cancel Segmentation",
          "Are you sure you want to cancel the ongoing segmentation?", std::nullopt);
      EditorConfirmationModal::showAsPopup(&host, [] {}, confirmation);
      written += save(&host, out + "/confirmation_dialog-" + theme + ".png");
    }
  }
  QFile::remove(out + "/unused.png");
  std::printf("wrote %d pictures to %s\n", written, qPrintable(out));
  return written > 0 ? 0 : 1;
}
