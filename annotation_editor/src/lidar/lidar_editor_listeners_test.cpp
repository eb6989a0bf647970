#include "annotation_editor/src/lidar/lidar_editor_listeners.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "platform/testing/debug_print_capture.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

class EditingTrackState : public ClonableToolState<EditingTrackState, FigureWithDownstreamClassificationsFigureToolCubitState>,
                          public CuboidToolStateView {
 public:
  EditingTrackState(Value<Figure> figure, std::optional<ostrel_common::PointCloudCuboid> cuboid, bool dragging = false)
      : ClonableToolState({}, std::move(figure), {}), cuboid_(std::move(cuboid)), dragging_(dragging) {}
  std::optional<ostrel_common::PointCloudCuboid> activeFrameCuboid() const override { return cuboid_; }
  bool editsTrack() const override { return true; }
  bool handleInteractionInProgress() const override { return dragging_; }

 private:
  std::optional<ostrel_common::PointCloudCuboid> cuboid_;
  bool dragging_;
};

class SelectedPolylineState
    : public ClonableToolState<SelectedPolylineState, FigureWithDownstreamClassificationsFigureToolCubitState>,
      public SelectedPointCloudPolylineToolState {
 public:
  explicit SelectedPolylineState(Value<Figure> figure) : ClonableToolState({}, std::move(figure), {}) {}
};

struct RecordingViewer : CuboidProjectionViews {
  bool orthographic = false;
  std::vector<double> framedAt;
  std::vector<std::pair<std::optional<ostrel_common::PointCloudCuboid>, bool>> sideViews;
  bool isOrthographicWithPoi() const override { return orthographic; }
  void frameOrthographicOnCuboid(const ostrel_common::PointCloudCuboid& cuboid) override {
    framedAt.push_back(cuboid.frameBasedPx());
  }
  void showCuboidSideViews(const std::optional<ostrel_common::PointCloudCuboid>& cuboid, bool show) override {
    sideViews.emplace_back(cuboid, show);
  }
};

class PolylineToastState : public ClonableToolState<PolylineToastState, FigureWithDownstreamClassificationsFigureToolCubitState>,
                           public CrossFrameToastToolState {
 public:
  PolylineToastState(Value<Figure> figure, std::optional<std::string> toast)
      : ClonableToolState({}, std::move(figure), {}), toast_(std::move(toast)) {}
  std::optional<std::string> pendingCrossFrameToast() const override { return toast_; }

 private:
  std::optional<std::string> toast_;
};

// Runs `listener` over consecutive states as the editor layer would.
template <typename Listener>
void feed(Listener& listener, const std::vector<EditorCubitState>& states) {
  for (std::size_t i = 1; i < states.size(); ++i) {
    if (listener.listenWhen(states[i - 1], states[i])) listener.listen(states[i]);
  }
}

EditorCubitState withTool(Value<FigureToolCubitState> toolState) {
  auto state = emptyEditorState({});
  state.activeFigureToolState = std::move(toolState);
  return state;
}

TEST(LidarEditorListenersTest, TheHostHearsOfEachNewSelectedTrack) {
  const auto track = Value<Figure>(cuboidTrack("a", {}));
  const QUuid other = QUuid::createUuid();
  auto editing = [&](std::optional<QUuid> objectId) {
    std::optional<ostrel_common::PointCloudCuboid> cuboid;
    if (objectId) cuboid = entry({.objectId = *objectId}).cuboid();
    return withTool(makeValue<EditingTrackState>(track, cuboid));
  };
  std::vector<std::optional<QUuid>> heard;
  UpdateCuboidSelectionListener listener([&](const std::optional<QUuid>& uid) { heard.push_back(uid); });
  feed(listener, {emptyEditorState({}), editing(kCar), editing(kCar), editing(other), editing(std::nullopt),
                  emptyEditorState({})});
  EXPECT_EQ(heard, (std::vector<std::optional<QUuid>>{kCar, other, std::nullopt}));
}

