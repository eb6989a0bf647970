// The controls around the canvas: the small views, what pressing an element does, the regions
// of the elements view and the quick actions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "annotation_editor/src/editor/view/non_canvas_view/editor_quick_actions_source.h"
#include "annotation_editor/src/editor/view/non_canvas_view/editor_status_note.h"
#include "annotation_editor/src/editor/view/non_canvas_view/editor_view_scope.h"
#include "annotation_editor/src/editor/view/non_canvas_view/grouped_options_selection_widget.h"
#include "annotation_editor/src/editor/view/non_canvas_view/icon_action_button.h"
#include "annotation_editor/src/editor/view/non_canvas_view/non_canvas_elements_view.h"
#include "annotation_editor/src/editor/widgets/text_action_button.h"
#include "annotation_editor/src/editor_actions/submit_editor_action_cubit.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "annotation_editor/src/tools/v2_image_segmentation/v2_image_segmentation_tool_actions.h"
#include "annotation_editor/src/undo_redo/editor_undo_redo_cubit.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/testing/debug_print_capture.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

const AnnotationEditorTheme kTheme = buildCommonAnnotationEditorTheme();

void pump() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// An editor with one test figure type, and a host widget that provides it.
struct Host {
  explicit Host(std::vector<Value<Figure>> figures = {figure("a")},
                std::vector<std::shared_ptr<EditorActionCubit>> actions = {}) {
    auto state = emptyEditorState({typeid(TestFigure)}, std::move(figures));
    for (const auto& a : actions) state.editorActionStates.push_back(a->state());
    editor = std::make_unique<EditorCubit>(state, actions, FigureTools{{typeid(TestFigure), tool}},
                                           std::vector<std::shared_ptr<NonFigureToolCubit>>{});
    widget.resize(800, 600);
    provideEditor(&widget, editor.get());
  }
  ~Host() { editor->close(); }
  // Activates "a" with the given tool actions.
  void editWith(std::vector<Value<ToolAction>> actions) {
    if (!editor->state().activeFigureToolState) editor->onFigureActivated(editor->state().figures[0]);
    tool->emit(testState(tool->figureState().figure(), std::move(actions)));
  }
  std::shared_ptr<TestFigureTool> tool = std::make_shared<TestFigureTool>();
  std::unique_ptr<EditorCubit> editor;
  QWidget widget;
};

Value<EditorLayoutElement> toolElement(Value<ToolAction> action, Value<EditorLayoutElementPresentation> p) {
  return makeValue<ToolActionEditorLayoutElement>(std::move(p), std::move(action));
}

// --- Option groups, status notes, action buttons ---

TEST(GroupedOptions, FilteringIgnoresCaseAndDropsEmptyCategoriesOnlyWhileSearching) {
  const std::vector<OptionCategory> categories = {{"Cars", {"Sedan", "Pickup Truck"}}, {"Empty", {}}, {"Other", {"Bus"}}};
  const auto label = [](const std::string& o) { return o; };
  EXPECT_EQ(filterOptionCategories(categories, "", label), categories);
  EXPECT_EQ(filterOptionCategories(categories, "truck", label),
            (std::vector<OptionCategory>{{"Cars", {"Pickup Truck"}}}));
  EXPECT_EQ(filterOptionCategories(categories, "US", label), (std::vector<OptionCategory>{{"Other", {"Bus"}}}));
  EXPECT_TRUE(filterOptionCategories(categories, "zzz", label).empty());
}

TEST(GroupedOptions, RowsSearchAndSelection) {
  std::vector<std::string> chosen;
  GroupedOptionsSelectionWidget list("Select preset", {{"A", {"a1", "a2", "a3"}}, {"B", {"b1", "b2", "b3"}}}, "b2",
                                     [](const std::string& o) { return "Label " + o; },
                                     [&](const std::string& o) { chosen.push_back(o); });
  EXPECT_EQ(list.list()->count(), 8);
  EXPECT_EQ(list.list()->item(6)->foreground().color().rgba(), ostrel_ui_kit::OstrelTokenTheme::of(&list).accent);
  list.searchField()->setText("LABEL A2");
  EXPECT_EQ(list.list()->count(), 2);
  Q_EMIT list.list()->itemClicked(list.list()->item(1));
  EXPECT_EQ(chosen, (std::vector<std::string>{"a2"}));
  list.searchField()->setText("nothing");
  EXPECT_TRUE(list.list()->isHidden());
  EXPECT_FALSE(list.emptyLabel()->isHidden());
  EXPECT_EQ(list.emptyLabel()->text(), "No results found");
}

