#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/editor/bloc/editor_cubit_listeners.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/testing/test_tools.h"
#include "ostrel_common/models/support/model_errors.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

std::vector<std::string> uids(const FigureList& list) {
  std::vector<std::string> result;
  for (const auto& f : list) result.push_back(f->uid());
  return result;
}

struct EditorFixture : ::testing::Test {
  std::shared_ptr<TestFigureTool> tool = std::make_shared<TestFigureTool>();
  std::shared_ptr<TestNonFigureTool> nonFigure = std::make_shared<TestNonFigureTool>();
  EditorCubit editor{emptyEditorState({typeid(TestFigure)}, {figure("a"), figure("b"), figure("c")}),
                     {},
                     {{typeid(TestFigure), tool}},
                     {nonFigure}};
  ReportedErrors errors;

  void finish(bool save) { platform::testing::run(editor.onFigureToolFinished(save)); }
};

TEST_F(EditorFixture, ActivatingAFigureHandsItToItsTool) {
  EXPECT_TRUE(editor.onFigureActivated(figure("b")));
  EXPECT_EQ(uids(editor.state().figures), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(editor.state().activeFigureToolState->figure(), figure("b"));
  EXPECT_EQ(editor.state().supportedFigureTypes[0].second, FigureToolState::activeTool());
  // Tapping the figure being edited changes nothing.
  const auto before = editor.state();
  EXPECT_TRUE(editor.onFigureActivated(figure("b")));
  EXPECT_EQ(editor.state(), before);
  // The tool's states become the editor's.
  tool->edit(7);
  EXPECT_EQ(editor.state().activeFigureToolState->figure(), figure("b", 7));
  auto names = editor.state().editableAndActiveFigures();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names.back()->uid(), "b");
}

TEST_F(EditorFixture, SwitchingFiguresPutsTheReleasedOneBackLast) {
  editor.onFigureActivated(figure("a"));
  tool->edit(5);
  EXPECT_TRUE(editor.onFigureActivated(figure("c")));
  EXPECT_EQ(uids(editor.state().figures), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(editor.state().figures[1], figure("a", 5));
  EXPECT_EQ(editor.state().activeFigureToolState->figure()->uid(), "c");
}

TEST_F(EditorFixture, AnIncompleteFigureKeepsItsTool) {
  editor.onFigureActivated(figure("a"));
  tool->edit(1, false);
  const auto before = editor.state();
  EXPECT_FALSE(editor.onFigureActivated(figure("c")));
  EXPECT_EQ(editor.state(), before);
}

TEST_F(EditorFixture, FinishingSavesOrDiscardsTheFigure) {
  editor.onFigureActivated(figure("a"));
  tool->edit(3);
  finish(true);
  EXPECT_FALSE(editor.state().activeFigureToolState);
  EXPECT_EQ(uids(editor.state().figures), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(editor.state().supportedFigureTypes[0].second, FigureToolState::idle(true));

  editor.onFigureActivated(figure("b"));
  finish(false);
  EXPECT_EQ(uids(editor.state().figures), (std::vector<std::string>{"c", "a"}));
  // Later states of the released tool no longer reach the editor.
  tool->activate(figure("zz"));
  EXPECT_FALSE(editor.state().activeFigureToolState);
}

TEST_F(EditorFixture, SavingAnIncompleteFigureFailsAndFinishingWithoutToolFails) {
  EXPECT_THROW(finish(true), std::logic_error);
  editor.onFigureActivated(figure("a"));
  tool->edit(0, false);
  EXPECT_THROW(finish(true), std::logic_error);
}

TEST_F(EditorFixture, UnknownFiguresAreReportedAndNotActivated) {
  EXPECT_FALSE(editor.onFigureActivated(figure("a", 9)));
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0].rfind("Tried to activate an unknown figure. Figure: TestFigure(a)", 0), 0u);
  EXPECT_TRUE(editor.onFigureActivated(figure("new"), true));
  EXPECT_EQ(editor.state().activeFigureToolState->figure()->uid(), "new");
}

