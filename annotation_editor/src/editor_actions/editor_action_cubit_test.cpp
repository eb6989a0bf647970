#include "annotation_editor/src/editor_actions/editor_action_cubit.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/testing/test_tools.h"
#include "platform/testing/debug_print_capture.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

// Available while a figure is edited; counts its triggers.
class EditingOnlyAction : public EditorActionCubit {
 public:
  explicit EditingOnlyAction(std::string id = "editing-only", bool initiallyAvailable = false)
      : EditorActionCubit(makeValue<EditorActionCubitState>(id, initiallyAvailable),
                          [](const EditorCubitState& s) { return static_cast<bool>(s.activeFigureToolState); }) {}
  QCoro::Task<> onTriggered() override {
    ++triggered;
    co_return;
  }
  int triggered = 0;
};

EditorCubitState stateWithActions(std::vector<std::string> ids) {
  auto state = emptyEditorState({typeid(TestFigure)}, {figure("a")});
  for (const auto& id : ids) state.editorActionStates.push_back(makeValue<EditorActionCubitState>(id, false));
  return state;
}

TEST(EditorActions, AvailabilityFollowsEveryEditorState) {
  auto tool = std::make_shared<TestFigureTool>();
  auto action = std::make_shared<EditingOnlyAction>();
  EditorCubit editor(stateWithActions({"editing-only"}), {action}, {{typeid(TestFigure), tool}}, {});
  EXPECT_TRUE(editor.state().availableEditorActions().empty());
  editor.onFigureActivated(figure("a"));
  ASSERT_EQ(editor.state().availableEditorActions().size(), 1u);
  EXPECT_EQ(editor.state().availableEditorActions()[0]->id(), "editing-only");
  editor.onEditorActionTriggered("editing-only");
  EXPECT_EQ(action->triggered, 1);
  EXPECT_THROW(editor.onEditorActionTriggered("missing"), std::logic_error);
  editor.close();
  action->close();
}

TEST(EditorActions, AvailabilityFoundWhenBindingIsInTheFirstEditorState) {
  auto action = std::make_shared<EditingOnlyAction>();
  auto tool = std::make_shared<TestFigureTool>();
  auto state = stateWithActions({"editing-only"});
  state.activeFigureToolState = testState(figure("a")).cast<FigureToolCubitState>();
  EditorCubit editor(state, {action}, {{typeid(TestFigure), tool}}, {});
  ASSERT_EQ(editor.state().availableEditorActions().size(), 1u);
  editor.close();
  action->close();
}

TEST(EditorActions, AnActionTheEditorDoesNotListIsAnError) {
  // The error is raised in the editor's listener of the action, which the stream reports.
  platform::testing::DebugPrintCapture prints;
  auto action = std::make_shared<EditingOnlyAction>("unlisted", true);
  EditorCubit editor(stateWithActions({"other"}), {action}, {}, {});
  EXPECT_TRUE(prints.printed("Action not found: unlisted"));
  ASSERT_EQ(editor.state().editorActionStates.size(), 1u);
  EXPECT_EQ(editor.state().editorActionStates[0]->id(), "other");
}

TEST(EditorActions, ClosingAnUnboundActionIsClean) {
  EditingOnlyAction action;
  EXPECT_THROW(action.editorCubit(), std::logic_error);
  action.close();
  EXPECT_TRUE(action.isClosed());
}

}  // namespace
}  // namespace annotation_editor
