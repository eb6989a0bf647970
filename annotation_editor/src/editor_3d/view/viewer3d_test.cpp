#include "annotation_editor/src/editor_3d/view/viewer3d.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/editor_3d/user_settings/viewer3d_user_settings_cubit.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "annotation_editor/src/editor_3d/utils/cursor_ray_change_notifier.h"
#include "annotation_editor/src/editor_3d/view/counting_canvas_frames.h"
#include "annotation_editor/src/editor_3d/view/draw_above_reusable_3d_canvas_view.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_view.h"
#include "platform/preferences/preference_store.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {
namespace {

// Records its binding; its one object is a marker the test finds in the scene.
class RecordingManager : public ThreeMeshManager {
 public:
  RecordingManager(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  Object3DList createInitialScene(const VisualizationSettings&) override {
    log_.push_back(name_);
    auto object = std::make_shared<platform::scene3d::Object3D>();
    object->name = name_;
    return {object};
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class RecordingNavigation final : public RecordingManager, public NavigationRaycasting {
 public:
  using RecordingManager::RecordingManager;
  std::optional<platform::scene3d::Vec3> raycast(EditorRaycaster&, const QPointF&) override { return std::nullopt; }
};

class Viewer3dTest : public ::testing::Test {
 protected:
  void SetUp() override {
    controller_ = std::make_unique<Viewer3dControllerCubit>(
        std::vector<VisualizationModePtr>{LidarIntensityVisualizationMode::fallback()},
        std::make_shared<CameraFocusPointFinder>(), Eigen::Vector3d(1, 2, 3), repository_,
        LidarIntensityVisualizationMode::fallback(), Viewer3dControllerOptions{.timers = &counting_.timers});
    window_.setGeometry(0, 0, 600, 400);
    content_ = new QWidget;
    canvas_ = new Reusable3dCanvasView(content_, MissingContentWatermarkIdentityPolicy::notEnforced, &window_);
    canvas_->setGeometry(0, 0, 600, 400);
  }
  void TearDown() override {
    delete viewer_;
    controller_->close();
  }

  Viewer3d* makeViewer(Viewer3dConfig config = {}) {
    config.controller = controller_.get();
    config.cameraControlTypeCubit = &controlType_;
    config.timers = &counting_.timers;
    config.nowMs = [this] { return nowMs_; };
    config.cursorRay = &cursorRay_;
    config.onSceneInitialized = [this](CamerasManager&, EditorRaycaster&) { ++sceneInitializations_; };
    viewer_ = new Viewer3d(std::move(config), content_);
    viewer_->setGeometry(0, 0, 600, 400);
    window_.show();
    QCoreApplication::processEvents();
    return viewer_;
  }
  void makeCanvasReady() {
    auto& notifier = canvas_->notifier();
    auto ready = counting_.makeReady(notifier.value()->sharedClients(), 600, 400);
    ready->bindNotifier(&notifier);
    notifier.set(ready);
  }

  CountingCanvasFrames counting_;
  platform::MemoryPreferenceStore prefs_;
  Viewer3dSettingsRepository repository_{prefs_};
  CameraControlTypeCubit controlType_{repository_, CameraControlType::mouseAndKeyboard};
  std::unique_ptr<Viewer3dControllerCubit> controller_;
  CursorRayChangeNotifier cursorRay_;
  QWidget window_;
  QWidget* content_ = nullptr;
  Reusable3dCanvasView* canvas_ = nullptr;
  Viewer3d* viewer_ = nullptr;
  std::int64_t nowMs_ = 1'000'000;
  int sceneInitializations_ = 0;
};

TEST_F(Viewer3dTest, TheSceneIsBuiltOnceWhenTheCanvasFirstBecomesReady) {
  std::vector<std::string> bound;
  RecordingManager points(bound, "points"), cuboids(bound, "cuboids");
  RecordingNavigation navigation(bound, "navigation");
  auto* viewer = makeViewer({.meshManagers = {&points, &cuboids}, .navigationRaycasting = &navigation});
  EXPECT_EQ(canvas_->notifier().value()->clients().size(), 4u) << "primary and three side views";
  EXPECT_FALSE(viewer->sceneInitialized()) << "the canvas is still initialising";

  makeCanvasReady();
  EXPECT_TRUE(viewer->sceneInitialized());
  EXPECT_EQ(bound, (std::vector<std::string>{"points", "cuboids", "navigation"}));
  std::vector<std::string> inScene;
  for (const auto& child : viewer->scene()->children()) inScene.push_back(child->name);
  EXPECT_EQ(inScene, bound);
  EXPECT_EQ(sceneInitializations_, 1);
  EXPECT_EQ(controller_->camerasManager(), &viewer->getCamerasManager());
  EXPECT_TRUE(viewer->getCamerasManager().perspectiveCamera().position.isApprox(platform::scene3d::vec3(1, 2, 3)));

  makeCanvasReady();  // a new ready state: the same scene is drawn again
  EXPECT_EQ(bound.size(), 3u);
  EXPECT_EQ(sceneInitializations_, 1);
}

TEST_F(Viewer3dTest, TickerFramesAreThrottledButImmediateFramesAreNot) {
  auto* viewer = makeViewer();
  makeCanvasReady();
  const auto first = viewer->renderedFrameInfo().timeMs;
  nowMs_ += 20;
  viewer->render();
  EXPECT_EQ(viewer->renderedFrameInfo().timeMs, first) << "20 ms after the last frame";
  nowMs_ += 13;
  viewer->render();
  EXPECT_EQ(viewer->renderedFrameInfo().timeMs, first + 33);
  nowMs_ += 5;
  viewer->render(true);
  EXPECT_EQ(viewer->renderedFrameInfo().timeMs, first + 38);
}

TEST_F(Viewer3dTest, TheCursorRayRestsForAWhileAfterTheCameraMoved) {
  makeViewer();
  makeCanvasReady();
  const QPointF inside = viewer_->mapToGlobal(QPointF(100, 100));
  nowMs_ += 250;  // placing the camera at start counts as a move
  viewer_->updateCursorRayWithPosition(inside);
  ASSERT_EQ(cursorRay_.raySource(), std::string("Viewer3d"));

  controller_->moveCamera(1);
  EXPECT_FALSE(cursorRay_.raySource()) << "a camera move clears the ray";
  nowMs_ += 150;
  viewer_->updateCursorRayWithPosition(inside);
  EXPECT_FALSE(cursorRay_.raySource());
  nowMs_ += 100;
  viewer_->updateCursorRayWithPosition(inside);
  EXPECT_TRUE(cursorRay_.raySource());

  cursorRay_.removeRay();
  viewer_->updateCursorRayWithPosition(viewer_->mapToGlobal(QPointF(-50, -50)));
  EXPECT_FALSE(cursorRay_.raySource()) << "no camera under the pointer";
  viewer_->updateCursorRayWithPosition(inside);
  viewer_->updateCursorRayWithExit();
  EXPECT_FALSE(cursorRay_.raySource());
}

TEST_F(Viewer3dTest, OverlaysFollowTheSideViewsAndTheControlType) {
  makeViewer();
  makeCanvasReady();
  const auto drawAboveLabels = [this] {
    std::vector<std::string> labels;
    for (auto* child : viewer_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      auto* view = dynamic_cast<DrawAboveReusable3dCanvasView*>(child);
      if (view && !view->isHidden()) labels.push_back(view->debugLabel());
    }
    return labels;
  };
  EXPECT_TRUE(drawAboveLabels().empty());
  ostrel_common::PointCloudCuboid::Fields fields;
  fields.dx = 4;
  fields.dy = 2;
  fields.dz = 1.5;
  const ostrel_common::PointCloudCuboid cuboid(fields);
  viewer_->getCamerasManager().showCuboidSideViews(&cuboid, true);
  EXPECT_EQ(drawAboveLabels(), (std::vector<std::string>{"DrawAboveReusable: Side views layout overlay"}));
  viewer_->getCamerasManager().showCuboidSideViews(nullptr, false);

  controlType_.changeControlType(CameraControlType::joystick);
  EXPECT_EQ(drawAboveLabels(), (std::vector<std::string>{"DrawAboveReusable: Camera rotation joystick",
                                                         "DrawAboveReusable: Camera movement joystick"}));
  controlType_.changeControlType(CameraControlType::mouseAndKeyboard);
  EXPECT_TRUE(drawAboveLabels().empty());
}

TEST_F(Viewer3dTest, AnEditorsToolGetsTheTapsOverTheView) {
  ToolStateOptions options;
  options.listensToScreenTap = true;
  auto tool = std::make_shared<testing::TestFigureTool>(options);
  EditorCubit editor(testing::emptyEditorState({typeid(testing::TestFigure)}, {testing::figure("a")}),
                     std::vector<std::shared_ptr<EditorActionCubit>>{}, FigureTools{{typeid(testing::TestFigure), tool}},
                     std::vector<std::shared_ptr<NonFigureToolCubit>>{});
  editor.onFigureActivated(testing::figure("a"));
  tool->log.clear();
  makeViewer({.editor = &editor});
  makeCanvasReady();
  QWidget* area = viewer_->inputArea();
  for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(50, 50), area->mapToGlobal(QPointF(50, 50)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
  }
  QCoreApplication::processEvents();
  EXPECT_NE(std::find(tool->log.begin(), tool->log.end(), "tap"), tool->log.end());
  delete viewer_;
  viewer_ = nullptr;
  editor.close();
}

}  // namespace
}  // namespace annotation_editor