TEST(StatusNote, TitleMessageAndOneUndoButtonPerAction) {
  std::vector<Value<ToolAction>> pressed;
  const Value<ToolAction> first = makeValue<ToolActionSelectAll>();
  const Value<ToolAction> second = makeValue<ToolActionSelectNone>();
  StatusNotePresentation note("Placing", "", std::nullopt, {{"Undo", first}, {"Undo", second}});
  EditorStatusNote view(note, kTheme, [&](const Value<ToolAction>& a) { pressed.push_back(a); });
  EXPECT_TRUE(view.headline().contains("Placing"));
  EXPECT_FALSE(view.headline().contains(" · "));
  ASSERT_EQ(view.actionButtons().size(), 2u);
  view.actionButtons()[1]->press();
  view.actionButtons()[0]->press();
  EXPECT_EQ(pressed, (std::vector<Value<ToolAction>>{second, first}));

  EditorStatusNote withMessage(StatusNotePresentation("Placing", "3 points", "Hold Shift", {}), kTheme, nullptr);
  EXPECT_TRUE(withMessage.headline().contains(" · "));
  ASSERT_NE(withMessage.noticeLabel(), nullptr);
  EXPECT_TRUE(withMessage.actionButtons().empty());
  EXPECT_EQ(withMessage.accessibleName(), "Placing. 3 points. Hold Shift");
}

TEST(IconActionButton, SizeAndDisabledFill) {
  IconActionButton plain({.onPressed = [] {}, .icon = 0xF00C}, kTheme.actionButtonsTheme());
  EXPECT_EQ(plain.size(), QSize(48, 48));
  IconActionButton labelled({.onPressed = [] {}, .icon = 0xF00C, .label = QString("Submit")},
                            kTheme.actionButtonsTheme());
  EXPECT_GT(labelled.width(), 48);
  IconActionButton disabled({.icon = 0xF00C, .backgroundColor = 0xFF123456}, kTheme.actionButtonsTheme());
  EXPECT_FALSE(disabled.isEnabledButton());
  EXPECT_EQ(disabled.backgroundColor(), 0xFF123456u);
  EXPECT_EQ(disabled.iconColor(), 0xFFFFFFFFu);
}

TEST(TextActionButton, EmptyTextTakesNoSpaceAndTheColourFollowsTheTheme) {
  TextActionButton empty([] {}, kTheme.actionButtonsTheme(), "", std::nullopt, std::nullopt, TouchFeedback::ripple);
  EXPECT_EQ(empty.sizeHint().isEmpty() || empty.maximumSize() == QSize(0, 0), true);
  TextActionButton plain(nullptr, kTheme.actionButtonsTheme(), "Back", std::nullopt, std::nullopt,
                         TouchFeedback::pressAnimation);
  EXPECT_EQ(plain.color(), kTheme.actionButtonsTheme().backgroundColor);
  EXPECT_EQ(plain.textColor(), 0xFFFFFFFFu);
  EXPECT_FALSE(plain.hasAction());
}

// --- What pressing an element does ---

