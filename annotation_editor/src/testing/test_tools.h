#pragma once
// Small figures and tools for tests of the tool framework and the editor.
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/utils/programming_errors.h"
#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/tools/bloc/tool_cubit.h"

namespace annotation_editor::testing {

struct TestData : FigureData {
  int value = 0;
  bool valid = true;
  friend bool operator==(const TestData&, const TestData&) = default;
};

class TestFigure : public FigureOf<TestData, NoFigureAttributes> {
 public:
  explicit TestFigure(std::optional<std::string> uid, int value = 0, bool valid = true)
      : FigureOf(std::move(uid), TestData{{}, value, valid}, NoFigureAttributes{}) {}
  bool isValid() const override { return data().valid; }
};

// A second figure type.
class OtherFigure : public FigureOf<TestData, NoFigureAttributes> {
 public:
  explicit OtherFigure(std::optional<std::string> uid) : FigureOf(std::move(uid), TestData{}, NoFigureAttributes{}) {}
  bool isValid() const override { return true; }
};

inline Value<Figure> figure(const std::string& uid, int value = 0, bool valid = true) {
  return makeValue<TestFigure>(uid, value, valid);
}

class TestHandle : public Handle {
 public:
  using Handle::Handle;
  Value<Handle> copyWith(bool selected) const override { return makeValue<TestHandle>(uid(), selected); }
};

inline Value<Handle> handle(const std::string& uid, bool selected = false) {
  return makeValue<TestHandle>(uid, selected);
}

class TestToolState : public ClonableToolState<TestToolState, FigureToolCubitState> {
 public:
  using ClonableToolState::ClonableToolState;
  bool storeToUndoRedo() const override { return store; }
  bool store = false;
};

inline Value<ToolCubitState> testState(Value<Figure> f, std::vector<Value<ToolAction>> actions = {},
                                       std::vector<Value<Handle>> handles = {}, ToolStateOptions options = {},
                                       bool store = false) {
  auto state = std::make_shared<TestToolState>(std::move(actions), std::move(f), std::move(handles), std::move(options));
  state->store = store;
  return Value<ToolCubitState>(std::shared_ptr<const ToolCubitState>(std::move(state)));
}

// Records every input it gets; answers `accept` to the input operations that answer.
class TestFigureTool : public FigureToolCubit {
 public:
  explicit TestFigureTool(ToolStateOptions options = {}, std::vector<Value<ToolAction>> actions = {},
                          std::vector<Value<Handle>> handles = {})
      : FigureToolCubit(testState({}, actions, handles, options)),
        options_(std::move(options)),
        actions_(std::move(actions)),
        handles_(std::move(handles)) {}

  void activate(const Value<Figure>& f) override {
    log.push_back("activate");
    emit(testState(f ? f : figure("new-" + std::to_string(++created_)), actions_, handles_, options_));
  }
  void onDeactivated() override {
    log.push_back("deactivated");
    emit(testState({}, actions_, handles_, options_));
  }
  bool canAddMoreFigures() const override { return canAdd; }

  // Publishes a state with the figure changed to `value`.
  void edit(int value, bool valid = true) {
    emit(testState(makeValue<TestFigure>(figureState().figure()->uid(), value, valid), actions_,
                   state()->handles(), options_, storeEdits));
  }