TEST(LidarEditorListenersTest, TheOrthographicCameraFollowsTheEditedCuboidButNotDrags) {
  const auto track = Value<Figure>(cuboidTrack("a", {}));
  auto at = [&](double x, bool dragging = false) {
    return withTool(makeValue<EditingTrackState>(track, entry({.x = x}).cuboid(), dragging));
  };
  RecordingViewer viewer;
  viewer.orthographic = true;
  UpdateCuboidOrthographicProjectionParamsListener listener(viewer);
  for (const auto& state : {at(1), at(1), at(2), at(3, true), at(4)}) listener.listen(state);
  EXPECT_EQ(viewer.framedAt, (std::vector<double>{2, 4})) << "the first state and drags never move the camera";

  viewer.orthographic = false;
  listener.listen(at(5));
  EXPECT_EQ(viewer.framedAt.size(), 2u) << "perspective viewing is left alone";
}

TEST(LidarEditorListenersTest, SideViewsFollowTheEditedCuboidOrABoxAroundThePolyline) {
  RecordingViewer viewer;
  std::vector<std::function<void()>> scheduled;
  const auto track = Value<Figure>(cuboidTrack("a", {}));
  UpdateProjectionViewsListener listener(withTool(makeValue<EditingTrackState>(track, entry({.x = 1}).cuboid())), viewer,
                                         [&](std::function<void()> run) { scheduled.push_back(std::move(run)); });
  EXPECT_TRUE(viewer.sideViews.empty());
  ASSERT_EQ(scheduled.size(), 1u);
  scheduled[0]();
  ASSERT_EQ(viewer.sideViews.size(), 1u);
  EXPECT_TRUE(viewer.sideViews[0].second);

  const QUuid tracking = QUuid::createUuid();
  listener.listen(withTool(makeValue<SelectedPolylineState>(pcPolylineFigure("p", polyline({0, 4}, tracking)))));
  listener.listen(withTool(makeValue<SelectedPolylineState>(pcPolylineFigure("p", polyline({0, 6}, tracking)))));
  ASSERT_EQ(viewer.sideViews.size(), 3u);
  ASSERT_TRUE(viewer.sideViews[1].first && viewer.sideViews[2].first);
  EXPECT_EQ(viewer.sideViews[1].first->objectId(), viewer.sideViews[2].first->objectId()) << "the box keeps its identity";
  EXPECT_NE(viewer.sideViews[1].first->dx(), viewer.sideViews[2].first->dx());

  listener.listen(emptyEditorState({}));
  listener.listen(emptyEditorState({}));
  ASSERT_EQ(viewer.sideViews.size(), 4u);
  EXPECT_FALSE(viewer.sideViews[3].second);
  EXPECT_FALSE(viewer.sideViews[3].first);
}

class EditingCuboidState
    : public ClonableToolState<EditingCuboidState, FigureWithDownstreamClassificationsFigureToolCubitState>,
      public EditingCuboidTrackToolState {
 public:
  explicit EditingCuboidState(Value<Figure> figure) : ClonableToolState({}, std::move(figure), {}) {}
  std::optional<ostrel_common::PointCloudCuboid> activeFrameCuboid() const override { return entry({}).cuboid(); }
};

class SwitchBackTest : public platform::testing::QtTest {};

TEST_F(SwitchBackTest, LeavingTheCuboidWhileOrthographicSwitchesBackOnce) {
  auto projection = std::make_shared<SwitchProjectionModeEditorActionCubit>(nullptr, std::nullopt);
  auto tool = std::make_shared<TestFigureTool>();
  EditorCubit editor(emptyEditorState({typeid(TestFigure)}), {projection}, FigureTools{{typeid(TestFigure), tool}}, {});
  const auto editing = withTool(makeValue<EditingCuboidState>(Value<Figure>(cuboidTrack("a", {}))));
  const auto idle = emptyEditorState({});
  SwitchBackToProjectionModeListener listener(*projection, std::nullopt);
  ASSERT_TRUE(listener.listenWhen(editing, idle));
  EXPECT_FALSE(listener.listenWhen(idle, idle));
  EXPECT_FALSE(listener.listenWhen(idle, editing));

  listener.listen(idle);
  EXPECT_TRUE(std::holds_alternative<PerspectiveCameraProjectionMode>(projection->projectionState().cameraProjectionMode()))
      << "perspective stays";
  projection->emit(makeValue<SwitchProjectionModeEditorActionCubitState>(
      true, OrthographicCameraProjectionModeWithPoi::forCuboid(entry({}).cuboid())));
  listener.listen(idle);
  platform::testing::pumpEvents(0);
  EXPECT_TRUE(std::holds_alternative<PerspectiveCameraProjectionMode>(projection->projectionState().cameraProjectionMode()));
  editor.close();
}