TEST(WidgetsResolver, PressCallbacksFollowTheElementAndItsPresentation) {
  Host host;
  host.editWith({});
  NonCanvasElementsWidgetsResolver resolver(kTheme);
  const auto press = [&](const Value<EditorLayoutElement>& e) { return resolver.pressCallbackFor(&host.widget, e); };
  const TextButtonPresentation item("Size", std::nullopt, std::nullopt, false, true);
  const Value<ToolAction> size = makeValue<BrushSizeAction>(5);
  EXPECT_FALSE(press(toolElement(size, makeValue<ItemWithOptionsPresentation>(item, "Brush Size", false,
                                                                              PresentationOptions{}, std::nullopt))));
  EXPECT_TRUE(press(toolElement(size, makeValue<ItemWithOptionsPresentation>(item, "Brush Size", true,
                                                                             PresentationOptions{}, std::nullopt))));
  // A grouped picker opens whatever its flag says.
  EXPECT_TRUE(press(toolElement(
      size, makeValue<ItemWithGroupedOptionsPresentation>(item, "Objects", false,
                                                          std::vector<OptionCategoryPresentation>{}, std::nullopt))));
  EXPECT_FALSE(press(toolElement(makeValue<ToolActionDone>(false), makeValue<IconButtonPresentation>(IconButtonFields{}))));
  EXPECT_FALSE(press(toolElement(makeValue<ToolActionCopy>(), makeValue<HideItemEditorLayoutElementPresentation>())));
  EXPECT_FALSE(press(makeValue<CreateFigureEditorLayoutElement>(makeValue<HideItemEditorLayoutElementPresentation>(),
                                                                typeid(TestFigure), FigureToolState::activeTool(),
                                                                std::nullopt)));
  EXPECT_FALSE(press(makeValue<CreateFigureEditorLayoutElement>(makeValue<HideItemEditorLayoutElementPresentation>(),
                                                                typeid(TestFigure), FigureToolState::idle(false),
                                                                std::nullopt)));

  auto done = press(toolElement(makeValue<ToolActionDone>(true), makeValue<IconButtonPresentation>(IconButtonFields{})));
  ASSERT_TRUE(done);
  host.tool->log.clear();
  host.tool->emit(testState(host.tool->figureState().figure(), {makeValue<ToolActionDone>(true)}));
  done();
  EXPECT_EQ(host.tool->log, (std::vector<std::string>{"action:ToolActionDone"}));
}

