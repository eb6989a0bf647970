#include <gtest/gtest.h>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/testing/test_tools.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

ToolStateOptions listening(bool tap, bool pan = false) {
  ToolStateOptions options;
  options.listensToScreenTap = tap;
  options.listensToScreenPanConfig = PanListenerConfig{pan, false};
  return options;
}

struct RoutingFixture : ::testing::Test {
  std::shared_ptr<TestFigureTool> tool =
      std::make_shared<TestFigureTool>(listening(true, true), std::vector<Value<ToolAction>>{makeValue<ToolActionDone>()},
                                       std::vector<Value<Handle>>{handle("h")});
  std::shared_ptr<TestNonFigureTool> nonFigure = std::make_shared<TestNonFigureTool>("lasso", false);
  EditorCubit editor{emptyEditorState({typeid(TestFigure)}, {figure("a")}), {}, {{typeid(TestFigure), tool}}, {nonFigure}};
  ReportedErrors errors;
};

TEST_F(RoutingFixture, ANonFigureToolTakesAllInputAndItsFlagsGuard) {
  editor.onFigureActivated(figure("a"));
  editor.onTap({}, {});
  EXPECT_EQ(tool->log.back(), "tap");
  tool->log.clear();

  editor.activateNonFigureTool(typeid(TestNonFigureTool));
  editor.onTap({}, {});  // the lasso does not listen to taps: nobody hears it, nothing is reported
  EXPECT_TRUE(tool->log.empty());
  EXPECT_EQ(nonFigure->log, std::vector<std::string>{"activate"});
  EXPECT_TRUE(errors.messages.empty());

  editor.onPointerDown(PointerType::primary, {}, {});  // never guarded
  EXPECT_TRUE(tool->log.empty());
  EXPECT_EQ(editor.getToolForUserActionHandling(), nonFigure.get());

  editor.deActivateNonFigureTool();
  editor.onPanUpdate({1, 1}, {5, 6});
  EXPECT_EQ(tool->lastPan, QPointF(5, 6));
}

TEST(EditorInputRouting, PointerTypeFromPressedButtons) {
  const std::vector<std::pair<int, PointerType>> cases = {
      {1, PointerType::primary}, {2, PointerType::secondary}, {4, PointerType::tertiary},
      {3, PointerType::primary}, {0, PointerType::primary},   {6, PointerType::primary}};
  for (const auto& [buttons, type] : cases) EXPECT_EQ(pointerTypeFromButtons(buttons), type) << buttons;
}

TEST_F(RoutingFixture, HandleDragsSendTheOffsetSinceTheStart) {
  editor.onFigureActivated(figure("a"));
  editor.onHandleMoved(handle("h"), {1, 0});
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0].rfind("Handle moved without move start. Handle: TestHandle(uid: h", 0), 0u);
  EXPECT_TRUE(tool->moves.empty());

  editor.onHandleMoveStart({10, 10}, 4);
  for (QPointF delta : {QPointF(1, 0), QPointF(1, 0), QPointF(0, 2)}) editor.onHandleMoved(handle("h"), delta);
  ASSERT_EQ(tool->moves.size(), 3u);
  EXPECT_EQ(tool->moves[0], std::make_pair(PointerType::tertiary, QPointF(1, 0)));
  EXPECT_EQ(tool->moves[1].second, QPointF(2, 0));
  EXPECT_EQ(tool->moves[2].second, QPointF(2, 2));

  editor.onHandleMoveFinished(handle("h"));
  editor.onHandleMoved(handle("h"), {1, 1});
  EXPECT_EQ(tool->moves.size(), 3u);
  // The test tool does not take move finishes; then the drag is over.
  ASSERT_EQ(errors.messages.size(), 3u);
  EXPECT_EQ(errors.messages[1].rfind("Handle movement finish not handled. Tool state type: TestToolState.", 0), 0u);
  EXPECT_EQ(errors.messages[2].rfind("Handle moved without move start.", 0), 0u);
}

TEST_F(RoutingFixture, ToolActionsAreReportedWhenMissingOrUnhandled) {
  EXPECT_FALSE(editor.onToolActionSelected(makeValue<ToolActionGoBack>()));
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0], "Tool action selected with no active tool. Action: ToolActionGoBack");

  editor.onFigureActivated(figure("a"));
  errors.messages.clear();
  EXPECT_TRUE(editor.onToolActionSelected(makeValue<ToolActionGoBack>()));  // not offered, still handled
  EXPECT_EQ(tool->log.back(), "action:ToolActionGoBack");
  ASSERT_GE(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0],
            "Action is not supported by the active tool in its current state: ToolActionGoBack. Tool state: "
            "TestToolState");

  errors.messages.clear();
  tool->accept = false;
  EXPECT_FALSE(editor.onToolActionSelected(makeValue<ToolActionDone>()));
  EXPECT_EQ(errors.messages, std::vector<std::string>{
                                 "Action not handled. Tool state type: TestToolState. Action: ToolActionDone"});
}

TEST_F(RoutingFixture, HandleDeselectionOnlyWhenSomethingIsSelected) {
  editor.onFigureActivated(figure("a"));
  const auto before = tool->state();
  editor.onHandlesDeselectionRequested();
  EXPECT_EQ(tool->state(), before);
  editor.onHandleSelectionChanged(handle("h"), true);
  EXPECT_TRUE(editor.state().activeFigureToolState->handles()[0]->selected());
  editor.onHandlesDeselectionRequested();
  EXPECT_FALSE(editor.state().activeFigureToolState->handles()[0]->selected());
}

TEST(EditorInputRouting, NKeyCreatesAFigureOnlyWhenItIsTheOnlyChoice) {
  const EditorKeyEvent n{EditorKeyEvent::Kind::down, logical_keys::keyN};
  struct Case {
    const char* name;
    EditorKeyEvent event;
    LogicalKeySet held;
    bool twoTools;
    bool toolActive;
    bool expectCreated;
  };
  const std::vector<Case> cases = {
      {"plain N", n, {logical_keys::keyN}, false, false, true},
      {"nothing held reported", n, {}, false, false, true},
      {"with shift", n, {logical_keys::keyN, logical_keys::shiftLeft}, false, false, false},
      {"two figure tools", n, {logical_keys::keyN}, true, false, false},
      {"tool active", n, {logical_keys::keyN}, false, true, false},
      {"repeat", {EditorKeyEvent::Kind::repeat, logical_keys::keyN}, {logical_keys::keyN}, false, false, false},
  };
  for (const auto& c : cases) {
    auto tool = std::make_shared<TestFigureTool>();
    auto other = std::make_shared<TestFigureTool>();
    FigureTools tools = {{typeid(TestFigure), tool}};
    if (c.twoTools) tools.emplace_back(typeid(OtherFigure), other);
    EditorCubit editor(emptyEditorState({typeid(TestFigure)}, {figure("a")}), {}, tools, {});
    if (c.toolActive) editor.onFigureActivated(figure("a"));
    const bool consumed = editor.onHardwareKeyEvent(c.event, c.held);
    const auto& active = editor.state().activeFigureToolState;
    const bool created = active && active->figure()->uid() == "new-1";
    EXPECT_EQ(created, c.expectCreated) << c.name;
    EXPECT_EQ(consumed, c.expectCreated) << c.name;
    if (c.toolActive) EXPECT_EQ(tool->log.back(), "key") << c.name;
  }
}

}  // namespace
}  // namespace annotation_editor
