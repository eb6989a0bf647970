#include "annotation_editor/src/editor_actions/camera_editor_action_cubits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>

#include "annotation_editor/src/testing/test_tools.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using ostrel_common::PointCloudCuboid;

class Mode : public CameraProjectionMode {
 public:
  explicit Mode(std::string name) : name_(std::move(name)) {}
  bool isPerspective() const override { return name_ == "perspective"; }
  std::string describe() const override { return name_; }

 protected:
  bool sameFields(const ValueObject& other) const override { return name_ == sameClass<Mode>(other).name_; }

 private:
  std::string name_;
};

class Modes : public CameraProjectionModes {
 public:
  Value<CameraProjectionMode> perspective() const override { return makeValue<Mode>("perspective"); }
  Value<CameraProjectionMode> orthographicForCuboid(const PointCloudCuboid& c) const override {
    return makeValue<Mode>("cuboid@" + std::to_string(static_cast<int>(c.worldPx())));
  }
  Value<CameraProjectionMode> topDownFromActiveCamera() const override { return makeValue<Mode>("top-down"); }
};

struct Viewer : Viewer3dCameraControl {
  void changeCameraProjectionMode(const Value<CameraProjectionMode>& mode) override { modes.push_back(mode->describe()); }
  void setCameraPositionFromVector(const QVector3D& p) override { position = p; }
  void setCameraRotationFromRotation(const CameraRotation& r) override { rotation = r; }
  std::vector<std::string> modes;
  std::optional<QVector3D> position;
  std::optional<CameraRotation> rotation;
};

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
  SwitchCameraProjectionModeCubitProvider provider(std::make_shared<Modes>(), std::nullopt, viewer);
  Lidar lidar({provider.cubit()});
  lidar.tool->cuboidAtFrame = cuboid(7);
  EXPECT_FALSE(provider.cubit()->state()->isAvailable());
  lidar.editor->onFigureActivated(figure("track"));
  ASSERT_TRUE(provider.cubit()->state()->isAvailable());

  lidar.trigger(SwitchProjectionModeEditorActionCubitState::kId);
  lidar.trigger(SwitchProjectionModeEditorActionCubitState::kId);
  EXPECT_EQ(viewer.modes, (std::vector<std::string>{"cuboid@7", "perspective"}));

  const auto config = provider.buildSwitchProjectionModeButtonConfig();
  const auto element = config.builder(provider.cubit()->state());
  const auto& fields = element->presentation().as<IconButtonPresentation>()->fields();
  EXPECT_EQ(fields.icon, 0xF1B3u);
  EXPECT_EQ(fields.iconColor, QColor::fromRgba(0xFFF7B100));
  EXPECT_EQ(fields.tooltipInfo, (EditorLayoutElementTooltipInfo{"Change to Orthographic Camera", true}));
}

TEST(SwitchProjectionMode, AnEditorOfPointCloudPolylinesOnlyOffersTopDownWithoutATool) {
  Viewer viewer;
  SwitchCameraProjectionModeCubitProvider provider(std::make_shared<Modes>(), FigureType(typeid(OtherFigure)), viewer);
  Lidar lidar({provider.cubit()}, {typeid(OtherFigure)});
  ASSERT_TRUE(provider.cubit()->state()->isAvailable());
  lidar.trigger(SwitchProjectionModeEditorActionCubitState::kId);
  EXPECT_EQ(viewer.modes, (std::vector<std::string>{"top-down"}));
  const auto element = provider.buildSwitchProjectionModeButtonConfig().builder(provider.cubit()->state());
  EXPECT_EQ(element->presentation().as<IconButtonPresentation>()->fields().tooltipInfo->tooltipMessage,
            "Change to Perspective Camera");
}

TEST(NavigateToSelectedCuboid, LooksAtTheCuboidFromTwiceItsLargestSide) {
  Viewer viewer;
  NavigateToSelectedCuboidCubitProvider provider(viewer);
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

  ASSERT_TRUE(viewer.position && viewer.rotation);
  const QVector3D center(10, 1, 0.5f);
  EXPECT_NEAR(viewer.position->distanceToPoint(center), 8.0, 1e-5);
  EXPECT_NEAR(viewer.position->z(), 0.5 + 8 * std::sin(std::numbers::pi / 8), 1e-5);
  EXPECT_NEAR(viewer.rotation->pitch, -0.39269908169872414, 1e-12);
  const auto& state = stateAs<NavigateToSelectedCuboidEditorActionCubitState>(provider.cubit()->state());
  EXPECT_FALSE(state.isNavigating());
  EXPECT_TRUE(state.cuboid());
}

}  // namespace
}  // namespace annotation_editor