TEST(WidgetsResolver, ConfirmationClosesTheDialogBeforeTheActionRuns) {
  Host host;
  host.widget.show();
  int ran = 0;
  bool closedBeforeRun = false;
  ItemWithConfirmationPresentation p(makeValue<IconButtonPresentation>(IconButtonFields{.icon = 0xF00D}),
                                     "Cancel Segmentation", "Are you sure?", std::nullopt);
  QPointer<ostrel_ui_kit::OsDialogRoute> route;
  route = EditorConfirmationModal::showAsPopup(&host.widget, [&] {
    ++ran;
    closedBeforeRun = !route || route->isClosed();
  }, p);
  ASSERT_TRUE(route);
  ostrel_ui_kit::UIKitPushButton* confirm = nullptr;
  for (auto* b : route->findChildren<ostrel_ui_kit::UIKitPushButton*>()) {
    if (b->hasAction()) confirm = b;
  }
  ASSERT_NE(confirm, nullptr);
  const QPointF at(confirm->width() / 2.0, confirm->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, confirm->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(confirm, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, confirm->mapToGlobal(at), Qt::LeftButton, {}, {});
  QApplication::sendEvent(confirm, &release);
  QTest::qWaitFor([&] { return ran > 0; }, 2000);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(closedBeforeRun);

  // Closed without confirming (a tap outside): nothing runs.
  auto* dismissed = EditorConfirmationModal::showAsPopup(&host.widget, [&] { ++ran; }, p);
  dismissed->pop();
  pump();
  EXPECT_EQ(ran, 1);
}

TEST(WidgetsResolver, ElementViewsRejectPresentationsThatDoNotFitTheirAction) {
  Host host;
  NonCanvasElementsWidgetsResolver resolver(kTheme);
  try {
    resolver.createFigureWidget(&host.widget, toolElement(makeValue<BrushSizeAction>(5),
                                                          makeValue<TextButtonPresentation>("x", std::nullopt,
                                                                                            std::nullopt, false, true)));
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Unsupported presentation (action: BrushSizeAction): ", 0), 0u);
  }
  EXPECT_THROW(buildButtonPresentationWidget(&host.widget, kTheme, nullptr, makeValue<ErrorPresentation>("e")),
               std::logic_error);
}

TEST(WidgetsResolver, AFailingPressIsReportedAndDoesNotEscapeTheButton) {
  Host host;
  platform::testing::DebugPrintCapture prints;
  std::unique_ptr<QWidget> button(buildButtonPresentationWidget(
      &host.widget, kTheme, [] { throw std::runtime_error("tool refused"); },
      makeValue<TextButtonPresentation>("Done", std::nullopt, std::nullopt, false, true)));
  auto* text = dynamic_cast<TextActionButton*>(button.get());
  ASSERT_NE(text, nullptr);
  EXPECT_NO_THROW(text->press());
  EXPECT_TRUE(prints.printed("tool refused"));
}

TEST(WidgetsResolver, HistoryButtonsFollowTheHistory) {
  Host host;
  EditorUndoRedoCubit history(*host.editor);
  provideUndoRedo(&host.widget, &history);
  host.tool->storeEdits = true;
  NonCanvasElementsWidgetsResolver resolver(kTheme);
  auto* undo = resolver.createUndoRedoWidget(&host.widget, makeValue<UndoEditorLayoutElement>(
                                                               makeValue<IconButtonPresentation>(IconButtonFields{.icon = 0xF0E2})));
  undo->setParent(&host.widget);
  const auto enabled = [&] {
    // The button class has no meta-object of its own: find it by its C++ type.
    for (auto* w : undo->findChildren<QWidget*>()) {
      auto* b = dynamic_cast<IconActionButton*>(w);
      if (b && !b->isHidden()) return b->isEnabledButton();
    }
    return false;
  };
  EXPECT_FALSE(enabled());
  host.editor->onFigureActivated(figure("a"));
  host.tool->edit(3);
  pump();
  EXPECT_TRUE(enabled());
  history.close();
}

TEST(RadialWidgetsList, StepIsAtMostSeventyDegrees) {
  const auto one = radialOffsets(1, 48);
  EXPECT_NEAR(one[0].x(), -48, 1e-9);
  EXPECT_NEAR(one[0].y(), 0, 1e-9);
  const auto six = radialOffsets(6, 48);
  EXPECT_NEAR(std::atan2(six[1].y(), six[1].x()) * 180 / std::numbers::pi, -120, 1e-9);  // 240°
  const auto three = radialOffsets(3, 10);
  EXPECT_NEAR(std::atan2(three[1].y(), three[1].x()) * 180 / std::numbers::pi, -110, 1e-9);  // 250°
}

// --- Regions ---

TEST(LocationResolverApp, RegionsByActionClassAndEditorActionKey) {
  NonCanvasElementsLocationResolverApp r;
  EXPECT_EQ(r.getToolActionLocation(makeValue<ToolActionRemoveFigure>()), EditorLocationApp::editorActionsLeft);
  EXPECT_EQ(r.getToolActionLocation(makeValue<FinishMaskMergeAction>()), EditorLocationApp::editorActionsRight);
  EXPECT_EQ(r.getToolActionLocation(makeValue<CancelInstanceMaskMergeAction>(MessageFields{})),
            EditorLocationApp::editorActionsLeft);
  EXPECT_EQ(r.getToolActionLocation(makeValue<ToolActionCopy>()), EditorLocationApp::toolActions);
  EXPECT_EQ(r.getEditorActionLocation(makeValue<EditorActionCubitState>("SubmitEditorAction", true)),
            EditorLocationApp::editorActionsRight);
  EXPECT_EQ(r.getEditorActionLocation(makeValue<EditorActionCubitState>("SkipWorkEditorActionCubit", true)),
            EditorLocationApp::skip);
  EXPECT_EQ(r.getEditorActionLocation(
                makeValue<EditorActionCubitState>("NavigateToSelectedCuboidEditorActionCubitState", true)),
            EditorLocationApp::undoRedo);
  try {
    r.getEditorActionLocation(makeValue<EditorActionCubitState>("Unknown", true));
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Location not provided for EditorActionCubitState with key: Unknown");
  }
}

TEST(OtherAnnotations, TheEditedFigureAndFiguresThatIgnoreCorrectionsAreNotListed) {
  struct Ignoring : FigureAttributes {};
  class IgnoringFigure : public FigureOf<TestData, FigureAttributes> {
   public:
    IgnoringFigure() : FigureOf("ignored", TestData{}, FigureAttributes{true}) {}
    bool isValid() const override { return true; }
  };
  EditorCubitState state = emptyEditorState({typeid(TestFigure)}, {figure("a"), makeValue<OtherFigure>("o")});
  state.nonEditableFigures = std::vector<Value<Figure>>{makeValue<IgnoringFigure>()};
  EXPECT_EQ(otherFigureTypes(state), (std::vector<FigureType>{typeid(TestFigure), typeid(OtherFigure)}));
  state.activeFigureToolState = testState(figure("a")).cast<FigureToolCubitState>();
  state.figures = std::vector<Value<Figure>>{figure("a"), makeValue<OtherFigure>("o")};
  EXPECT_EQ(otherFigureTypes(state), (std::vector<FigureType>{typeid(OtherFigure)}));
  EXPECT_EQ(figureTypeDisplayName(typeid(OtherFigure)), "OtherFigure");
  EXPECT_EQ(figureTypeIcon(typeid(OtherFigure)), 0xF61Fu);
}

TEST(ElementsView, HistoryColumnLeadsWithSubmitThenTheOtherAnnotationsControl) {
  auto submit = std::make_shared<SubmitEditorActionCubit>(showSubmitWheneverToolCanBeDeactivated);
  // The pop-up editors keep submit in the history column.
  class SubmitInHistory : public NonCanvasElementsLocationResolverApp {
   public:
    EditorLocationApp getEditorActionLocation(const Value<EditorActionCubitState>& s) const override {
      return s->id() == "SubmitEditorAction" ? EditorLocationApp::undoRedo
                                             : NonCanvasElementsLocationResolverApp::getEditorActionLocation(s);
    }
  };
  Host host({figure("a")}, {submit});
  NonCanvasElementsViewOptions options;
  options.locationResolver = std::make_shared<SubmitInHistory>();
  NonCanvasElementsViewApp view(*host.editor, kTheme, {CommonSubmitButtonConfig::buildSubmitButtonConfig(submit)}, true,
                                true, {}, {{typeid(TestFigure), {"Add test figure", {}, std::nullopt}}}, options,
                                &host.widget);
  view.resize(800, 600);
  const auto& history = view.regionViews(EditorLocationApp::undoRedo);
  ASSERT_EQ(history.size(), 3u);  // undo, redo, submit
  auto* column = view.otherAnnotationsControl()->parentWidget();
  auto* layout = column->layout();
  ASSERT_EQ(layout->count(), 4);
  EXPECT_EQ(layout->itemAt(0)->widget()->objectName(), "CommonSubmitButtonConfig");
  EXPECT_EQ(layout->itemAt(1)->widget(), view.otherAnnotationsControl());
  // Only the controls take pointer input; the canvas gets the rest.
  view.show();
  pump();
  const auto* undo = history[0];
  EXPECT_TRUE(view.mask().contains(undo->mapTo(&view, QPoint(10, 10))));
  EXPECT_FALSE(view.mask().contains(QPoint(400, 300)));
  // No side panel, overlay or skip elements: those regions are absent.
  EXPECT_TRUE(view.regionViews(EditorLocationApp::sideToolsPanel).empty());
  EXPECT_TRUE(view.regionViews(EditorLocationApp::overlay).empty());
  submit->close();
}

TEST(ElementsView, OnlyTheFirstNoteIsShownAndTheActivityIndicatorSitsOnTheVeil) {
  Host host;
  ToolStateOptions notes;
  notes.extraInfoList = {makeValue<ErrorExtraInfo>("first"), makeValue<MessageExtraInfo>("second")};
  notes.activityIndicator = ActivityIndicatorConfig{"Saving"};
  platform::testing::DebugPrintCapture prints;
  NonCanvasElementsViewApp view(*host.editor, kTheme, {}, false, false, {},
                                {{typeid(TestFigure), {"Add test figure", {}, std::nullopt}}}, {}, &host.widget);
  view.resize(800, 600);
  EXPECT_EQ(view.regionViews(EditorLocationApp::toolActions).size(), 1u);  // the creation button
  host.editor->onFigureActivated(figure("a"));
  host.tool->emit(testState(host.tool->figureState().figure(), {}, {}, notes));
  EXPECT_EQ(view.regionViews(EditorLocationApp::extraInfo).size(), 1u);
  EXPECT_TRUE(prints.printed("Multiple extraInfoEditorLayoutElement items are not rendered"));
  EXPECT_EQ(view.regionViews(EditorLocationApp::overlay).size(), 1u);
  EXPECT_TRUE(view.regionViews(EditorLocationApp::toolActions).empty());  // creation hidden while editing
}

TEST(ElementsView, OtherAnnotationsPopupHidesAllThenShowsAll) {
  Host host({figure("a"), makeValue<OtherFigure>("o")});
  NonCanvasElementsViewApp view(*host.editor, kTheme, {}, true, true, {},
                                {{typeid(TestFigure), {"Add test figure", {}, std::nullopt}}}, {}, &host.widget);
  auto* popup = view.openOtherAnnotationsPopup();
  ASSERT_NE(popup, nullptr);
  const auto rowLabelled = [&](const QString& text) -> QWidget* {
    for (auto* label : popup->findChildren<QLabel*>()) {
      if (label->text() == text && !label->isHidden()) return label->parentWidget();
    }
    return nullptr;
  };
  auto* hideAll = rowLabelled("Hide all");
  ASSERT_NE(hideAll, nullptr);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, {}, {});
  QApplication::sendEvent(hideAll, &release);
  EXPECT_EQ(host.editor->state().nonSelectedStateCorrections.hiddenFigureTypes,
            (std::set<FigureType>{typeid(TestFigure), typeid(OtherFigure)}));
  pump();
  auto* showAll = rowLabelled("Show all");
  ASSERT_NE(showAll, nullptr);
  QApplication::sendEvent(showAll, &release);
  EXPECT_TRUE(host.editor->state().nonSelectedStateCorrections.hiddenFigureTypes.empty());
  popup->close();
}

