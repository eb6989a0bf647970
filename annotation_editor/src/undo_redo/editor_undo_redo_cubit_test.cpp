#include "annotation_editor/src/undo_redo/editor_undo_redo_cubit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "annotation_editor/src/testing/test_tools.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

// Adds one figure; undoing removes it again.
class AddFigureCommand : public EditorUndoCommand {
 public:
  explicit AddFigureCommand(Value<Figure> figure) : figure_(std::move(figure)) {}
  void undo(EditorCubit& editor) override { editor.removeFigureByUid(figure_->uid()); }
  void redo(EditorCubit& editor) override { editor.addFigure(figure_); }

 private:
  Value<Figure> figure_;
};

struct UndoFixture : ::testing::Test {
  std::shared_ptr<TestFigureTool> tool = std::make_shared<TestFigureTool>(ToolStateOptions{}, std::vector<Value<ToolAction>>{},
                                                                          std::vector<Value<Handle>>{handle("h")});
  EditorCubit editor{emptyEditorState({typeid(TestFigure)}, {figure("a"), figure("b")}), {}, {{typeid(TestFigure), tool}}, {}};
  EditorUndoRedoCubit undo{editor};

  void finish(bool save) { platform::testing::run(editor.onFigureToolFinished(save)); }

  // Every figure of the document once, the edited one included, by uid and value.
  std::vector<std::string> document() const {
    std::vector<std::string> items;
    for (const auto& f : editor.state().editableAndActiveFigures()) {
      items.push_back(f->uid() + "=" + std::to_string(f.as<TestFigure>()->data().value));
    }
    std::sort(items.begin(), items.end());
    return items;
  }
};

TEST_F(UndoFixture, FreshHolderHasNothingToUndoOrRedo) {
  EXPECT_EQ(editor.undoRedoCubit, &undo);
  EXPECT_FALSE(undo.state().canUndo());
  EXPECT_FALSE(undo.state().canRedo());
  int published = 0;
  auto sub = undo.listen([&](const auto&) { ++published; });
  undo.undo();
  undo.redo();
  EXPECT_EQ(published, 0);
}

TEST_F(UndoFixture, RecordsTakingReleasingAndStoredEditsOnly) {
  struct Step {
    const char* name;
    std::function<void(UndoFixture&)> run;
    std::size_t historySize;
  };
  const std::vector<Step> steps = {
      {"activate", [](UndoFixture& f) { f.editor.onFigureActivated(figure("a")); }, 2},
      {"edit not stored", [](UndoFixture& f) { f.tool->edit(1); }, 2},
      {"handle selection only", [](UndoFixture& f) {
         f.tool->storeEdits = true;
         f.tool->onHandleSelectionChanged(handle("h"), true);
       }, 2},
      {"stored edit", [](UndoFixture& f) { f.tool->edit(2); }, 3},
      {"finish", [](UndoFixture& f) { f.finish(true); }, 4},
      {"figure added without tool", [](UndoFixture& f) { f.editor.addFigure(figure("x")); }, 4},
  };
  for (const auto& step : steps) {
    step.run(*this);
    EXPECT_EQ(undo.state().history.size(), step.historySize) << step.name;
  }
}

TEST_F(UndoFixture, UndoAndRedoSequencesNeverLoseOrDuplicateAFigure) {
  tool->storeEdits = true;
  editor.onFigureActivated(figure("a"));
  tool->edit(1);
  tool->edit(2);
  finish(true);
  editor.onFigureActivated(figure("b"));
  tool->edit(7);
  finish(true);

  struct Step {
    bool undoing;
    std::vector<std::string> document;
    const char* activeUid;
  };
  const std::vector<Step> steps = {
      {true, {"a=2", "b=7"}, "b"},   // b's tool back at its last stored edit
      {true, {"a=2", "b=0"}, "b"},   // b just taken
      {true, {"a=2", "b=0"}, nullptr},
      {true, {"a=2", "b=0"}, "a"},   // a's tool just before it finished
      {true, {"a=1", "b=0"}, "a"},
      {true, {"a=0", "b=0"}, "a"},
      {true, {"a=0", "b=0"}, nullptr},  // the baseline
      {true, {"a=0", "b=0"}, nullptr},  // nothing left to undo
      {false, {"a=0", "b=0"}, "a"},
      {false, {"a=1", "b=0"}, "a"},
      {false, {"a=2", "b=0"}, "a"},
      {false, {"a=2", "b=0"}, nullptr},
      {false, {"a=2", "b=0"}, "b"},
      {false, {"a=2", "b=7"}, "b"},
      {false, {"a=2", "b=7"}, nullptr},
      {false, {"a=2", "b=7"}, nullptr},  // nothing left to redo
  };
  int i = 0;
  for (const auto& step : steps) {
    step.undoing ? undo.undo() : undo.redo();
    EXPECT_EQ(document(), step.document) << "step " << i;
    const auto& active = editor.state().activeFigureToolState;
    EXPECT_EQ(active ? active->figure()->uid() : "", step.activeUid ? step.activeUid : "") << "step " << i;
    ++i;
  }
  // Input reaches the restored tool again after undoing into an edit.
  undo.undo();
  undo.undo();
  tool->edit(9);
  EXPECT_EQ(document(), (std::vector<std::string>{"a=2", "b=9"}));
}

