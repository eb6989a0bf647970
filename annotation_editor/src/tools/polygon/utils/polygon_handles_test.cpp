#include "annotation_editor/src/tools/polygon/utils/polygon_handles.h"

#include <gtest/gtest.h>

#include <typeindex>

#include "ostrel_common/models/support/uuid_util.h"

namespace annotation_editor {
namespace {

using ostrel_common::Offset;
using ostrel_common::Polyline2d;
using ostrel_common::Polyline2dEdge;
using ostrel_common::Polyline2dEdgeCurve;
using ostrel_common::Polyline2dType;
using ostrel_common::Polyline2dVertex;
using ostrel_common::uuidToText;

PolygonFigure figureOf(Polyline2d::Ptr polygon, std::optional<ostrel_common::PendingVertexConfig> pending = {}) {
  return PolygonFigure("p", PolygonFigureData{std::move(polygon), std::move(pending)}, PolygonFigureAttributes{});
}

PolygonEditorConfig configWith(bool arrows, std::vector<ostrel_common::Polyline2dEdgeClassificationBy> pipeline = {}) {
  PolygonEditorConfig config;
  config.supportArrowDirectionChange = arrows;
  config.edgeClassifications = std::move(pipeline);
  return config;
}

template <typename T>
std::vector<const T*> handlesOf(const std::vector<Value<Handle>>& handles) {
  std::vector<const T*> out;
  for (const auto& h : handles) {
    if (const auto* t = h.as<T>()) out.push_back(t);
  }
  return out;
}

std::vector<std::type_index> actionTypes(const DefaultHandle& handle) {
  std::vector<std::type_index> out;
  for (const auto& a : handle.actions()) out.push_back(a.type());
  return out;
}

TEST(PolygonHandles, VertexActionsFollowTheShapeOfTheLine) {
  const std::vector<std::type_index> moveDelete{typeid(MoveHandleAction), typeid(DeleteHandleAction)};
  const std::vector<std::type_index> end{typeid(MoveHandleAction), typeid(DeleteHandleAction),
                                         typeid(AddMoreVerticesToPolylineWithNoBranchesHandleAction)};
  const std::vector<std::type_index> middle{typeid(MoveHandleAction), typeid(DeleteHandleAction),
                                            typeid(DeleteBranchHandleAction)};
  const std::vector<Offset> points{{0, 0}, {10, 0}, {10, 10}};

  const auto open = figureOf(Polyline2d::fromVerticesPositionsList(false, points));
  const auto openAll = createCommonHandles(open, configWith(false));
  const auto openHandles = handlesOf<DefaultHandle>(openAll);
  ASSERT_EQ(openHandles.size(), 3u);
  EXPECT_EQ(actionTypes(*openHandles[0]), end);
  EXPECT_EQ(actionTypes(*openHandles[1]), middle);
  EXPECT_EQ(actionTypes(*openHandles[2]), end);
  const auto& vertex = open.data().polygon->vertices()[1];
  EXPECT_EQ(openHandles[1]->uid(), "DefaultHandle for vertex " + uuidToText(vertex.uid));
  EXPECT_EQ(openHandles[1]->position(), QPointF(10, 0));
  EXPECT_EQ(openHandles[1]->actions()[2], Value<HandleAction>(makeValue<DeleteBranchHandleAction>(QPointF(10, 0))));

  const auto closed = figureOf(Polyline2d::fromVerticesPositionsList(true, points));
  const auto closedAll = createCommonHandles(closed, configWith(true));
  for (const auto* h : handlesOf<DefaultHandle>(closedAll)) {
    EXPECT_EQ(actionTypes(*h), moveDelete);
  }
}

TEST(PolygonHandles, EdgeHandlesOnlyWhereEdgesCanBeClassifiedOrTurned) {
  const std::vector<Offset> points{{0, 0}, {10, 0}, {10, 10}};
  const auto closed = figureOf(Polyline2d::fromVerticesPositionsList(true, points));
  const auto open = figureOf(Polyline2d::fromVerticesPositionsList(false, points));
  const ostrel_common::Polyline2dEdgeClassificationBy occlusion{"occlusion", {"visible", "occluded"}};
  struct Case {
    const PolygonFigure* figure;
    PolygonEditorConfig config;
    std::size_t edgeHandles;
  };
  const std::vector<Case> cases{
      {&closed, configWith(true), 0},
      {&closed, configWith(true, {occlusion}), 3},
      {&open, configWith(true), 2},
      {&open, configWith(false), 0},
  };
  for (const auto& c : cases) {
    const auto handles = createCommonHandles(*c.figure, c.config);
    const auto edges = handlesOf<Polyline2dEdgeSelectionHandle>(handles);
    EXPECT_EQ(edges.size(), c.edgeHandles);
    EXPECT_EQ(handlesOf<SplitSideHandle>(handles).size(), c.figure->data().polygon->sidesList().size());
    // Edge handles first, then vertices, then splitters.
    if (!edges.empty()) {
      EXPECT_TRUE(handles.front().as<Polyline2dEdgeSelectionHandle>());
      EXPECT_FALSE(edges.front()->fields().selectable);
    }
    EXPECT_TRUE(handles.back().as<SplitSideHandle>());
  }
  const auto& side = closed.data().polygon->sidesList().front();
  const auto handle = createEdgeSelectionHandle(side, true, false);
  EXPECT_EQ(handle->uid(), uuidToText(side.from.uid) + uuidToText(side.to.uid));
}

TEST(PolygonHandles, TheSideThePendingVertexSplitsHasNoHandles) {
  const auto polygon = Polyline2d::fromVerticesPositionsList(false, {{0, 0}, {10, 0}, {10, 10}});
  ostrel_common::PendingVertexConfig pending;
  pending.firstConnectionVertexIndex = 2;
  pending.secondConnectionVertexIndex = 1;
  const auto handles = createCommonHandles(figureOf(polygon, pending), configWith(true));
  const auto splits = handlesOf<SplitSideHandle>(handles);
  ASSERT_EQ(splits.size(), 1u);
  EXPECT_EQ(splits[0]->fields().startIndex, 0);
  EXPECT_EQ(splits[0]->fields().endIndex, 1);
  EXPECT_EQ(handlesOf<Polyline2dEdgeSelectionHandle>(handles).size(), 1u);
}

TEST(PolygonHandles, TheMovedVertexBecomesAGripInItsPlace) {
  const auto figure = figureOf(Polyline2d::fromVerticesPositionsList(true, {{0, 0}, {10, 0}, {10, 10}}));
  const auto& vertex = figure.data().polygon->vertices()[1];
  const auto common = createCommonHandles(figure, configWith(true));
  const auto moving = createMovingVertexHandles(figure, vertex, configWith(true));
  ASSERT_EQ(moving.size(), common.size());
  for (std::size_t i = 0; i < common.size(); ++i) {
    const auto* vertexHandle = common[i].as<DefaultHandle>();
    if (vertexHandle && vertexHandle->position() == QPointF(10, 0)) {
      const auto* grip = moving[i].as<MovableHandle>();
      ASSERT_TRUE(grip);
      EXPECT_EQ(grip->uid(), "MovableHandle for vertex " + uuidToText(vertex.uid));
      EXPECT_EQ(grip->fields().position, QPointF(10, 0));
    } else if (!common[i].as<SplitSideHandle>()) {
      EXPECT_EQ(moving[i], common[i]);
    }
  }
}

std::vector<Polyline2dVertex> vertices(std::initializer_list<Offset> points) {
  std::vector<Polyline2dVertex> out;
  for (const auto& p : points) out.push_back(Polyline2dVertex::create(p));
  return out;
}

std::vector<QUuid> uidsOf(const std::vector<Polyline2dVertex>& list) {
  std::vector<QUuid> out;
  for (const auto& v : list) out.push_back(v.uid);
  return out;
}

TEST(SelectedEdgeChain, OnlyASimpleOpenPathIsAChain) {
  const auto v = vertices({{0, 0}, {6, 0}, {6, 6}, {0, 6}});
  auto e = [&v](int a, int b) { return Polyline2dEdge{v[a], v[b], {}, std::nullopt}; };
  const std::vector<std::vector<Polyline2dEdge>> notChains{
      {e(0, 1)},                             // a single edge
      {e(0, 1), e(2, 3)},                    // apart
      {e(0, 1), e(1, 2), e(1, 3)},           // three meet at one vertex
      {e(0, 1), e(1, 2), e(2, 3), e(3, 0)},  // a loop
      {e(0, 0), e(0, 1)},                    // an edge to itself
  };
  for (const auto& edges : notChains) EXPECT_FALSE(tryBuildSelectedEdgeChain(edges));

  // Edges given out of order and against the walk still line up from the first endpoint seen.
  const auto chain = tryBuildSelectedEdgeChain({e(2, 1), e(2, 3), e(0, 1)});
  ASSERT_TRUE(chain);
  EXPECT_EQ(uidsOf(chain->vertices), (std::vector<QUuid>{v[3].uid, v[2].uid, v[1].uid, v[0].uid}));
  EXPECT_EQ(chain->edges, (std::vector<Polyline2dEdge>{e(2, 3), e(2, 1), e(0, 1)}));
}

TEST(SelectedEdgeChain, CurvesFollowTheChainAndTheStoredDirection) {
  const auto v = vertices({{0, 0}, {6, 0}, {6, 6}});
  const Polyline2dEdge forward{v[0], v[1], {}, std::nullopt};
  const Polyline2dEdge backward{v[2], v[1], {}, std::nullopt};
  const auto chain = tryBuildSelectedEdgeChain({forward, backward});
  ASSERT_TRUE(chain);
  const auto curves = fitCurvesToSelectedEdgeChain(*chain);
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0].first, forward);
  EXPECT_EQ(curves[0].second, (Polyline2dEdgeCurve{{1, 0}, {5, -1}}));
  EXPECT_EQ(curves[1].first, backward);
  // (7, 1) and (6, 5) along the chain; cp1 stays next to the stored start.
  EXPECT_EQ(curves[1].second, (Polyline2dEdgeCurve{{6, 5}, {7, 1}}));
}

}  // namespace
}  // namespace annotation_editor