// --- Quick actions ---

TEST(QuickActions, DescriptionsOfPresentations) {
  EXPECT_EQ(describeEditorQuickAction(makeValue<IconButtonPresentation>(
                IconButtonFields{.icon = 0xF247, .tooltipInfo = EditorLayoutElementTooltipInfo{" Merge masks "}})),
            (QuickActionDescription{0xF247, "Merge masks"}));
  EXPECT_EQ(describeEditorQuickAction(makeValue<IconButtonPresentation>(IconButtonFields{.icon = 0xF0E2})), std::nullopt);
  EXPECT_EQ(describeEditorQuickAction(makeValue<IconButtonPresentation>(IconButtonFields{
                .icon = 1, .tooltipInfo = EditorLayoutElementTooltipInfo{"x"}, .enabled = false})),
            std::nullopt);
  EXPECT_EQ(describeEditorQuickAction(makeValue<ItemWithOptionsPresentation>(
                TextButtonPresentation("", std::nullopt, std::nullopt, false, true), " Brush Size", true,
                PresentationOptions{}, std::nullopt)),
            (QuickActionDescription{std::nullopt, "Brush Size"}));
  EXPECT_EQ(describeEditorQuickAction(makeValue<ErrorPresentation>("e")), std::nullopt);
}

TEST(QuickActions, OfferPressableControlsAndRefuseStaleOnes) {
  Host host({figure("a"), figure("b")});
  NonCanvasElementsViewApp view(*host.editor, kTheme, {}, true, false, {},
                                {{typeid(TestFigure), {"Add polygon", {}, std::nullopt}}}, {}, &host.widget);
  const auto labels = [&] {
    std::vector<std::string> out;
    for (const auto& a : view.quickActions().buildActions()) out.push_back(a.label.toStdString());
    return out;
  };
  EXPECT_EQ(labels(), (std::vector<std::string>{"Add polygon"}));

  host.editWith({makeValue<StartMaskMergeAction>(Availability{false})});
  EXPECT_TRUE(labels().empty());
  const int revision = view.quickActions().revision();
  host.editWith({makeValue<StartMaskMergeAction>(Availability{true})});
  EXPECT_GT(view.quickActions().revision(), revision);
  const auto actions = view.quickActions().buildActions();
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].label, "Merge masks");

  // An equal action published again still runs.
  host.editWith({makeValue<StartMaskMergeAction>(Availability{true})});
  host.tool->log.clear();
  actions[0].run();
  EXPECT_EQ(host.tool->log, (std::vector<std::string>{"action:StartMaskMergeAction"}));

  // Another figure selected: the list is stale and nothing runs.
  host.editor->onFigureToolFinished(true);
  pump();
  for (const auto& f : host.editor->state().figures) {
    if (f->uid() == "b") host.editor->onFigureActivated(f);
  }
  host.tool->emit(testState(host.tool->figureState().figure(), {makeValue<StartMaskMergeAction>(Availability{true})}));
  host.tool->log.clear();
  platform::testing::DebugPrintCapture prints;
  actions[0].run();
  EXPECT_TRUE(host.tool->log.empty());
  EXPECT_TRUE(prints.printed("Quick action is no longer available: StartMaskMergeAction"));

  host.editor->close();
  EXPECT_TRUE(view.quickActions().buildActions().empty());
}

}  // namespace
}  // namespace annotation_editor