TEST_F(UndoFixture, CommandsAreUndoneRedoneAndRebaseTheSnapshot) {
  editor.addFigure(figure("c"));
  undo.pushCommand(std::make_shared<AddFigureCommand>(figure("c")));
  EXPECT_TRUE(undo.state().canUndo());
  undo.undo();
  EXPECT_EQ(document(), (std::vector<std::string>{"a=0", "b=0"}));
  // The baseline now shows the figures the command left behind.
  EXPECT_EQ(undo.state().history.at(0).snapshot->figures.size(), 2u);
  undo.redo();
  EXPECT_EQ(document(), (std::vector<std::string>{"a=0", "b=0", "c=0"}));

  undo.undo();
  undo.pushCommand(std::make_shared<AddFigureCommand>(figure("d")));
  EXPECT_FALSE(undo.state().canRedo());
}

class InterceptingTool : public TestFigureTool, public UndoRedoInterceptingTool {
 public:
  std::shared_ptr<EditorUndoCommand> interceptUndo() override { return std::exchange(pending, nullptr); }
  std::shared_ptr<EditorUndoCommand> pending;
};

TEST(EditorUndoRedo, AnInterceptedStepIsUndoneWithoutShorteningTheHistory) {
  auto tool = std::make_shared<InterceptingTool>();
  EditorCubit editor(emptyEditorState({typeid(TestFigure)}, {figure("a")}), {}, {{typeid(TestFigure), tool}}, {});
  EditorUndoRedoCubit undo(editor);
  editor.onFigureActivated(figure("a"));
  editor.addFigure(figure("p"));
  tool->pending = std::make_shared<AddFigureCommand>(figure("p"));
  const auto length = undo.state().history.size();
  undo.undo();
  EXPECT_EQ(undo.state().history.size(), length);
  EXPECT_TRUE(editor.state().figures.empty());
  undo.redo();
  EXPECT_EQ(undo.state().history.size(), length + 1);
  EXPECT_EQ(editor.state().figures.size(), 1u);
}

TEST(UndoRedoHistory, AChangeAfterUndoEmptiesTheRedoList) {
  UndoRedoHistory<std::string> history;
  history.changeAdded("a");
  history.changeAdded("b");
  EXPECT_EQ(history.undoRequested(), "b");
  history.changeAdded("c");
  EXPECT_EQ(history.redoRequested(), std::nullopt);
  EXPECT_EQ(history.undoRequested(), "c");
  EXPECT_EQ(history.redoRequested(), "c");
}

TEST(PersistentStack, CopiesShareAndStayUnchanged) {
  PersistentStack<int> a;
  const auto b = a.push(1).push(2).push(3);
  const auto c = b.pop().push(4);
  EXPECT_EQ(b.toVector(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(c.toVector(), (std::vector<int>{4, 2, 1}));
  EXPECT_EQ(b.replaceAt(1, 9).toVector(), (std::vector<int>{3, 9, 1}));
  EXPECT_FALSE(b == c);
  EXPECT_TRUE(b.pop() == c.pop());
  // A long chain is released without deep recursion.
  PersistentStack<int> deep;
  for (int i = 0; i < 1'000'000; ++i) deep = deep.push(i);
  EXPECT_EQ(deep.size(), 1'000'000u);
}

}  // namespace
}  // namespace annotation_editor
