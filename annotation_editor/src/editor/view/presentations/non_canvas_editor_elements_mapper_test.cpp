#include "annotation_editor/src/editor/view/presentations/non_canvas_editor_elements_mapper.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/testing/test_tools.h"

namespace annotation_editor {
namespace {

using testing::TestFigure;

enum class Place { Top, Bottom, Notes, Overlay };

class Places : public NonCanvasElementsLocationResolver<Place> {
 public:
  std::vector<Place> allPossibleLocations() const override {
    return {Place::Top, Place::Bottom, Place::Notes, Place::Overlay};
  }
  Place createFigureElementLocation() const override { return Place::Bottom; }
  Place getToolActionLocation(const Value<ToolAction>&) const override { return Place::Bottom; }
  Place getExtraInfoLocation() const override { return Place::Notes; }
  Place getEditorActionLocation(const Value<EditorActionCubitState>&) const override { return Place::Top; }
  Place getUndoLocation() const override { return Place::Top; }
  Place getRedoLocation() const override { return Place::Top; }
  Place getActivityIndicatorLocation() const override { return Place::Overlay; }
};

class NonFigureState : public ClonableToolState<NonFigureState, NonFigureToolCubitState> {
 public:
  using ClonableToolState::ClonableToolState;
};

Value<EditorLayoutElementPresentation> textButton(const std::string& text) {
  return makeValue<TextButtonPresentation>(text, std::nullopt, std::nullopt, false, true);
}

// Knows only ToolActionDone.
Value<EditorLayoutElementPresentation> doneOnly(const Value<ToolAction>& action) {
  if (action.as<ToolActionDone>()) return textButton("Done");
  return {};
}

struct Fixture {
  explicit Fixture(bool hide, bool undoRedo = true,
                   std::vector<std::pair<std::string, EditorActionElementBuilder>> builders = {}) {
    auto figureMapper = std::make_shared<TextButtonFigureToolButtonToPresentationMapper>(
        std::map<FigureType, ToolTextConfiguration>{
            {typeid(TestFigure),
             ToolTextConfiguration{"Add box", {{"cuboid_key_frames", "Add cuboid (key frames)"}}, "plain_key"}}},
        QColor(1, 1, 1), false);
    auto resolver = std::make_shared<NonCanvasElementsPresentationResolver>(figureMapper, doneOnly, builders);
    mapper = std::make_unique<NonCanvasEditorElementsMapper<Place>>(hide, std::make_shared<Places>(), resolver,
                                                                    undoRedo);
  }
  std::vector<EditorLayoutElementToWidget> at(const EditorCubitState& state, Place place) const {
    for (auto& entry : mapper->getLayout(state)) {
      if (entry.first == place) return entry.second;
    }
    ADD_FAILURE() << "place missing";
    return {};
  }
  std::unique_ptr<NonCanvasEditorElementsMapper<Place>> mapper;
};

Value<FigureToolCubitState> figureTool(std::vector<Value<ToolAction>> actions, ToolStateOptions options = {}) {
  return testing::testState(makeValue<TestFigure>("f1"), std::move(actions), {}, std::move(options))
      .cast<FigureToolCubitState>();
}

TEST(NonCanvasEditorElementsMapper, EmptyStateGivesEveryPlaceInOrderWithOnlyUndoRedo) {
  const auto layout = Fixture(true).mapper->getLayout(testing::emptyEditorState({}));
  ASSERT_EQ(layout.size(), 4u);
  EXPECT_EQ(layout[0].first, Place::Top);
  EXPECT_EQ(layout[3].first, Place::Overlay);
  ASSERT_EQ(layout[0].second.size(), 2u);
  EXPECT_NE(layout[0].second[0].element.as<UndoEditorLayoutElement>(), nullptr);
  EXPECT_NE(layout[0].second[1].element.as<RedoEditorLayoutElement>(), nullptr);
  EXPECT_EQ(layout[0].second[0].view, ElementView::UndoRedo);
  for (std::size_t i = 1; i < layout.size(); ++i) EXPECT_TRUE(layout[i].second.empty());
  EXPECT_TRUE(Fixture(true, false).mapper->getLayout(testing::emptyEditorState({}))[0].second.empty());
}

TEST(NonCanvasEditorElementsMapper, CreationButtonsWithVariantsHiddenWhileAToolIsActiveWhenAsked) {
  auto state = testing::emptyEditorState({typeid(TestFigure)});
  const auto idle = Fixture(true).at(state, Place::Bottom);
  ASSERT_EQ(idle.size(), 2u);
  const auto* main = idle[0].element.as<CreateFigureEditorLayoutElement>();
  const auto* variant = idle[1].element.as<CreateFigureEditorLayoutElement>();
  ASSERT_TRUE(main && variant);
  EXPECT_EQ(main->creationKey(), std::optional<std::string>("plain_key"));
  EXPECT_EQ(variant->creationKey(), std::optional<std::string>("cuboid_key_frames"));
  EXPECT_EQ(variant->presentation().as<TextButtonPresentation>()->text(), "Add cuboid (key frames)");

  state.activeFigureToolState = figureTool({makeValue<ToolActionDone>()});
  EXPECT_EQ(Fixture(true).at(state, Place::Bottom).size(), 1u);  // the tool action only
  const auto shown = Fixture(false).at(state, Place::Bottom);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0].element.as<CreateFigureEditorLayoutElement>(), nullptr);
  EXPECT_NE(shown[2].element.as<ToolActionEditorLayoutElement>(), nullptr);
}