TEST_F(EditorFixture, CreatingAFigureRespectsTheTool) {
  tool->canAdd = false;
  editor.onFigureCreateRequested(typeid(TestFigure));
  EXPECT_FALSE(editor.state().activeFigureToolState);
  tool->canAdd = true;
  editor.onFigureCreateRequested(typeid(TestFigure));
  EXPECT_EQ(editor.state().activeFigureToolState->figure()->uid(), "new-1");
}

TEST_F(EditorFixture, FigureListOperations) {
  editor.insertFigure(figure("first"), -3);
  editor.insertFigure(figure("last"), 99);
  editor.addFigure(figure("a", 4));  // uid already there
  EXPECT_EQ(uids(editor.state().figures), (std::vector<std::string>{"first", "a", "b", "c", "last"}));

  const auto before = editor.state();
  editor.replaceFiguresByUid({{"nobody", figure("nobody")}});
  editor.onExternalFiguresUpdated({figure("a", 1)});
  EXPECT_EQ(editor.state(), before);

  editor.replaceFigureByUid("b", figure("b", 2));
  editor.removeFigureByUid("first");
  EXPECT_EQ(editor.state().figures[1], figure("b", 2));

  editor.onFigureActivated(figure("c"));
  editor.onExternalFiguresUpdated({figure("c"), figure("ext")});
  EXPECT_EQ(uids(editor.state().figures), (std::vector<std::string>{"a", "b", "last", "ext"}));

  const FigureList overlay(std::vector<Value<Figure>>{figure("o")});
  editor.setOverlayFigures(overlay);
  const auto withOverlay = editor.state();
  editor.setOverlayFigures(FigureList(overlay.copy()));  // same elements in a new list
  EXPECT_TRUE(editor.state().overlayFigures.sameList(withOverlay.overlayFigures));
}

TEST_F(EditorFixture, NonSelectedCorrections) {
  editor.toggleNonSelectedFigureTypeVisibility(typeid(TestFigure));
  EXPECT_FALSE(editor.state().nonSelectedStateCorrections.isFigureTypeVisible(typeid(TestFigure)));
  editor.setNonSelectedFigureTypesVisible({typeid(OtherFigure)}, true);
  EXPECT_TRUE(editor.state().nonSelectedStateCorrections.hiddenFigureTypes.empty());
  editor.changeNonSelectedFiguresOpacity(0.5);
  EXPECT_EQ(editor.state().nonSelectedStateCorrections.extraOpacityModifier, 0.5);
}

TEST_F(EditorFixture, RestoringAStateWithoutAFigureToolLetsTheToolGo) {
  editor.onFigureActivated(figure("a"));
  tool->edit(4);
  finish(true);
  const auto saved = editor.state();
  editor.onFigureActivated(figure("a", 4));
  editor.restoreState(saved);
  EXPECT_FALSE(editor.state().activeFigureToolState);
  EXPECT_EQ(tool->log.back(), "deactivated");
  // A late state of the released tool cannot bring its figure back a second time.
  tool->activate(figure("a", 5));
  EXPECT_EQ(editor.state(), saved);
}

TEST_F(EditorFixture, RestoringResetsAnotherNonFigureTool) {
  const auto recorded = editor.state();
  editor.activateNonFigureTool(typeid(TestNonFigureTool));
  ASSERT_TRUE(editor.state().activeNonFigureToolState);
  editor.restoreState(recorded);
  EXPECT_EQ(nonFigure->log, (std::vector<std::string>{"activate", "reset"}));
  EXPECT_FALSE(editor.state().activeNonFigureToolState);
}

TEST_F(EditorFixture, ClosingClosesToolsAndIgnoresLaterCalls) {
  editor.close();
  EXPECT_TRUE(tool->isClosed());
  EXPECT_TRUE(nonFigure->isClosed());
  EXPECT_FALSE(editor.onFigureActivated(figure("a")));
}

TEST(EditorCubitQueries, CanSelectDependsOnTheRegisteredTools) {
  auto tool = std::make_shared<TestFigureTool>();
  EditorCubit editor(emptyEditorState({typeid(TestFigure), typeid(OtherFigure)}), {}, {{typeid(TestFigure), tool}}, {});
  EXPECT_TRUE(editor.hasToolFor(typeid(TestFigure)));
  EXPECT_FALSE(editor.hasToolFor(typeid(OtherFigure)));
  // A type without tool is idle and cannot add figures.
  EXPECT_EQ(editor.state().supportedFigureTypes[1].second, FigureToolState::idle(false));
}

}  // namespace
}  // namespace annotation_editor

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

