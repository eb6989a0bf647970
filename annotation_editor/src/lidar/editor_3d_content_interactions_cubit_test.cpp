#include "annotation_editor/src/lidar/editor_3d_content_interactions_cubit.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/testing/test_tools.h"
#include "platform/testing/debug_print_capture.h"

namespace annotation_editor {
namespace {

using Subjects = Editor3dContentInteractionsCubit::Subjects;

std::shared_ptr<const InteractionSubject3d> object() { return std::make_shared<const InteractionSubject3d>(); }

TEST(Editor3dContentInteractionsCubitTest, HandleSubjectsChangeIncrementally) {
  Editor3dContentInteractionsCubit cubit;
  platform::testing::DebugPrintCapture prints;
  const auto a = object(), b = object();
  cubit.updateHandlesInteractionSubjects({a, b, a}, {});
  cubit.updateHandlesInteractionSubjects({}, {a});
  EXPECT_EQ(*cubit.state().handlesInteractionSubjects, (Subjects{b, a})) << "the first occurrence goes";
  cubit.updateHandlesInteractionSubjects({}, {a, a, b});
  EXPECT_TRUE(cubit.state().handlesInteractionSubjects->empty());
  EXPECT_EQ(std::count(prints.lines().begin(), prints.lines().end(), "Removing interaction subject that was not previously added"), 1);
}

TEST(Editor3dContentInteractionsCubitTest, ReplacingWithAnEqualListIsStillANewState) {
  Editor3dContentInteractionsCubit cubit;
  int states = 0;
  auto subscription = cubit.listen([&](const auto&) { ++states; });
  const Subjects cuboids{object()};
  const auto before = cubit.state();
  cubit.replaceCuboidsInteractionSubjects(cuboids);
  cubit.replaceCuboidsInteractionSubjects(cuboids);
  cubit.replacePolylinesInteractionSubjects({});
  EXPECT_EQ(states, 3);
  EXPECT_EQ(cubit.state().handlesInteractionSubjects, before.handlesInteractionSubjects) << "other lists stay the same objects";
  EXPECT_EQ(cubit.state().polyline3dInteractionSubjects, before.polyline3dInteractionSubjects);
}

TEST(TouchControlsTest, CameraGesturesAreFreeUnlessTheActiveToolWantsPans) {
  using namespace annotation_editor::testing;
  auto state = emptyEditorState({});
  EXPECT_TRUE(touchControlsEnabled(state));
  ToolStateOptions panning;
  panning.listensToScreenPanConfig = PanListenerConfig{true, false};
  state.activeFigureToolState = testState(figure("f"), {}, {}, panning).cast<FigureToolCubitState>();
  EXPECT_FALSE(touchControlsEnabled(state));
  state.activeFigureToolState = testState(figure("f")).cast<FigureToolCubitState>();
  EXPECT_TRUE(touchControlsEnabled(state));
}

}  // namespace
}  // namespace annotation_editor