// Calibration data stand-ins, told apart by identity only (the data type is the calibration tool's).
CalibrationData calibrationData() {
  auto owner = std::make_shared<int>(0);
  return CalibrationData(owner, reinterpret_cast<const LidarToLidarCalibrationFigureData*>(owner.get()));
}

class CalibratingState : public ClonableToolState<CalibratingState, FigureToolCubitState>, public CalibrationDataHolder {
 public:
  CalibratingState(Value<Figure> figure, std::int64_t version, CalibrationData data)
      : ClonableToolState({}, std::move(figure), {}), version_(version), data_(std::move(data)) {}
  CalibrationData calibrationData() const override { return data_; }
  std::int64_t calibrationVersion() const override { return version_; }

 private:
  std::int64_t version_;
  CalibrationData data_;
};

struct RecordingCalibrationLayer : CalibrationSceneLayer {
  CalibrationData initial;
  std::vector<CalibrationData> shown;
  void updateLidarToLidarCalibration(const CalibrationData& data, const CalibrationData& initialData) override {
    shown.push_back(data);
    EXPECT_EQ(initialData, initial);
  }
};

TEST(LidarEditorListenersTest, TheSceneFollowsEachCalibrationVersion) {
  const auto initial = calibrationData(), v1 = calibrationData(), v1again = calibrationData(), v2 = calibrationData();
  RecordingCalibrationLayer lidar, cuboids;
  lidar.initial = cuboids.initial = initial;
  CalibrationChangesListener listener(initial, {&lidar, &cuboids});
  auto calibrating = [](std::int64_t version, CalibrationData data) {
    return withTool(makeValue<CalibratingState>(figure("calibration"), version, std::move(data)));
  };
  for (const auto& state : {emptyEditorState({}), calibrating(1, v1), calibrating(1, v1again), calibrating(2, v2),
                            emptyEditorState({})}) {
    listener.listen(state);
  }
  EXPECT_EQ(lidar.shown, (std::vector<CalibrationData>{v1, v2, nullptr}))
      << "none to version 1 counts as a change; an equal version does not; no calibration figure after leaving";
  EXPECT_EQ(cuboids.shown, lidar.shown);
}

TEST(LidarEditorListenersTest, ARepeatedCrossFrameNoticeIsShownOnce) {
  const auto line = track3d("t", {}, {});
  auto toast = [&](std::optional<std::string> text) { return withTool(makeValue<PolylineToastState>(line, text)); };
  std::vector<std::string> shown;
  CrossFrameMoveToastListener listener([&](const std::string& text) { shown.push_back(text); });
  const std::string moved = "Moved vertex on 2 other frames \u2014 hold Ctrl to move only this frame.";
  feed(listener, {toast(std::nullopt), toast(moved), toast(moved), toast(std::nullopt), toast(moved)});
  EXPECT_EQ(shown, (std::vector<std::string>{moved, moved}));
}

TEST(LidarEditorListenersTest, CurrentFiguresIncludeTheOneBeingEdited) {
  platform::testing::DebugPrintCapture prints;
  CurrentFiguresTrackingEditorCubitListener listener;
  EXPECT_FALSE(listener.currentFigures());
  auto state = emptyEditorState({}, {figure("a"), figure("b")});
  state.activeFigureToolState = testState(figure("c")).cast<FigureToolCubitState>();
  listener.listen(state);
  ASSERT_EQ(listener.currentFigures()->size(), 3u);
  EXPECT_EQ(listener.currentFigures()->back()->uid(), "c");
  EXPECT_TRUE(prints.printed("FIGURES WATCHER: listen called - figures=3 fromState=2 fromActiveTool=true"));
}

}  // namespace
}  // namespace annotation_editor