  void onTap(QPointF g, QPointF l) override {
    log.push_back("tap");
    ToolCubit::onTap(g, l);
  }
  void onPanUpdate(QPointF g, QPointF l) override {
    log.push_back("panUpdate");
    lastPan = l;
    ToolCubit::onPanUpdate(g, l);
  }
  void onPointerDown(PointerType t, QPointF p, QPointF l) override {
    log.push_back("pointerDown");
    pointerTypes.push_back(t);
    ToolCubit::onPointerDown(t, p, l);
  }
  void onPointerUp(PointerType t, QPointF p) override {
    log.push_back("pointerUp");
    pointerTypes.push_back(t);
    ToolCubit::onPointerUp(t, p);
  }
  void onDoubleTap(QPointF l) override {
    log.push_back("doubleTap");
    lastDoubleTap = l;
    ToolCubit::onDoubleTap(l);
  }
  void onPanStart(QPointF g, QPointF l) override {
    log.push_back("panStart");
    ToolCubit::onPanStart(g, l);
  }
  void onPanEnd() override {
    log.push_back("panEnd");
    ToolCubit::onPanEnd();
  }
  void onHoverPointerMove(QPointF p, QPointF l) override {
    log.push_back("hover");
    ToolCubit::onHoverPointerMove(p, l);
  }
  bool onKeyEvent(const EditorKeyEvent& e, const LogicalKeySet& keys) override {
    log.push_back("key");
    return ToolCubit::onKeyEvent(e, keys) || acceptKeys;
  }
  bool onToolActionSelected(const Value<ToolAction>& action) override {
    log.push_back("action:" + action->describe());
    return ToolCubit::onToolActionSelected(action) || accept;
  }
  bool onHandleTap(const Value<Handle>& h) override {
    log.push_back("handleTap:" + h->uid());
    return ToolCubit::onHandleTap(h) || accept;
  }
  bool onHandleMoved(const Value<Handle>& h, PointerType type, QPointF offset) override {
    log.push_back("handleMoved:" + h->uid());
    moves.emplace_back(type, offset);
    return ToolCubit::onHandleMoved(h, type, offset) || accept;
  }

  std::vector<std::string> log;
  std::vector<std::pair<PointerType, QPointF>> moves;
  QPointF lastPan;
  QPointF lastDoubleTap;
  std::vector<PointerType> pointerTypes;
  bool accept = true;
  bool acceptKeys = false;
  bool canAdd = true;
  bool storeEdits = false;

 private:
  ToolStateOptions options_;
  std::vector<Value<ToolAction>> actions_;
  std::vector<Value<Handle>> handles_;
  int created_ = 0;
};

class TestNonFigureTool : public NonFigureToolCubit {
 public:
  explicit TestNonFigureTool(std::string id = "test-non-figure", bool listensToTap = true)
      : NonFigureToolCubit(idle(id, listensToTap)), id_(std::move(id)), listensToTap_(listensToTap) {}

  std::string toolId() const override { return id_; }
  void activate() override {
    log.push_back("activate");
    emit(makeValue<State>(id_, std::vector<Value<ToolAction>>{makeValue<ToolActionDone>()},
                          std::vector<Value<Handle>>{}, std::vector<Value<Figure>>{}, listensToTap_));
  }
  void reset() override {
    log.push_back("reset");
    emit(idle(id_, listensToTap_));
  }
  void onTap(QPointF g, QPointF l) override {
    log.push_back("tap");
    ToolCubit::onTap(g, l);
  }

  std::vector<std::string> log;

 private:
  class State : public ClonableToolState<State, NonFigureToolCubitState> {
   public:
    using ClonableToolState::ClonableToolState;
  };
  static Value<ToolCubitState> idle(const std::string& id, bool listensToTap) {
    return makeValue<State>(id, std::vector<Value<ToolAction>>{}, std::vector<Value<Handle>>{},
                            std::vector<Value<Figure>>{}, listensToTap);
  }
  std::string id_;
  bool listensToTap_;
};

inline EditorCubitState emptyEditorState(std::vector<FigureType> types, std::vector<Value<Figure>> figures = {}) {
  EditorCubitState state;
  state.figures = std::move(figures);
  state.coordinatesProcessor = makeValue<IdentityCoordinatesProcessor>();
  for (auto type : types) state.supportedFigureTypes.emplace_back(type, FigureToolState::idle(true));
  return state;
}

// Collects the programming errors reported while it lives.
class ReportedErrors {
 public:
  ReportedErrors() {
    previous_ = setProgrammingErrorSink([this](std::string_view m) { messages.emplace_back(m); });
  }
  ~ReportedErrors() { setProgrammingErrorSink(std::move(previous_)); }
  std::vector<std::string> messages;

 private:
  ProgrammingErrorSink previous_;
};

}  // namespace annotation_editor::testing