TEST(NonCanvasEditorElementsMapper, NonFigureToolActionsReplaceTheFigureToolsButItsNotesStay) {
  ToolStateOptions options;
  options.extraInfoList = {makeValue<MessageExtraInfo>("hint"), makeValue<ExtraInfoCannotResolveOverlaps>()};
  auto state = testing::emptyEditorState({});
  state.activeFigureToolState = figureTool({makeValue<ToolActionDone>()}, options);
  state.activeNonFigureToolState = makeValue<NonFigureState>("ruler", std::vector<Value<ToolAction>>{},
                                                             std::vector<Value<Handle>>{},
                                                             std::vector<Value<Figure>>{}, false);
  const Fixture fixture(true);
  EXPECT_TRUE(fixture.at(state, Place::Bottom).empty());
  const auto notes = fixture.at(state, Place::Notes);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NE(notes[0].element->presentation().as<UserNotePresentation>(), nullptr);
  EXPECT_NE(notes[1].element->presentation().as<ErrorPresentation>(), nullptr);
}

TEST(NonCanvasEditorElementsMapper, UnpresentableInputsAreReportedAndTheRestStays) {
  class Unknown : public ExtraInfo {};
  ToolStateOptions options;
  options.extraInfoList = {makeValue<Unknown>(), makeValue<ErrorExtraInfo>("bad")};
  auto state = testing::emptyEditorState({});
  state.activeFigureToolState = figureTool({makeValue<ToolActionSelectAll>()}, options);
  testing::ReportedErrors reported;
  const Fixture fixture(true);
  const auto actions = fixture.at(state, Place::Bottom);
  ASSERT_EQ(actions.size(), 1u);
  const auto* fallback = actions[0].element->presentation().as<TextButtonPresentation>();
  ASSERT_NE(fallback, nullptr);
  EXPECT_NE(fallback->text().find("ToolActionSelectAll"), std::string::npos);
  EXPECT_TRUE(fallback->expanded());
  EXPECT_EQ(fixture.at(state, Place::Notes).size(), 1u);
  ASSERT_FALSE(reported.messages.empty());
  EXPECT_EQ(reported.messages[0].rfind("Tool action does not have presentation: ", 0), 0u);
}

TEST(NonCanvasEditorElementsMapper, LaterEditorActionBuilderWinsAndUnknownIdsFallBack) {
  const auto builder = [](const std::string& text) -> EditorActionElementBuilder {
    return [text](const Value<EditorActionCubitState>& s) -> Value<EditorLayoutElement> {
      return makeValue<EditorActionEditorLayoutElement>(textButton(text), s->id());
    };
  };
  const Fixture fixture(true, false, {{"submit", builder("first")}, {"submit", builder("second")}});
  auto state = testing::emptyEditorState({});
  state.editorActionStates = {makeValue<EditorActionCubitState>("submit", true),
                              makeValue<EditorActionCubitState>("hidden", false),
                              makeValue<EditorActionCubitState>("other", true)};
  testing::ReportedErrors reported;
  const auto top = fixture.at(state, Place::Top);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].element->presentation().as<TextButtonPresentation>()->text(), "second");
  EXPECT_EQ(*top[1].element, EditorActionEditorLayoutElement(textButton("other"), "other"));
  EXPECT_EQ(reported.messages, std::vector<std::string>{"Editor action does not have layout element: other"});
}

TEST(NonCanvasEditorElementsMapper, FigureToolIndicatorWinsOverTheEditors) {
  auto state = testing::emptyEditorState({});
  state.editorActivityIndicator = ActivityIndicatorConfig{"Saving"};
  const Fixture fixture(true, false);
  auto overlay = fixture.at(state, Place::Overlay);
  ASSERT_EQ(overlay.size(), 1u);
  EXPECT_EQ(overlay[0].view, ElementView::ActivityOverlay);
  EXPECT_EQ(overlay[0].element->presentation().as<ActivityIndicatorEditorLayoutElementPresentation>()->indicator(),
            ActivityIndicatorConfig{"Saving"});
  ToolStateOptions options;
  options.activityIndicator = ActivityIndicatorConfig{"Snapping"};
  state.activeFigureToolState = figureTool({}, options);
  overlay = fixture.at(state, Place::Overlay);
  ASSERT_EQ(overlay.size(), 1u);
  EXPECT_EQ(overlay[0].element->presentation().as<ActivityIndicatorEditorLayoutElementPresentation>()->indicator(),
            ActivityIndicatorConfig{"Snapping"});
}

}  // namespace
}  // namespace annotation_editor
