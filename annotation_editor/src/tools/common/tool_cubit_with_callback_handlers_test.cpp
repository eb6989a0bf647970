#include "annotation_editor/src/tools/common/tool_cubit_with_callback_handlers.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/testing/test_tools.h"
#include "platform/testing/debug_print_capture.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

class IdleState : public ClonableToolState<IdleState, FigureToolCubitState> {
 public:
  using ClonableToolState::ClonableToolState;
};
class DrawingState : public ClonableToolState<DrawingState, FigureToolCubitState> {
 public:
  using ClonableToolState::ClonableToolState;
};
// A state class nobody registered a handler for.
class OrphanState : public ClonableToolState<OrphanState, FigureToolCubitState> {
 public:
  using ClonableToolState::ClonableToolState;
};

template <typename S>
ToolStateValue stateOf(int value, std::vector<Value<Handle>> handles = {handle("h")}) {
  return makeValue<S>(std::vector<Value<ToolAction>>{makeValue<ToolActionGoBack>(), makeValue<ToolActionDone>()},
                      figure("f", value), std::move(handles));
}

class IdleHandler : public EditorCallbacksHandler {
 public:
  using EditorCallbacksHandler::EditorCallbacksHandler;
  HandlerAnswer onTap(QPointF, QPointF local, const ToolStateValue&) override {
    return ToolStateStream::of({stateOf<DrawingState>(static_cast<int>(local.x()))});
  }
  HandlerAnswer onToolActionSelected(const ToolStateValue&, const Value<ToolAction>& action) override {
    if (action.as<ToolActionGoBack>()) return ToolStateStream::empty();
    if (action.as<ToolActionDone>()) return ToolStateStream::of({stateOf<DrawingState>(100)});
    return std::nullopt;
  }
};

// Keeps the sink of its pan end answer to deliver later.
class DrawingHandler : public EditorCallbacksHandler {
 public:
  using EditorCallbacksHandler::EditorCallbacksHandler;
  HandlerAnswer onPanUpdate(QPointF, QPointF, const ToolStateValue&) override {
    return ToolStateStream([](std::shared_ptr<ToolStateSink> sink) {
      sink->add(stateOf<DrawingState>(1));
      sink->add(stateOf<DrawingState>(2));
      sink->addError(std::make_exception_ptr(std::runtime_error("pan failed")));
      sink->add(stateOf<DrawingState>(3));
    });
  }
  HandlerAnswer onPanEnd(const ToolStateValue&) override {
    return ToolStateStream([this](std::shared_ptr<ToolStateSink> sink) { later = std::move(sink); });
  }
  HandlerAnswer onHandleMoved(const ToolStateValue&, const Value<Handle>& h, PointerType, QPointF d) override {
    movedHandle = h;
    return ToolStateStream::of({stateOf<DrawingState>(static_cast<int>(d.x()), {h})});
  }
  std::shared_ptr<ToolStateSink> later;
  Value<Handle> movedHandle;
};

class DrawingTool : public ToolCubitWithCallbackHandlers {
 public:
  DrawingTool() : ToolCubitWithCallbackHandlers(stateOf<IdleState>(0)) {}
  void activate(const Value<Figure>&) override { emit(stateOf<IdleState>(0)); }
  void onDeactivated() override {}

  int created = 0;
  std::shared_ptr<DrawingHandler> drawing;

 protected:
  EditorCallbacksHandlers createEditorCallbacksHandlers(EditorCubit&) override {
    ++created;
    auto coordinates = [this](QPointF p) { return processCoordinates(p); };
    drawing = std::make_shared<DrawingHandler>(coordinates);
    return {{typeid(IdleState), std::make_shared<IdleHandler>(coordinates)}, {typeid(DrawingState), drawing}};
  }
};

struct HandlerFixture : ::testing::Test {
  std::shared_ptr<DrawingTool> tool = std::make_shared<DrawingTool>();
  EditorCubit editor{emptyEditorState({typeid(TestFigure)}), {}, {{typeid(TestFigure), tool}}, {}};
  platform::testing::DebugPrintCapture prints;
  ReportedErrors errors;
};

