#include "annotation_editor/src/lidar/lidar_editor_listeners.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "platform/testing/debug_print_capture.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

class EditingTrackState : public ClonableToolState<EditingTrackState, FigureWithDownstreamClassificationsFigureToolCubitState>,
                          public ActiveFrameCuboidToolState {
 public:
  EditingTrackState(Value<Figure> figure, std::optional<ostrel_common::PointCloudCuboid> cuboid)
      : ClonableToolState({}, std::move(figure), {}), cuboid_(std::move(cuboid)) {}
  std::optional<ostrel_common::PointCloudCuboid> activeFrameCuboid() const override { return cuboid_; }

 private:
  std::optional<ostrel_common::PointCloudCuboid> cuboid_;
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
