#include "annotation_editor/src/tools/bloc/tool_cubit.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/testing/test_tools.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

// A tool bound to an editor that holds it, with delegates that are plain test tools.
struct ToolFixture : ::testing::Test {
  ToolFixture()
      : main(std::make_shared<TestFigureTool>()),
        editor(emptyEditorState({typeid(TestFigure)}), {}, {{typeid(TestFigure), main}}, {}) {}

  std::shared_ptr<TestFigureTool> main;
  EditorCubit editor;
  ReportedErrors errors;
};

TEST_F(ToolFixture, TapReachesEveryDelegateEvenWhenTheFirstReacted) {
  TestFigureTool first, second;
  main->addDelegate(first, [](const ToolStateValue&) {});
  main->addDelegate(second, [](const ToolStateValue&) {});
  main->onTap({1, 1}, {2, 2});
  EXPECT_EQ(first.log, std::vector<std::string>{"tap"});
  EXPECT_EQ(second.log, std::vector<std::string>{"tap"});
}

TEST_F(ToolFixture, ActionMissingFromStateIsReportedAndStillReachesAnOfferingDelegate) {
  const Value<ToolAction> selectAll = makeValue<ToolActionSelectAll>();
  TestFigureTool notOffering;
  TestFigureTool offering({}, {selectAll});
  main->addDelegate(notOffering, [](const ToolStateValue&) {});
  main->addDelegate(offering, [](const ToolStateValue&) {});

  EXPECT_TRUE(main->ToolCubit::onToolActionSelected(selectAll));
  EXPECT_TRUE(notOffering.log.empty());
  ASSERT_EQ(offering.log.size(), 1u);
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0].rfind("Action not supported by state. Action: ToolActionSelectAll. State: ", 0), 0u);
}

TEST_F(ToolFixture, DelegateNotListingAHandleNeverReceivesItsTap) {
  const auto h = handle("h1");
  TestFigureTool without;  // accepts everything it is given
  TestFigureTool with({}, {}, {h});
  with.accept = false;
  main->addDelegate(without, [](const ToolStateValue&) {});
  main->addDelegate(with, [](const ToolStateValue&) {});
  EXPECT_FALSE(main->ToolCubit::onHandleTap(h));
  EXPECT_TRUE(without.log.empty());
  EXPECT_EQ(with.log, std::vector<std::string>{"handleTap:h1"});
}

TEST_F(ToolFixture, SelectingAHandleDeselectsTheOthersAndKeepsOrder) {
  main->emit(testState(figure("f"), {}, {handle("a", true), handle("b"), handle("c")}));
  main->onHandleSelectionChanged(handle("b"), true);
  EXPECT_EQ(main->state()->handles(), (std::vector<Value<Handle>>{handle("a"), handle("b", true), handle("c")}));
  main->onHandleSelectionChanged(handle("b", true), false);
  EXPECT_EQ(main->state()->handles(), (std::vector<Value<Handle>>{handle("a"), handle("b"), handle("c")}));
  EXPECT_TRUE(errors.messages.empty());

  // Selecting a handle the state does not hold is reported; every handle ends deselected.
  main->emit(testState(figure("f"), {}, {handle("a", true)}));
  main->onHandleSelectionChanged(handle("zz"), true);
  EXPECT_EQ(main->state()->handles(), std::vector<Value<Handle>>{handle("a")});
  EXPECT_EQ(errors.messages.size(), 2u);  // unknown handle, then not on the list
}

TEST_F(ToolFixture, HandlesDeselectedReachesDelegatesToo) {
  TestFigureTool delegate({}, {}, {handle("d", true)});
  main->addDelegate(delegate, [](const ToolStateValue&) {});
  main->emit(testState(figure("f"), {}, {handle("m", true)}));
  EXPECT_TRUE(main->onHandlesDeselected());
  EXPECT_FALSE(delegate.state()->handles()[0]->selected());
  EXPECT_FALSE(main->state()->handles()[0]->selected());
}