TEST_F(HandlerFixture, EachInputIsAnsweredByTheHandlerOfTheCurrentStateClass) {
  tool->onTap({}, {7, 0});
  EXPECT_EQ(tool->state(), stateOf<DrawingState>(7));
  // The drawing handler does not take taps: nothing is published, nothing raised.
  EXPECT_NO_THROW(tool->onTap({}, {9, 0}));
  EXPECT_EQ(tool->state(), stateOf<DrawingState>(7));
}

TEST_F(HandlerFixture, ToolActionAnswers) {
  EXPECT_TRUE(tool->onToolActionSelected(makeValue<ToolActionGoBack>()));  // empty stream: handled
  EXPECT_EQ(tool->state(), stateOf<IdleState>(0));
  EXPECT_FALSE(tool->onToolActionSelected(makeValue<ToolActionCopy>()));
  // Enter goes through the handler too.
  EXPECT_TRUE(tool->onKeyEvent({EditorKeyEvent::Kind::down, logical_keys::enter}, {}));
  EXPECT_EQ(tool->state(), stateOf<DrawingState>(100));
}

TEST_F(HandlerFixture, DefaultHandleTapFailsWithTheStateAndHandle) {
  try {
    tool->onHandleTap(handle("h"));
    FAIL() << "the default handle tap must fail";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "Handle tap not processed. State: IdleState. Handle: TestHandle(uid: h, selected: false)");
  }
}

TEST_F(HandlerFixture, ADelegateTakingAHandleTapStopsTheHandlerButTapsReachBoth) {
  TestFigureTool delegate({}, {}, {handle("h")});
  tool->addDelegate(delegate, [](const ToolStateValue&) {});
  EXPECT_TRUE(tool->onHandleTap(handle("h")));  // no failure: the handler never saw it
  tool->onTap({}, {3, 0});
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"handleTap:h", "tap"}));
  EXPECT_EQ(tool->state(), stateOf<DrawingState>(3));
}

TEST_F(HandlerFixture, AFailingStreamKeepsWhatItPublishedAndPrintsTheFailure) {
  tool->onTap({}, {0, 0});
  std::vector<ToolStateValue> published;
  auto sub = tool->listen([&](const ToolStateValue& s) { published.push_back(s); });
  tool->onPanUpdate({}, {});
  EXPECT_EQ(published, (std::vector<ToolStateValue>{stateOf<DrawingState>(1), stateOf<DrawingState>(2)}));
  EXPECT_TRUE(prints.printed("pan failed"));
}

TEST_F(HandlerFixture, LateStatesArePublishedUnlessTheToolClosed) {
  tool->onTap({}, {0, 0});
  tool->onPanEnd();
  ASSERT_TRUE(tool->drawing->later);
  tool->drawing->later->add(stateOf<DrawingState>(5));
  EXPECT_EQ(tool->state(), stateOf<DrawingState>(5));
  tool->close();
  tool->drawing->later->add(stateOf<DrawingState>(6));
  EXPECT_EQ(tool->state(), stateOf<DrawingState>(5));
  EXPECT_TRUE(prints.printed("Cannot emit new states after calling close"));
}

TEST_F(HandlerFixture, DragsPassTheStatesOwnHandleAndUnknownHandlesFail) {
  tool->onTap({}, {0, 0});
  // The incoming handle differs from the state's only by its selection.
  EXPECT_TRUE(tool->onHandleMoved(handle("h", true), PointerType::primary, {4, 0}));
  EXPECT_EQ(tool->drawing->movedHandle, handle("h"));
  EXPECT_EQ(tool->state(), stateOf<DrawingState>(4));
  EXPECT_THROW(tool->onHandleMoved(handle("nope"), PointerType::primary, {1, 0}), std::out_of_range);
}

TEST_F(HandlerFixture, AStateWithoutHandlerFailsAndPublishesNothing) {
  tool->emit(stateOf<OrphanState>(0));
  EXPECT_THROW(tool->onTap({}, {}), std::logic_error);
  EXPECT_EQ(tool->state(), stateOf<OrphanState>(0));
  DrawingTool unbound;
  EXPECT_THROW(unbound.onTap({}, {}), std::logic_error);
}

TEST_F(HandlerFixture, BindingAgainBuildsAFreshHandlerMap) {
  auto* first = tool->getCurrentStateCallbackHandler();
  tool->bindTo(editor);
  EXPECT_EQ(tool->created, 2);
  EXPECT_NE(tool->getCurrentStateCallbackHandler(), first);
}

}  // namespace
}  // namespace annotation_editor
