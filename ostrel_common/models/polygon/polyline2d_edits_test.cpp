#include <gtest/gtest.h>

#include "ostrel_common/models/polygon/polyline2d.h"
#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace ostrel_common {
namespace {

std::vector<Polyline2dVertex> makeVertices(std::initializer_list<Offset> points) {
  std::vector<Polyline2dVertex> out;
  for (const auto& p : points) out.push_back(Polyline2dVertex::create(p));
  return out;
}

Polyline2dEdge edge(const std::vector<Polyline2dVertex>& v, int a, int b, Polyline2dClassifications c = {},
                    std::optional<Polyline2dEdgeCurve> curve = std::nullopt) {
  return {v[a], v[b], std::move(c), curve};
}

// Sides as (start position x, end position x) pairs: every test below places vertices at distinct x.
std::vector<std::pair<double, double>> sides(const Polyline2d& p) {
  std::vector<std::pair<double, double>> out;
  for (const auto& s : p.sidesList()) out.emplace_back(s.from.position.x, s.to.position.x);
  return out;
}
using Sides = std::vector<std::pair<double, double>>;

const Polyline2dEdgeClassificationBy kOcclusion{"occlusion", {"occluded", "visible"}};

TEST(Polyline2dTopologyTest, DeleteVertexJoinsNeighbours) {
  const auto visible = Polyline2dEdgeClassificationResult::create(kOcclusion, "visible");
  auto v = makeVertices({{0, 0}, {1, 0}, {2, 0}});
  auto same = Polyline2d::create({edge(v, 0, 1, {visible}), edge(v, 1, 2, {visible})}, Polyline2dType::singleLineOpen, v);
  auto joined = same->deleteVertex({1, 0});
  EXPECT_EQ(sides(*joined), (Sides{{0, 2}}));
  EXPECT_EQ(joined->sidesList()[0].classifications, (Polyline2dClassifications{visible}));
  auto differ = Polyline2d::create({edge(v, 0, 1, {visible}), edge(v, 1, 2)}, Polyline2dType::singleLineOpen, v);
  EXPECT_TRUE(differ->deleteVertex({1, 0})->sidesList()[0].classifications.empty());
  EXPECT_EQ(same->sidesList().size(), 2u);  // the input is unchanged

  // End vertex, and a junction of three edges: removed with its edges only.
  EXPECT_EQ(sides(*same->deleteVertex({2, 0})), (Sides{{0, 1}}));
  auto w = makeVertices({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  auto junction = Polyline2d::create({edge(w, 0, 1), edge(w, 1, 2), edge(w, 1, 3)}, Polyline2dType::complex, w);
  EXPECT_TRUE(junction->deleteVertex({1, 0})->sidesList().empty());

  // Ring A→B→C→A without B: A→C besides C→A.
  auto ring = Polyline2d::create({edge(v, 0, 1), edge(v, 1, 2), edge(v, 2, 0)}, Polyline2dType::singleLineClosed, v);
  EXPECT_EQ(sides(*ring->deleteVertex({1, 0})), (Sides{{0, 2}, {2, 0}}));
  // Two incoming edges A→X, B→X become A→B.
  auto in = Polyline2d::create({edge(v, 0, 1), edge(v, 2, 1)}, Polyline2dType::complex, v);
  EXPECT_EQ(sides(*in->deleteVertex({1, 0})), (Sides{{0, 2}}));
  // A two-way side A⇄X loses X without looping A onto itself.
  auto twoWay = Polyline2d::create({edge(v, 0, 1), edge(v, 1, 0)}, Polyline2dType::complex, {v[0], v[1]});
  EXPECT_TRUE(twoWay->deleteVertex({1, 0})->sidesList().empty());

  EXPECT_THROW(same->deleteVertex({9, 9}), IndexError);
}

TEST(Polyline2dTopologyTest, DeleteBranch) {
  // Main line A–B–C, branch B–D–E.
  auto v = makeVertices({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  auto t = Polyline2d::create({edge(v, 0, 1), edge(v, 1, 2), edge(v, 1, 3), edge(v, 3, 4)}, Polyline2dType::complex, v);
  auto keepB = t->deleteBranch(v[3], v[1]);
  EXPECT_EQ(keepB->getAllVertices(), (std::vector<Offset>{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(sides(*keepB), (Sides{{0, 1}, {1, 2}}));
  auto keepE = t->deleteBranch(v[3], v[4]);
  EXPECT_EQ(keepE->getAllVertices(), (std::vector<Offset>{{4, 0}}));
  EXPECT_TRUE(keepE->sidesList().empty());
}

TEST(Polyline2dTopologyTest, MergeDuplicatingPoints) {
  auto apart = Polyline2d::fromVerticesPositionsList(false, {{0, 0}, {1, 0}, {2, 0}});
  EXPECT_EQ(apart->mergeDuplicatingPoints().get(), apart.get());

  auto v = makeVertices({{0, 0}, {5, 0}, {0.00001, 0}, {6, 0}, {0, 0.00002}});
  auto p = Polyline2d::create({edge(v, 0, 1), edge(v, 2, 3), edge(v, 3, 4), edge(v, 4, 0)}, Polyline2dType::complex, v);
  auto merged = p->mergeDuplicatingPoints();
  ASSERT_EQ(merged->vertices().size(), 3u);
  EXPECT_EQ(merged->vertices()[0].uid, v[0].uid);
  EXPECT_EQ(merged->vertices()[0].position, (Offset{0, 0}));
  // 0→5 and 0→6 (from the merged 2→3); 6→0 (was 6→4). The 4→0 side joined 0 to itself and went.
  EXPECT_EQ(sides(*merged), (Sides{{0, 5}, {0, 6}, {6, 0}}));
}

TEST(Polyline2dTopologyTest, AddAndConnectVertices) {
  auto line = Polyline2d::fromVerticesPositionsList(false, {{0, 0}, {10, 0}});
  auto [dangling, idx] = line->addNewVertex(1, {20, 0}, true, std::nullopt);
  EXPECT_EQ(idx, 2);
  EXPECT_EQ(sides(*dangling), (Sides{{0, 10}, {10, 20}}));
  auto [alone, idx2] = line->addNewVertex(std::nullopt, {30, 0}, true, std::nullopt);
  EXPECT_EQ(idx2, 2);
  EXPECT_EQ(alone->verticesWithNoConnections().size(), 1u);

  const auto occluded = Polyline2dEdgeClassificationResult::create(kOcclusion, "occluded");
  auto v = makeVertices({{0, 0}, {10, 0}});
  auto classified = Polyline2d::create({edge(v, 0, 1, {occluded})}, Polyline2dType::singleLineOpen, v);
  auto [split, n] = classified->addNewVertex(0, {5, 1}, false, 1);
  EXPECT_EQ(sides(*split), (Sides{{0, 5}, {5, 10}}));
  for (const auto& s : split->sidesList()) EXPECT_EQ(s.classifications, (Polyline2dClassifications{occluded}));
  // Stored from S to F: the split side lends no classification.
  auto [splitBack, n2] = classified->addNewVertex(1, {5, 1}, false, 0);
  for (const auto& s : splitBack->sidesList()) EXPECT_TRUE(s.classifications.empty());

  // A closed figure of two vertices is not split: the new vertex makes a triangle.
  auto pair = Polyline2d::create({edge(v, 0, 1)}, Polyline2dType::singleLineClosed, v);
  auto [tri, n3] = pair->addNewVertex(1, {5, 5}, true, 0);
  EXPECT_EQ(tri->sidesList().size(), 3u);

  auto three = Polyline2d::fromVerticesPositionsList(false, {{0, 0}, {10, 0}, {20, 5}});
  auto connected = three->connectVertices(0, false, std::nullopt, 2);
  EXPECT_EQ(sides(*connected), (Sides{{0, 10}, {0, 20}, {10, 20}}));
  EXPECT_THROW(three->connectVertices(0, false, std::nullopt, 7), IndexError);
  EXPECT_THROW(three->addNewVertex(5, {1, 1}, false, std::nullopt), IndexError);
}

TEST(Polyline2dTopologyTest, SplittingACurvedSideKeepsTheCurveThroughTheNewVertex) {
  auto v = makeVertices({{0, 0}, {12, 0}});
  const Polyline2dEdgeCurve c{{0, 8}, {12, 8}};
  auto p = Polyline2d::create({edge(v, 0, 1, {}, c)}, Polyline2dType::singleLineOpen, v);
  for (Offset at : {Offset{6, 4}, Offset{6, 9}, Offset{-5, 0}}) {
    auto [split, n] = p->addNewVertex(0, at, true, 1);
    ASSERT_EQ(split->sidesList().size(), 2u);
    const auto& first = split->sidesList()[0];
    const auto& second = split->sidesList()[1];
    ASSERT_TRUE(first.curve && second.curve);
    EXPECT_EQ(first.to.position, at);
    // The two halves meet at the new vertex with one tangent direction.
    const Offset in = at - first.curve->cp2, out = second.curve->cp1 - at;
    EXPECT_NEAR(in.x * out.y - in.y * out.x, 0, 1e-9);
    // The first half starts with the original start tangent.
    EXPECT_NEAR(first.curve->cp1.x, 0, 1e-12);
  }
  auto [straight, n] = p->addNewVertex(0, {6, 4}, false, 1);
  for (const auto& s : straight->sidesList()) EXPECT_FALSE(s.curve);
}

TEST(Polyline2dEdgeEditTest, ToggleAndSetCurves) {
  auto v = makeVertices({{0, 0}, {3, 0}});
  auto p = Polyline2d::create({edge(v, 0, 1)}, Polyline2dType::singleLineOpen, v);
  auto curved = p->toggleEdgesCurve({edge(v, 0, 1)});
  EXPECT_EQ(curved->sidesList()[0].curve, (Polyline2dEdgeCurve{{1, 0}, {2, 0}}));
  EXPECT_FALSE(curved->toggleEdgesCurve({edge(v, 0, 1)})->sidesList()[0].curve);
  // Given as B→A: the stored A→B gets cp1 next to A.
  EXPECT_EQ(p->toggleEdgesCurve({edge(v, 1, 0)})->sidesList()[0].curve, (Polyline2dEdgeCurve{{1, 0}, {2, 0}}));
  EXPECT_EQ(p->toggleEdgesCurve({edge(v, 0, 1), edge(v, 0, 1)})->sidesList()[0].curve, std::nullopt);

  const Polyline2dEdgeCurve c{{1, 5}, {2, 6}};
  auto set = p->setEdgesCurves({{edge(v, 1, 0), c}});
  EXPECT_EQ(set->sidesList()[0].curve, c.swapped());
  EXPECT_FALSE(set->setEdgesCurves({{edge(v, 0, 1), std::nullopt}})->sidesList()[0].curve);
  auto stranger = Polyline2dVertex::create({9, 9});
  EXPECT_EQ(*p->setEdgesCurves({{{v[0], stranger, {}, {}}, c}}), *p);
}

TEST(Polyline2dEdgeEditTest, ToggleDirection) {
  const auto visible = Polyline2dEdgeClassificationResult::create(kOcclusion, "visible");
  const Polyline2dEdgeCurve c{{1, 1}, {2, 1}};
  auto v = makeVertices({{0, 0}, {3, 0}});
  auto p = Polyline2d::create({edge(v, 0, 1, {visible}, c)}, Polyline2dType::singleLineOpen, v);
  auto reversed = p->toggleEdgesDirection({p->sidesList()[0]});
  ASSERT_EQ(reversed->sidesList().size(), 1u);
  EXPECT_EQ(reversed->sidesList()[0].from.uid, v[1].uid);
  EXPECT_EQ(reversed->sidesList()[0].curve, c.swapped());
  EXPECT_EQ(reversed->sidesList()[0].classifications, (Polyline2dClassifications{visible}));

  auto both = Polyline2d::create({edge(v, 0, 1, {visible}), edge(v, 1, 0, {}, c)}, Polyline2dType::complex, v);
  auto merged = both->toggleEdgesDirection({both->sidesList()[0]});
  ASSERT_EQ(merged->sidesList().size(), 1u);
  EXPECT_EQ(merged->sidesList()[0].from.uid, v[1].uid);
  EXPECT_EQ(merged->sidesList()[0].curve, c);
  EXPECT_TRUE(merged->sidesList()[0].classifications.empty());

  auto stranger = Polyline2dVertex::create({9, 9});
  EXPECT_THROW(p->toggleEdgesDirection({{v[0], stranger, {}, {}}}), ArgumentError);
}

TEST(Polyline2dEdgeEditTest, ApplyClassification) {
  auto v = makeVertices({{0, 0}, {3, 0}});
  auto p = Polyline2d::create({edge(v, 0, 1)}, Polyline2dType::singleLineOpen, v);
  auto once = p->applyClassification(kOcclusion, {edge(v, 0, 1)}, "occluded");
  const Polyline2dEdgeClassificationBy upper{"OCCLUSION", {"occluded", "visible"}};
  auto replaced = once->applyClassification(upper, {edge(v, 0, 1)}, "visible");
  ASSERT_EQ(replaced->sidesList()[0].classifications.size(), 1u);
  EXPECT_EQ(replaced->sidesList()[0].classifications[0].label, "visible");
  EXPECT_EQ(replaced->sidesList()[0].classifications[0].labelIndex, 1);
  const Polyline2dEdgeClassificationBy other{"truncation", {"cut"}};
  EXPECT_EQ(replaced->applyClassification(other, {edge(v, 0, 1)}, "cut")->sidesList()[0].classifications.size(), 2u);
  EXPECT_THROW(p->applyClassification(kOcclusion, {edge(v, 1, 0)}, "occluded"), ArgumentError);
}

TEST(Polyline2dGeometryEditTest, ReplaceVertexPositionDragsNearControlPoints) {
  auto v = makeVertices({{0, 0}, {10, 0}, {20, 0}});
  const Polyline2dEdgeCurve av{{2, 2}, {8, 2}}, vb{{12, 2}, {18, 2}};
  auto p = Polyline2d::create({edge(v, 0, 1, {}, av), edge(v, 1, 2, {}, vb)}, Polyline2dType::singleLineOpen, v);
  auto [moved, vertex] = p->replaceVertexPosition({15, 0}, {10, 0});
  EXPECT_EQ(vertex.uid, v[1].uid);
  EXPECT_EQ(vertex.position, (Offset{15, 0}));
  EXPECT_EQ(moved->sidesList()[0].curve, (Polyline2dEdgeCurve{{2, 2}, {13, 2}}));
  EXPECT_EQ(moved->sidesList()[1].curve, (Polyline2dEdgeCurve{{17, 2}, {18, 2}}));
  EXPECT_EQ(moved->sidesList()[0].to.position, (Offset{15, 0}));
  EXPECT_EQ(moved->vertices()[1].position, (Offset{15, 0}));
  EXPECT_THROW(p->replaceVertexPosition({1, 1}, {3, 3}), IndexError);
}

TEST(Polyline2dGeometryEditTest, TranslateAndClone) {
  const auto visible = Polyline2dEdgeClassificationResult::create(kOcclusion, "visible");
  auto v = makeVertices({{0, 0}, {10, 0}});
  Polyline2d::Options o;
  o.trackingUid = newRandomUuid();
  o.sequenceUid = newRandomUuid();
  o.axes = 3;
  o.zValues = std::vector<double>{1, 2};
  auto p = Polyline2d::create({edge(v, 0, 1, {visible}, Polyline2dEdgeCurve{{1, 1}, {2, 2}})},
                              Polyline2dType::singleLineOpen, v, o);
  p->rect();
  EXPECT_EQ(p->translate({0, 0}).get(), p.get());
  auto moved = p->translate({5, -1});
  EXPECT_EQ(moved->getAllVertices(), (std::vector<Offset>{{5, -1}, {15, -1}}));
  EXPECT_EQ(moved->sidesList()[0].curve, (Polyline2dEdgeCurve{{6, 0}, {7, 1}}));
  EXPECT_EQ(moved->sidesList()[0].to.position, (Offset{15, -1}));
  EXPECT_EQ(moved->vertices()[0].uid, v[0].uid);

  auto clone = p->cloneWithNewVertexUids();
  EXPECT_EQ(clone->getAllVertices(), p->getAllVertices());
  EXPECT_EQ(clone->trackingUid(), std::nullopt);
  EXPECT_EQ(clone->sequenceUid(), std::nullopt);
  EXPECT_EQ(clone->zValues(), o.zValues);
  for (std::size_t i = 0; i < 2; ++i) {
    for (const auto& w : v) EXPECT_NE(clone->vertices()[i].uid, w.uid);
  }
  ASSERT_EQ(clone->sidesList().size(), 1u);
  EXPECT_EQ(clone->sidesList()[0].from.uid, clone->vertices()[0].uid);
  EXPECT_EQ(clone->sidesList()[0].curve, p->sidesList()[0].curve);
  EXPECT_EQ(clone->sidesList()[0].classifications, p->sidesList()[0].classifications);
}

}  // namespace
}  // namespace ostrel_common
