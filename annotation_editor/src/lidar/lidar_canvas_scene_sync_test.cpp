#include "annotation_editor/src/lidar/lidar_canvas_scene_sync.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"
#include "annotation_editor/src/testing/test_tools.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

struct RecordingLayers : CuboidSceneLayer, PolylineObjectsSceneLayer, Polyline3dSceneLayer {
  bool bound = false;
  std::vector<std::function<void()>> waiting;
  std::vector<std::string> calls;
  CuboidRenderInfoPerFrame lastCuboids;

  bool isBoundToScene() const override { return bound; }
  void whenBoundToScene(std::function<void()> callback) override { waiting.push_back(std::move(callback)); }
  void bind() {
    bound = true;
    for (auto& callback : std::exchange(waiting, {})) callback();
  }
  void replaceCuboidThatIsBeingEdited(const CuboidTrack& figure) override {
    calls.push_back("edited cuboid " + (figure ? figure->uid() : std::string("none")));
  }
  void replaceAllCuboids(const CuboidRenderInfoPerFrame& cuboids) override {
    calls.push_back("cuboids " + std::to_string(cuboids.size()));
    lastCuboids = cuboids;
  }
  void onFocusedPolylineChanged(const std::shared_ptr<const PointCloudPolylineFigure>& figure) override {
    calls.push_back("focused polyline " + (figure ? figure->uid() : std::string("none")));
  }
  void replaceNonSelectedPolylines(const PolylineRecords& polylines) override {
    calls.push_back("polylines " + std::to_string(polylines.size()));
  }
  void replacePolylineThatIsBeingEdited(const std::shared_ptr<const Polyline3dInstanceFigure>& figure,
                                        const std::optional<LidarFrameKey>& frame) override {
    calls.push_back("edited 3d " + (figure ? figure->uid() : std::string("none")) + " @" +
                    (frame ? std::to_string(frame->index) : std::string("-")));
  }
  void replaceAllPolylines(const std::vector<std::shared_ptr<const Polyline3dInstanceFigure>>& polylines) override {
    calls.push_back("3d polylines " + std::to_string(polylines.size()));
  }
};

EditorCubitState stateWith(std::vector<Value<Figure>> figures, std::vector<Value<Figure>> nonEditable = {},
                           Value<Figure> active = {}) {
  auto state = emptyEditorState({}, std::move(figures));
  state.nonEditableFigures = FigureList(std::move(nonEditable));
  if (active) state.activeFigureToolState = classifiedToolState(active);
  return state;
}

TEST(LidarCanvasSceneSyncTest, OnlyTheLastCuboidListBeforeTheSceneExistsIsApplied) {
  RecordingLayers layers;
  LidarCanvasSceneSync sync(layers, layers, &layers);
  const auto a = Value<Figure>(cuboidTrack("a", {{frameKey(1), entry({})}, {frameKey(2), entry({})}}));
  const auto b = Value<Figure>(cuboidTrack("b", {{frameKey(2), entry({.objectId = QUuid::createUuid()})}}));

  sync.onContent(stateWith({}), std::nullopt);
  EXPECT_TRUE(layers.calls.empty()) << "empty lists compare equal to nothing shown yet";
  sync.onContent(stateWith({a}), std::nullopt);
  sync.onContent(stateWith({a}, {b}), std::nullopt);
  EXPECT_TRUE(layers.calls.empty());
  layers.bind();
  EXPECT_EQ(layers.calls, std::vector<std::string>{"cuboids 2"});
  ASSERT_EQ(layers.lastCuboids[2].size(), 2u);
  EXPECT_FALSE(layers.lastCuboids[2][0].raycastInfo) << "non-editable tracks cannot be picked";
  ASSERT_TRUE(layers.lastCuboids[2][1].raycastInfo);
  EXPECT_EQ(layers.lastCuboids[2][1].raycastInfo->frameKey, frameKey(2));

  layers.calls.clear();
  sync.onContent(stateWith({a}, {b}), std::nullopt);
  EXPECT_TRUE(layers.calls.empty()) << "an equal content changes nothing";
}

TEST(LidarCanvasSceneSyncTest, TheActiveFigureIsShownAsEditedAndLeftOutOfItsList) {
  RecordingLayers layers;
  layers.bound = true;
  LidarCanvasSceneSync sync(layers, layers, &layers);
  const auto track = Value<Figure>(cuboidTrack("a", {{frameKey(1), entry({})}}));
  const auto line = pcPolylineFigure("p", polyline({0, 1}, QUuid::createUuid()));
  const auto line3d = track3d("t", {{frameKey(1), FramePolylineData{polyline({0, 1}, QUuid::createUuid())}}}, {});

  sync.onContent(stateWith({track, line}, {}, track), std::nullopt);
  EXPECT_EQ(layers.calls, (std::vector<std::string>{"edited cuboid a", "polylines 1"}));

  layers.calls.clear();
  sync.onContent(stateWith({track, line, line3d}, {}, line3d), frameKey(1));
  EXPECT_EQ(layers.calls, (std::vector<std::string>{"edited cuboid none", "edited 3d t @1", "cuboids 1"}));

  layers.calls.clear();
  sync.onContent(stateWith({track, line, line3d}, {}, line3d), frameKey(2));
  EXPECT_EQ(layers.calls, std::vector<std::string>{"edited 3d t @2"}) << "a new active frame redraws the edited polyline";

  layers.calls.clear();
  sync.onContent(stateWith({track, line, line3d}), frameKey(2));
  EXPECT_EQ(layers.calls, (std::vector<std::string>{"edited 3d none @-", "3d polylines 1"}));
}

class LassoState : public ClonableToolState<LassoState, FigureToolCubitState>, public SelectionLassoToolState {
 public:
  explicit LassoState(bool drawing) : ClonableToolState({}, testing::figure("segmentation"), {}), drawing_(drawing) {}
  bool isDrawingSelectionLasso() const override { return drawing_; }

 private:
  bool drawing_;
};

TEST(LidarCanvasSceneSyncTest, TheCameraStaysStillOnlyWhileALassoIsDrawn) {
  auto state = stateWith({});
  EXPECT_TRUE(isCameraRotationAllowed(state)) << "no active tool";
  state.activeFigureToolState = makeValue<LassoState>(true);
  EXPECT_FALSE(isCameraRotationAllowed(state));
  state.activeFigureToolState = makeValue<LassoState>(false);
  EXPECT_TRUE(isCameraRotationAllowed(state));
}

}  // namespace
}  // namespace annotation_editor
