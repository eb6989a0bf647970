#include <gtest/gtest.h>

#include <regex>

#include "annotation_editor/src/common/models/editor_records.h"
#include "annotation_editor/src/common/models/handle.h"
#include "annotation_editor/src/common/models/tool_action.h"
#include "annotation_editor/src/testing/test_tools.h"

namespace annotation_editor {
namespace {

using testing::TestFigure;

TEST(EditorModels, ToolActionsCompareByClassAndListedFieldsOnly) {
  EXPECT_EQ(makeValue<ToolActionSelectAll>(), makeValue<ToolActionSelectAll>());
  EXPECT_EQ(Value<ToolAction>(makeValue<ToolActionDone>(true)), Value<ToolAction>(makeValue<ToolActionDone>(false)));
  EXPECT_FALSE(Value<ToolAction>(makeValue<ToolActionSelectAll>()) == Value<ToolAction>(makeValue<ToolActionSelectNone>()));
  EXPECT_TRUE(isEnterAction(ToolActionDone(false)));
  EXPECT_TRUE(isEnterAction(ToolActionCompleteStep()));
  EXPECT_FALSE(isEnterAction(ToolActionGoBack()));
}

TEST(EditorModels, HandleEqualityAndSelectionCopies) {
  const auto selected = makeValue<DefaultHandle>("h", true, QPointF(1, 2));
  const auto unselected = makeValue<DefaultHandle>("h", false, QPointF(1, 2));
  EXPECT_FALSE(Value<Handle>(selected) == Value<Handle>(unselected));
  EXPECT_EQ(selected->copyWith(false), Value<Handle>(unselected));
  EXPECT_FALSE(Value<Handle>(unselected) == Value<Handle>(makeValue<DefaultHandle>("h", false, QPointF(1, 3))));
  // Same uid and flag, different class.
  EXPECT_FALSE(Value<Handle>(unselected) == testing::handle("h"));
}

TEST(EditorModels, FiguresWithoutUidGetFreshCanonicalUids) {
  const auto a = makeValue<TestFigure>(std::nullopt);
  const auto b = makeValue<TestFigure>(std::nullopt);
  EXPECT_NE(a->uid(), b->uid());
  EXPECT_FALSE(Value<Figure>(a) == Value<Figure>(b));
  static const std::regex canonical("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  EXPECT_TRUE(std::regex_match(a->uid(), canonical)) << a->uid();
  EXPECT_EQ(makeValue<TestFigure>("x", 1), makeValue<TestFigure>("x", 1));
  EXPECT_FALSE(makeValue<TestFigure>("x", 1) == makeValue<TestFigure>("x", 2));
}

TEST(EditorModels, AnnotationScopeFromServerCodeIsExact) {
  EXPECT_EQ(annotationScopeFromServerCode("frame"), AnnotationScope::frame);
  EXPECT_EQ(annotationScopeFromServerCode("sequence"), AnnotationScope::sequence);
  EXPECT_EQ(annotationScopeFromServerCode("asset"), AnnotationScope::asset);
  EXPECT_EQ(annotationScopeFromServerCode("Frame"), std::nullopt);
  EXPECT_EQ(annotationScopeFromServerCode(""), std::nullopt);
  EXPECT_EQ(annotationScopeFromServerCode(std::nullopt), std::nullopt);
}

TEST(EditorModels, PanListenerConfigEnabledByEitherButton) {
  EXPECT_FALSE(PanListenerConfig{}.isEnabled());
  EXPECT_TRUE((PanListenerConfig{false, true}.isEnabled()));
  EXPECT_TRUE((PanListenerConfig{true, false}.isEnabled()));
}

TEST(EditorModels, DeactivationOfValidAndIncompleteFigures) {
  const auto valid = testing::testState(testing::figure("a"));
  const auto incomplete = testing::testState(testing::figure("b", 0, false));
  const auto* validState = valid.as<FigureToolCubitState>();
  const auto* incompleteState = incomplete.as<FigureToolCubitState>();
  EXPECT_EQ(validState->canDeactivate(),
            Value<ToolDeactivationResult>(makeValue<CanDeactivateDeactivationResult>(testing::figure("a"))));
  EXPECT_TRUE(incompleteState->canDeactivate().as<FigureIsNotCompleteDeactivationResult>());
}

class ClassifiedFigure : public TestFigure, public FigureWithDownstreamClassifications {
 public:
  using TestFigure::TestFigure;
};

class ClassifiedState
    : public ClonableToolState<ClassifiedState, FigureWithDownstreamClassificationsFigureToolCubitState> {
 public:
  using ClonableToolState::ClonableToolState;
};

TEST(EditorModels, FigureWithDownstreamClassificationsNeedsTheMatchingState) {
  const auto f = makeValue<ClassifiedFigure>("c");
  EXPECT_THROW(testing::testState(f), std::logic_error);
  EXPECT_NO_THROW(makeValue<ClassifiedState>(std::vector<Value<ToolAction>>{}, f, std::vector<Value<Handle>>{}));
}

}  // namespace
}  // namespace annotation_editor