class FigureCountListener : public EditorCubitListener {
 public:
  void listen(const EditorCubitState& state) override { counts.push_back(state.figures.size()); }
  bool listenWhen(const EditorCubitState& previous, const EditorCubitState& current) const override {
    return previous.figures.size() != current.figures.size();
  }
  std::vector<std::size_t> counts;
};

TEST(EditorCubitListeners, ListenWhenFiltersAndCorrectionsDim) {
  EditorCubit editor(emptyEditorState({typeid(TestFigure)}), {}, {}, {});
  auto listener = std::make_shared<FigureCountListener>();
  auto sub = attachListener(editor, listener);
  editor.addFigure(figure("a"));
  editor.changeNonSelectedFiguresOpacity(0.5);
  editor.addFigure(figure("b"));
  EXPECT_EQ(listener->counts, (std::vector<std::size_t>{1, 2}));

  const QColor opaque(10, 20, 30);
  EXPECT_EQ(NonSelectedStateCorrections{}.applyToColor(opaque), opaque);
  const auto dimmed = editor.state().nonSelectedStateCorrections.applyToColor(opaque);
  EXPECT_EQ(dimmed.rgb(), opaque.rgb());
  EXPECT_NEAR(dimmed.alphaF(), 0.5, 0.01);
  auto noOp = CallbackBasedEditorCubitListener::noOp();
  noOp.listen(editor.state());  // does nothing, fails nothing
}

}  // namespace
}  // namespace annotation_editor

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

// An editor whose test figures play the cuboid tracks.
class TrackEditor : public EditorCubit {
 public:
  using EditorCubit::EditorCubit;

 protected:
  std::optional<FigureType> cuboidTrackFigureType() const override { return FigureType(typeid(TestFigure)); }
};

TEST(EditorAtomicDocument, ReplacesTheDocumentAndTheEditedTrackInOneStep) {
  auto tool = std::make_shared<TestFigureTool>();
  TrackEditor editor(emptyEditorState({typeid(TestFigure)}, {figure("a"), figure("b")}), {}, {{typeid(TestFigure), tool}}, {});
  editor.onFigureActivated(editor.state().figures[0]);
  const auto active = editor.state().activeFigureToolState->figure();

  const auto a2 = figure("a", 2);
  const auto c = figure("c");
  EXPECT_FALSE(editor.replaceActiveFigureDocumentAtomically(a2, FigureList({a2, c}), figure("a")));  // not the very figure
  EXPECT_THROW(editor.replaceActiveFigureDocumentAtomically(a2, FigureList({a2, figure("a")}), active),
               ostrel_common::StateError);
  EXPECT_THROW(editor.replaceActiveFigureDocumentAtomically(a2, FigureList({c}), active), ostrel_common::StateError);

  int published = 0;
  auto sub = editor.listen([&](const EditorCubitState&) { ++published; });
  EXPECT_TRUE(editor.replaceActiveFigureDocumentAtomically(a2, FigureList({c, a2}), active));
  EXPECT_EQ(published, 1);
  EXPECT_EQ(editor.state().activeFigureToolState->figure(), a2);
  EXPECT_EQ(uids(editor.state().figures), std::vector<std::string>{"c"});
  tool->edit(5);
  EXPECT_EQ(editor.state().activeFigureToolState->figure(), figure("a", 5));

  EditorCubit plain(emptyEditorState({typeid(TestFigure)}, {figure("x")}), {}, {{typeid(TestFigure), std::make_shared<TestFigureTool>()}}, {});
  plain.onFigureActivated(figure("x"));
  const auto x = figure("x", 1);
  EXPECT_FALSE(plain.replaceActiveFigureDocumentAtomically(x, FigureList({x}), plain.state().activeFigureToolState->figure()));
}

}  // namespace
}  // namespace annotation_editor
