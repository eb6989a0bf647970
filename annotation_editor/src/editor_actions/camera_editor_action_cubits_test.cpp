#include "annotation_editor/src/editor_actions/camera_editor_action_cubits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <numbers>

#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using ostrel_common::PointCloudCuboid;

// The viewer's state holder with the two colouring modes it needs.
struct Viewer {
  Viewer() : timers(clock), repository(prefs) {
    std::vector<VisualizationModePtr> colouring{LidarIntensityVisualizationMode::fallback(),
                                                std::make_shared<RecordedRgbVisualizationMode>()};
    cubit = std::make_unique<Viewer3dControllerCubit>(colouring, std::make_shared<CameraFocusPointFinder>(),
                                                      Eigen::Vector3d(0, 0, 0), repository, colouring.front(),
                                                      Viewer3dControllerOptions{.timers = &timers});
    subscription = cubit->listen([this](const Viewer3dControllerCubitState& s) {
      if (modes.empty() || !(modes.back() == s.cameraProjectionMode)) modes.push_back(s.cameraProjectionMode);
    });
  }
  platform::FakeClock clock;
  platform::FakeTimerService timers;
  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repository;
  std::unique_ptr<Viewer3dControllerCubit> cubit;
  std::vector<CameraProjectionMode> modes;
  platform::Subscription subscription;
};

TopDownOrthographicCameraProjectionMode topDown() { return {1, Vec3f(0, 10, 0), Vec3f(0, -10, 0)}; }

PointCloudCuboid cuboid(double x) {
  PointCloudCuboid::WorldPose pose;
  pose.objectId = QUuid::createUuid();
  pose.dx = 4;
  pose.dy = 2;
  pose.dz = 1.5;
  pose.worldPx = x;
  pose.worldPy = 1;
  pose.worldPz = 0.5;
  return PointCloudCuboid::fromWorldSpacePositionAndRotation(pose);
}

// A cuboid tool state editing a track; with or without a cuboid at the active frame.
class EditingTrackState : public ClonableToolState<EditingTrackState, FigureToolCubitState>,
                          public EditingCuboidTrackToolState {
 public:
  EditingTrackState(Value<Figure> f, std::optional<PointCloudCuboid> c)
      : ClonableToolState({}, std::move(f), {}), cuboid_(std::move(c)) {}
  std::optional<PointCloudCuboid> activeFrameCuboid() const override { return cuboid_; }

 private:
  std::optional<PointCloudCuboid> cuboid_;
};

class TrackTool : public FigureToolCubit {
 public:
  TrackTool() : FigureToolCubit(testState({})) {}
  void activate(const Value<Figure>& f) override { emit(makeValue<EditingTrackState>(f, cuboidAtFrame)); }
  void onDeactivated() override { emit(testState({})); }
  bool canAddMoreFigures() const override { return true; }
  std::optional<PointCloudCuboid> cuboidAtFrame;
};

struct Lidar {
  Lidar(std::vector<std::shared_ptr<EditorActionCubit>> actions, std::vector<FigureType> types = {typeid(TestFigure)}) {
    auto state = emptyEditorState(types, {figure("track")});
    for (const auto& a : actions) state.editorActionStates.push_back(a->state());
    FigureTools tools;
    for (auto t : types) tools.emplace_back(t, tool);
    editor = std::make_unique<EditorCubit>(state, actions, tools, std::vector<std::shared_ptr<NonFigureToolCubit>>{});
  }
  ~Lidar() { editor->close(); }
  void trigger(const std::string& id) {
    editor->onEditorActionTriggered(id);
    QCoreApplication::processEvents();
  }
  std::shared_ptr<TrackTool> tool = std::make_shared<TrackTool>();
  std::unique_ptr<EditorCubit> editor;
};

