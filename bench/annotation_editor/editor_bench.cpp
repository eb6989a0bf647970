// The editor core with 10,000 figures: one pointer move routed to the active tool and published
// as the new editor state, and undo and redo of 10,000 recorded steps.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "annotation_editor/src/testing/test_tools.h"
#include "annotation_editor/src/undo_redo/editor_undo_redo_cubit.h"

namespace {

using namespace annotation_editor;
using namespace annotation_editor::testing;

constexpr int kFigures = 10'000;

// A tool that moves its figure with every pan update.
class PanTool : public TestFigureTool {
 public:
  PanTool() : TestFigureTool(panListening()) {}
  void onPanUpdate(QPointF, QPointF local) override { edit(static_cast<int>(local.x())); }

 private:
  static ToolStateOptions panListening() {
    ToolStateOptions options;
    options.listensToScreenPanConfig = PanListenerConfig{true, false};
    return options;
  }
};

std::vector<Value<Figure>> manyFigures() {
  std::vector<Value<Figure>> figures;
  figures.reserve(kFigures);
  for (int i = 0; i < kFigures; ++i) {
    std::string uid = "f";  // appended, not concatenated: GCC 12 warns falsely on "f" + string
    uid += std::to_string(i);
    figures.push_back(figure(uid));
  }
  return figures;
}

struct Editor {
  Editor() : editor(emptyEditorState({typeid(TestFigure)}, manyFigures()), {}, {{typeid(TestFigure), tool}}, {}) {
    editor.onFigureActivated(editor.state().figures[kFigures / 2]);
  }
  std::shared_ptr<PanTool> tool = std::make_shared<PanTool>();
  EditorCubit editor;
};

void BM_PointerMoveToActiveTool(benchmark::State& state) {
  Editor e;
  int published = 0;
  auto sub = e.editor.listen([&](const EditorCubitState&) { ++published; });
  int x = 0;
  for (auto _ : state) {
    e.editor.onPanUpdate({0, 0}, QPointF(++x, 0));
    benchmark::DoNotOptimize(e.editor.state().activeFigureToolState.get());
  }
  if (published != x) state.SkipWithError("a pointer move did not publish a new editor state");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerMoveToActiveTool);

void BM_UndoRedo10000Steps(benchmark::State& state) {
  Editor e;
  e.tool->storeEdits = true;
  EditorUndoRedoCubit undo(e.editor);
  for (int i = 1; i <= kFigures; ++i) e.tool->edit(i);
  if (undo.state().history.size() != kFigures + 1) state.SkipWithError("edits were not recorded");
  for (auto _ : state) {
    for (int i = 0; i < kFigures; ++i) undo.undo();
    for (int i = 0; i < kFigures; ++i) undo.redo();
  }
  if (e.editor.state().activeFigureToolState->figure().as<TestFigure>()->data().value != kFigures) {
    state.SkipWithError("redo did not return to the last edit");
  }
  state.SetItemsProcessed(state.iterations() * 2 * kFigures);
}
BENCHMARK(BM_UndoRedo10000Steps)->Unit(benchmark::kMillisecond);

}  // namespace