TEST_F(ToolFixture, EnterSelectsTheFirstEnterActionOnlyOnKeyDown) {
  const Value<ToolAction> goBack = makeValue<ToolActionGoBack>();
  const Value<ToolAction> done = makeValue<ToolActionDone>(false);
  const Value<ToolAction> complete = makeValue<ToolActionCompleteStep>();
  struct Case {
    const char* name;
    std::vector<Value<ToolAction>> actions;
    EditorKeyEvent event;
    std::vector<std::string> expectedLog;
  };
  const std::vector<Case> cases = {
      {"done before complete step", {goBack, done, complete}, {EditorKeyEvent::Kind::down, logical_keys::enter},
       {"key", "action:ToolActionDone"}},
      {"complete step", {goBack, complete}, {EditorKeyEvent::Kind::down, logical_keys::enter},
       {"key", "action:ToolActionCompleteStep"}},
      {"repeat", {done}, {EditorKeyEvent::Kind::repeat, logical_keys::enter}, {"key"}},
      {"key up", {done}, {EditorKeyEvent::Kind::up, logical_keys::enter}, {"key"}},
      {"numeric keypad enter", {done}, {EditorKeyEvent::Kind::down, logical_keys::numpadEnter}, {"key"}},
      {"no enter action", {goBack}, {EditorKeyEvent::Kind::down, logical_keys::enter}, {"key"}},
  };
  for (const auto& c : cases) {
    TestFigureTool tool({}, c.actions);
    tool.activate(figure("f"));
    tool.log.clear();
    tool.onKeyEvent(c.event, {c.event.logicalKey});
    EXPECT_EQ(tool.log, c.expectedLog) << c.name;
  }
}

TEST_F(ToolFixture, KeyTakenByADelegateNeverReachesTheEnterRule) {
  TestFigureTool delegate;
  delegate.acceptKeys = true;
  TestFigureTool tool({}, {makeValue<ToolActionDone>()});
  tool.bindTo(editor);
  tool.addDelegate(delegate, [](const ToolStateValue&) {});
  EXPECT_TRUE(tool.onKeyEvent({EditorKeyEvent::Kind::down, logical_keys::enter}, {}));
  EXPECT_EQ(tool.log, std::vector<std::string>{"key"});
}

TEST_F(ToolFixture, AddingADelegateTwiceKeepsOneSubscription) {
  TestFigureTool delegate;
  int calls = 0;
  main->addDelegate(delegate, [&](const ToolStateValue&) { ++calls; });
  main->addDelegate(delegate, [&](const ToolStateValue&) { ++calls; });
  EXPECT_EQ(main->delegates().size(), 1u);
  delegate.activate(figure("x"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(&delegate.editorCubit(), &editor);
}

TEST_F(ToolFixture, ClosingAToolLeavesItsDelegatesOpen) {
  TestFigureTool delegate;
  int calls = 0;
  main->addDelegate(delegate, [&](const ToolStateValue&) { ++calls; });
  main->close();
  EXPECT_TRUE(main->isClosed());
  EXPECT_FALSE(delegate.isClosed());
  delegate.activate(figure("x"));
  EXPECT_EQ(calls, 0);
}

TEST_F(ToolFixture, DelegatesNeedABoundToolAndRestoringNeedsExtraction) {
  TestFigureTool unbound, delegate;
  EXPECT_THROW(unbound.addDelegate(delegate, [](const ToolStateValue&) {}), std::logic_error);

  main->addDelegate(delegate, [](const ToolStateValue&) {});
  const auto before = main->state();
  try {
    main->restoreState(testState(figure("r")));
    FAIL() << "restoring with a delegate must fail";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "State extraction must be implemented for TestFigureTool");
  }
  EXPECT_EQ(main->state(), before);
}

TEST_F(ToolFixture, DragsGoToTheFirstOwnerAndUnknownHandlesAreReported) {
  const auto h = handle("h");
  TestFigureTool owner({}, {}, {h});
  main->addDelegate(owner, [](const ToolStateValue&) {});
  main->emit(testState(figure("f"), {}, {h}));
  EXPECT_TRUE(main->ToolCubit::onHandleMoved(h, PointerType::primary, {3, 4}));
  ASSERT_EQ(owner.moves.size(), 1u);
  EXPECT_EQ(owner.moves[0].second, QPointF(3, 4));
  EXPECT_TRUE(errors.messages.empty());

  EXPECT_FALSE(main->ToolCubit::onHandleMoved(handle("other"), PointerType::primary, {1, 1}));
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0].rfind("onHandleMoved fired for an unknown handle. Handle: TestHandle(uid: other", 0), 0u);
}

}  // namespace
}  // namespace annotation_editor