TEST(SwitchProjectionMode, TogglesBetweenPerspectiveAndTheOrthographicModeOfTheEditedCuboid) {
  Viewer viewer;
  SwitchCameraProjectionModeCubitProvider provider(topDown, std::nullopt, *viewer.cubit);
  Lidar lidar({provider.cubit()});
  lidar.tool->cuboidAtFrame = cuboid(7);
  EXPECT_FALSE(provider.cubit()->state()->isAvailable());
  lidar.editor->onFigureActivated(figure("track"));
  ASSERT_TRUE(provider.cubit()->state()->isAvailable());

  lidar.trigger(SwitchProjectionModeEditorActionCubitState::kId);
  lidar.trigger(SwitchProjectionModeEditorActionCubitState::kId);
  ASSERT_EQ(viewer.modes.size(), 2u);
  EXPECT_EQ(viewer.modes[0], CameraProjectionMode(OrthographicCameraProjectionModeWithPoi::forCuboid(cuboid(7))));
  EXPECT_EQ(viewer.modes[1], CameraProjectionMode(PerspectiveCameraProjectionMode{}));

  const auto config = provider.buildSwitchProjectionModeButtonConfig();
  const auto element = config.builder(provider.cubit()->state());
  const auto& fields = element->presentation().as<IconButtonPresentation>()->fields();
  EXPECT_EQ(fields.icon, 0xF1B3u);
  EXPECT_EQ(fields.iconColor, QColor::fromRgba(0xFFF7B100));
  EXPECT_EQ(fields.tooltipInfo, (EditorLayoutElementTooltipInfo{"Change to Orthographic Camera", true}));
}

TEST(SwitchProjectionMode, AnEditorOfPointCloudPolylinesOnlyOffersTopDownWithoutATool) {
  Viewer viewer;
  SwitchCameraProjectionModeCubitProvider provider(topDown, FigureType(typeid(OtherFigure)), *viewer.cubit);
  Lidar lidar({provider.cubit()}, {typeid(OtherFigure)});
  ASSERT_TRUE(provider.cubit()->state()->isAvailable());
  lidar.trigger(SwitchProjectionModeEditorActionCubitState::kId);
  ASSERT_EQ(viewer.modes.size(), 1u);
  EXPECT_EQ(viewer.modes[0], CameraProjectionMode(topDown()));
  const auto element = provider.buildSwitchProjectionModeButtonConfig().builder(provider.cubit()->state());
  EXPECT_EQ(element->presentation().as<IconButtonPresentation>()->fields().tooltipInfo->tooltipMessage,
            "Change to Perspective Camera");
}

TEST(NavigateToSelectedCuboid, LooksAtTheCuboidFromTwiceItsLargestSide) {
  Viewer viewer;
  NavigateToSelectedCuboidCubitProvider provider(*viewer.cubit);
  Lidar lidar({provider.cubit()});
  // No cuboid at the active frame: not offered.
  lidar.editor->onFigureActivated(figure("track"));
  EXPECT_FALSE(provider.cubit()->state()->isAvailable());

  lidar.editor->onFigureToolFinished(true);
  QCoreApplication::processEvents();
  lidar.tool->cuboidAtFrame = cuboid(10);
  lidar.editor->onFigureActivated(lidar.editor->state().figures[0]);
  ASSERT_TRUE(provider.cubit()->state()->isAvailable());
  lidar.trigger(NavigateToSelectedCuboidEditorActionCubitState::kId);

  const auto& camera = viewer.cubit->state().cameraState;
  const Eigen::Vector3d center(10, 1, 0.5);
  EXPECT_NEAR((camera.position() - center).norm(), 8.0, 1e-9);
  EXPECT_NEAR(camera.position().z(), 0.5 + 8 * std::sin(std::numbers::pi / 8), 1e-9);
  EXPECT_NEAR(camera.rotation().pitch, -0.39269908169872414, 1e-12);
  const auto& state = stateAs<NavigateToSelectedCuboidEditorActionCubitState>(provider.cubit()->state());
  EXPECT_FALSE(state.isNavigating());
  EXPECT_TRUE(state.cuboid());
}

}  // namespace
}  // namespace annotation_editor
