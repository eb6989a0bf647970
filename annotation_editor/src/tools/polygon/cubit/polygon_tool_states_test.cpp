#include "annotation_editor/src/tools/polygon/cubit/polygon_tool_states.h"

#include <gtest/gtest.h>

#include <typeindex>

#include "annotation_editor/src/tools/image_tools_models/image_handles.h"

#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {
namespace {

using ostrel_common::Offset;
using ostrel_common::Polyline2d;
using ostrel_common::Polyline2dType;

Value<PolygonFigure> figureOf(Polyline2d::Ptr polygon, std::string uid = "edited") {
  return makeValue<PolygonFigure>(uid, PolygonFigureData{std::move(polygon), std::nullopt}, PolygonFigureAttributes{});
}
Polyline2d::Ptr square(double x, double y, double size) {
  return Polyline2d::fromVerticesPositionsList(true, {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
}

PolygonEditorConfig closedConfig() {
  PolygonEditorConfig config;
  config.polylineType = Polyline2dType::singleLineClosed;
  config.polygonsMustBeUnique = false;
  return config;
}

std::vector<std::type_index> actionTypes(const ToolCubitState& state) {
  std::vector<std::type_index> out;
  for (const auto& a : state.toolActions()) out.push_back(a.type());
  return out;
}

template <typename T>
int countOf(const std::vector<Value<T>>& values, std::type_index type) {
  return static_cast<int>(std::count_if(values.begin(), values.end(), [type](const auto& v) { return v.type() == type; }));
}

TEST(AddingSegmentPolygonToolState, ThePendingVertexFromAnEndClosesTheRing) {
  const auto figure = figureOf(Polyline2d::fromVerticesPositionsList(true, {{0, 0}, {10, 0}}));
  AddingSegmentPolygonToolState::CreateArgs args;
  args.firstConnectionVertexIndex = 0;
  const auto state = AddingSegmentPolygonToolState::create(*figure, PolygonPointPlacementMode::mouse, closedConfig(), args);
  const auto& pending = *state->polygonFigure().data().pendingVertexConfig;
  EXPECT_EQ(pending.firstConnectionVertexIndex, 0);
  EXPECT_EQ(pending.secondConnectionVertexIndex, 1);
  EXPECT_FALSE(state->storeToUndoRedo());

  // One vertex: nothing to close, nothing to complete, no handles.
  const auto single = AddingSegmentPolygonToolState::create(*figureOf(Polyline2d::fromVerticesPositionsList(true, {{0, 0}})),
                                                            PolygonPointPlacementMode::mouse, closedConfig(), args);
  EXPECT_EQ(single->polygonFigure().data().pendingVertexConfig->secondConnectionVertexIndex, std::nullopt);
  EXPECT_TRUE(single->handles().empty());
  EXPECT_EQ(countOf(single->toolActions(), typeid(ToolActionCompleteStep)), 0);
}

TEST(AddingSegmentPolygonToolState, PlacementModeDecidesNoticeReticleAndListening) {
  const auto empty = figureOf(Polyline2d::fromVerticesPositionsList(true, {}));
  const auto mouse = AddingSegmentPolygonToolState::create(*empty, PolygonPointPlacementMode::mouse, closedConfig());
  ASSERT_EQ(mouse->extraInfoList().size(), 1u);
  EXPECT_EQ(mouse->extraInfoList()[0].as<MessageExtraInfo>()->toolNotice(), "Click to place the first point");
  EXPECT_TRUE(mouse->listensToScreenPointerDown());
  EXPECT_TRUE(mouse->listensToScreenMousePointerMoveWithNoButtonsPressed());
  EXPECT_FALSE(mouse->canSwitchToAnotherFigure());
  EXPECT_EQ(countOf(mouse->toolActions(), typeid(PolygonToolActionVertexPlaced)), 0);

  const auto reticle = AddingSegmentPolygonToolState::create(*empty, PolygonPointPlacementMode::centerReticle, closedConfig());
  EXPECT_TRUE(reticle->extraInfoList().empty());
  EXPECT_FALSE(reticle->listensToScreenPointerDown());
  EXPECT_TRUE(reticle->canSwitchToAnotherFigure());
  EXPECT_EQ(countOf(reticle->toolActions(), typeid(PolygonToolActionVertexPlaced)), 1);
  ASSERT_EQ(reticle->handles().size(), 1u);
  EXPECT_TRUE(reticle->handles()[0].as<AimingScreenSpaceHandle>());
}

TEST(AddingSegmentPolygonToolState, MagneticActionsOnlyWhereTheConfigAllowsThem) {
  const auto triangle = figureOf(Polyline2d::fromVerticesPositionsList(true, {{0, 0}, {10, 0}, {10, 10}}));
  AddingSegmentPolygonToolState::CreateArgs on;
  on.magneticModeEnabled = true;
  auto config = closedConfig();
  const auto magnetic = AddingSegmentPolygonToolState::create(*triangle, PolygonPointPlacementMode::centerReticle, config, on);
  EXPECT_EQ(actionTypes(*magnetic),
            (std::vector<std::type_index>{typeid(PolygonToolActionTogglePlacementMode),
                                          typeid(PolygonToolActionToggleMagneticMode),
                                          typeid(PolygonToolActionToggleMagneticSnapMode),
                                          typeid(PolygonToolActionCycleMagneticFilter),
                                          typeid(PolygonToolActionVertexPlaced), typeid(ToolActionCompleteStep)}));
  config.enableMagneticAssist = false;
  const auto plain = AddingSegmentPolygonToolState::create(*triangle, PolygonPointPlacementMode::mouse, config, on);
  EXPECT_EQ(actionTypes(*plain), (std::vector<std::type_index>{typeid(PolygonToolActionTogglePlacementMode),
                                                               typeid(ToolActionCompleteStep)}));

  // A copy keeps the connection of the state and takes the switches it is given.
  AddingSegmentPolygonToolState::CopyArgs copy;
  copy.magneticFilterLevel = 2;
  const auto copied = magnetic->copyWith(copy);
  EXPECT_EQ(copied->magneticFilterLevel(), 2);
  EXPECT_TRUE(copied->magneticModeEnabled());
  EXPECT_FALSE(*copied == *magnetic);
}

TEST(SelectedPolygonToolState, OverlapsAreCutOrBlockTheFigure) {
  auto config = closedConfig();
  const auto edited = figureOf(square(0, 0, 10));

  const auto clipped = SelectedPolygonToolState::create({edited, figureOf(square(5, -5, 20), "other")}, *edited, config);
  EXPECT_FALSE(clipped->hasBlockingIssue());
  EXPECT_NE(clipped->polygon(), edited->data().polygon);
  EXPECT_TRUE(clipped->storeToUndoRedo());

  const auto covered = SelectedPolygonToolState::create({figureOf(square(-5, -5, 20), "other")}, *edited, config);
  EXPECT_TRUE(covered->hasBlockingIssue());
  EXPECT_EQ(covered->polygon(), edited->data().polygon);
  ASSERT_EQ(covered->extraInfoList().size(), 1u);
  EXPECT_TRUE(covered->extraInfoList()[0].as<ExtraInfoCannotResolveOverlaps>());
  const auto* done = covered->toolActions().back().as<ToolActionDone>();
  ASSERT_TRUE(done);
  EXPECT_FALSE(done->isAvailable());
  EXPECT_EQ(countOf(covered->toolActions(), typeid(PolygonToolActionDuplicate)), 0);
  EXPECT_FALSE(covered->canSwitchToAnotherFigure());
  const auto previous = ostrel_telemetry::setDebugPrintSink([](std::string_view) {});
  EXPECT_TRUE(covered->canDeactivate().as<FigureIsNotCompleteDeactivationResult>());
  ostrel_telemetry::setDebugPrintSink(previous);

  config.overlapsAllowed = true;
  const auto allowed = SelectedPolygonToolState::create({figureOf(square(-5, -5, 20), "other")}, *edited, config);
  EXPECT_FALSE(allowed->hasBlockingIssue());
  EXPECT_EQ(allowed->polygon(), edited->data().polygon);
}

TEST(SelectedPolygonToolState, ActionsAndTheFigureLimit) {
  auto config = closedConfig();
  config.overlapsAllowed = true;
  config.canRemoveFigures = true;
  const auto edited = figureOf(square(0, 0, 10));
  const auto other = figureOf(square(50, 50, 10), "other");
  struct Case {
    std::optional<int> maxFigures;
    bool duplicate;
  };
  for (const auto& c : {Case{std::nullopt, true}, Case{3, true}, Case{2, false}}) {
    config.maxFigures = c.maxFigures;
    const auto state = SelectedPolygonToolState::create({other, edited}, *edited, config);
    EXPECT_EQ(countOf(state->toolActions(), typeid(PolygonToolActionDuplicate)), c.duplicate ? 1 : 0);
    EXPECT_EQ(state->toolActions().front().type(), std::type_index(typeid(ToolActionRemoveFigure)));
  }

  const auto line = figureOf(Polyline2d::fromVerticesPositionsList(true, {{0, 0}, {10, 0}}));
  EXPECT_THROW(SelectedPolygonToolState::create({}, *line, config), std::logic_error);
  EXPECT_THROW(MovingVertexPolygonToolState::create(*line, std::nullopt, false, config, line->data().polygon->vertices()[0]),
               std::logic_error);
}

TEST(EdgesSelectedPolygonToolState, ActionsFollowTheSelection) {
  const ostrel_common::Polyline2dEdgeClassificationBy a{"a", {"x", "y"}};
  const ostrel_common::Polyline2dEdgeClassificationBy b{"b", {"x", "y"}};
  const auto open = Polyline2d::fromVerticesPositionsList(false, {{0, 0}, {10, 0}, {10, 10}});
  const auto classified = open->applyClassification(b, {open->sidesList()[0], open->sidesList()[1]}, "y");
  const auto figure = figureOf(classified);
  auto selected = std::make_shared<const EdgesSelectedPolygonToolState::Edges>(classified->sidesList());
  const EdgesSelectedPolygonToolState state({a, b}, true, figure, selected);
  EXPECT_EQ(actionTypes(state),
            (std::vector<std::type_index>{typeid(ToolActionToggleEdgeCurve), typeid(ClassifyPolyline2dEdgeToolAction),
                                          typeid(ClassifyPolyline2dEdgeToolAction), typeid(ToolActionSwapDirection),
                                          typeid(ToolActionSelectAll), typeid(ToolActionSelectNone),
                                          typeid(ToolActionInvertSelection), typeid(ToolActionCompleteStep)}));
  const auto* classifyB = state.toolActions()[1].as<ClassifyPolyline2dEdgeToolAction>();
  EXPECT_EQ(classifyB->classification().name, "b");
  EXPECT_EQ(classifyB->currentClass(), "y");
  EXPECT_TRUE(classifyB->enabled());
  EXPECT_EQ(state.toolActions()[2].as<ClassifyPolyline2dEdgeToolAction>()->currentClass(), std::nullopt);
  EXPECT_EQ(countOf(state.handles(), typeid(Polyline2dEdgeSelectionHandle)), 2);
  for (const auto& h : state.handles()) EXPECT_TRUE(h->selected());

  // Nothing selected on a closed polygon: disabled classification, no curve toggle, no swap.
  const auto closed = figureOf(square(0, 0, 10));
  const EdgesSelectedPolygonToolState none({a}, true, closed, std::make_shared<const EdgesSelectedPolygonToolState::Edges>());
  EXPECT_EQ(actionTypes(none),
            (std::vector<std::type_index>{typeid(ClassifyPolyline2dEdgeToolAction), typeid(ToolActionSelectAll),
                                          typeid(ToolActionSelectNone), typeid(ToolActionInvertSelection),
                                          typeid(ToolActionCompleteStep)}));
  EXPECT_FALSE(none.toolActions()[0].as<ClassifyPolyline2dEdgeToolAction>()->enabled());

  // The same edges in a new list are a new selection.
  const EdgesSelectedPolygonToolState same({a, b}, true, figure, selected);
  const EdgesSelectedPolygonToolState fresh(
      {a, b}, true, figure, std::make_shared<const EdgesSelectedPolygonToolState::Edges>(classified->sidesList()));
  EXPECT_TRUE(static_cast<const ValueObject&>(state) == same);
  EXPECT_FALSE(static_cast<const ValueObject&>(state) == fresh);
}

TEST(SelectBranchToRemovePolygonToolState, TheBranchVertexFilledThenItsNeighbours) {
  const auto open = Polyline2d::fromVerticesPositionsList(false, {{0, 0}, {10, 0}, {10, 10}});
  const auto& middle = open->vertices()[1];
  const SelectBranchToRemovePolygonToolState state(figureOf(open), middle);
  ASSERT_EQ(state.handles().size(), 3u);
  EXPECT_TRUE(state.handles()[0].as<Polyline2dVertexSelectionHandle>()->fields().showFilled);
  EXPECT_FALSE(state.handles()[1].as<Polyline2dVertexSelectionHandle>()->fields().showFilled);
  EXPECT_EQ(actionTypes(state), (std::vector<std::type_index>{typeid(ToolActionGoBack)}));
}

}  // namespace
}  // namespace annotation_editor
