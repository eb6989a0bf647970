#include "ostrel_common/models/polygon/polyline2d.h"

#include <QSet>
#include <gtest/gtest.h>

#include <random>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace ostrel_common {
namespace {

using json = nlohmann::ordered_json;

std::vector<Polyline2dVertex> makeVertices(std::initializer_list<Offset> points) {
  std::vector<Polyline2dVertex> out;
  for (const auto& p : points) out.push_back(Polyline2dVertex::create(p));
  return out;
}

Polyline2dEdge edge(const std::vector<Polyline2dVertex>& v, int a, int b, Polyline2dClassifications c = {},
                    std::optional<Polyline2dEdgeCurve> curve = std::nullopt) {
  return {v[a], v[b], std::move(c), curve};
}

const Polyline2dEdgeClassificationBy kOcclusion{"occlusion", {"occluded", "visible"}};

std::vector<int> indicesOf(const Polyline2d& p, const std::vector<Polyline2dVertex>& list) {
  std::vector<int> out;
  for (const auto& v : list) {
    for (std::size_t i = 0; i < p.vertices().size(); ++i) {
      if (p.vertices()[i].uid == v.uid) out.push_back(static_cast<int>(i));
    }
  }
  return out;
}

TEST(Polyline2dModelTest, ConstructorMergesRepeatedEdges) {
  auto v = makeVertices({{0, 0}, {1, 0}});
  const Polyline2dEdgeClassificationBy upper{"Occlusion", {"occluded", "visible"}};
  auto r1 = Polyline2dEdgeClassificationResult::create(kOcclusion, "visible");
  auto r2 = Polyline2dEdgeClassificationResult::create(upper, "occluded");
  auto p = Polyline2d::create({edge(v, 0, 1, {r1}), edge(v, 0, 1, {r2})}, Polyline2dType::complex, v);
  ASSERT_EQ(p->adjacencyList().find(v[0].uid)->size(), 1u);
  EXPECT_EQ(p->adjacencyList().find(v[0].uid)->front().classifications, (Polyline2dClassifications{r1, r2}));
  EXPECT_EQ(r1.labelIndex, 1);
  EXPECT_EQ(Polyline2dEdgeClassificationResult::create(kOcclusion, "other").labelIndex, -1);

  auto r3 = Polyline2dEdgeClassificationResult::create(kOcclusion, "occluded");
  const Polyline2dEdgeCurve curve{{0.3, 1}, {0.6, 1}};
  auto q = Polyline2d::create({edge(v, 0, 1, {r1}), edge(v, 0, 1, {r3}, curve), edge(v, 1, 0)}, Polyline2dType::complex, v);
  EXPECT_EQ(q->adjacencyList().find(v[0].uid)->front().classifications, (Polyline2dClassifications{r1}));
  EXPECT_EQ(q->adjacencyList().find(v[0].uid)->front().curve, curve);
  EXPECT_EQ(q->totalConnectionsCount(), 2);

  auto stranger = Polyline2dVertex::create({5, 5});
  EXPECT_THROW(Polyline2d::create({{stranger, v[0], {}, {}}}, Polyline2dType::complex, v), ArgumentError);
}

TEST(Polyline2dModelTest, CopyWithDropsAxesAndZValues) {
  auto v = makeVertices({{0, 0}, {1, 0}});
  Polyline2d::Options o;
  o.axes = 3;
  o.zValues = std::vector<double>{1, 2};
  o.trackingUid = newRandomUuid();
  o.classificationPipeline = Polyline2d::ClassificationPipeline{kOcclusion};
  auto p = Polyline2d::create({edge(v, 0, 1)}, Polyline2dType::complex, v, o);
  auto c = p->copyWith({});
  EXPECT_EQ(c->axes(), std::nullopt);
  EXPECT_EQ(c->zValues(), std::nullopt);
  EXPECT_EQ(c->trackingUid(), o.trackingUid);
  EXPECT_EQ(*c, *p);  // axes and zValues take no part in equality
  auto cleared = p->copyWith({.classificationPipeline = Nullable<Polyline2d::ClassificationPipeline>()});
  EXPECT_EQ(cleared->classificationPipeline(), std::nullopt);
  EXPECT_TRUE(p->copyWith({})->classificationPipeline().has_value());
}

TEST(Polyline2dModelTest, AdjacencyMapsCompareAsMaps) {
  auto v = makeVertices({{0, 0}, {1, 0}, {2, 0}});
  auto build = [&](std::initializer_list<int> entryOrder, std::vector<int> targetsOf0) {
    Polyline2dAdjacencyList map;
    for (int i : entryOrder) {
      std::vector<Polyline2dAdjacentEdge> edges;
      if (i == 0) {
        for (int t : targetsOf0) edges.push_back({v[t], {}, std::nullopt});
      }
      map.set(v[i], std::move(edges));
    }
    return Polyline2d::withAdjacencyList(std::move(map), Polyline2dType::complex, v);
  };
  const auto p = build({0, 1, 2}, {1, 2});
  // The same entries in another order are the same map; a list in another order is not the same list.
  EXPECT_EQ(*p, *build({2, 0, 1}, {1, 2}));
  EXPECT_NE(*p, *build({0, 1, 2}, {2, 1}));
  EXPECT_NE(*p, *build({0, 1}, {1, 2}));
  EXPECT_NE(*p, *build({0, 1, 2}, {1}));
}

TEST(Polyline2dQueryTest, SingleVertexWithoutEdges) {
  auto p = Polyline2d::create({}, Polyline2dType::complex, makeVertices({{1, 1}}));
  EXPECT_EQ(p->singleLineVertices(), std::nullopt);
  EXPECT_TRUE(p->polygons().empty());
  EXPECT_EQ(p->verticesWithNoConnections().size(), 1u);
  EXPECT_FALSE(p->hasEnoughVertices());
  EXPECT_THROW(p->getFirstVertexIndexOfSinglePolyline(), StateError);
  EXPECT_TRUE(Polyline2d::create({}, Polyline2dType::complex, {})->hasEnoughVertices());
}

TEST(Polyline2dQueryTest, TwoWayEdgeIsAnOpenLineNotARing) {
  auto v = makeVertices({{0, 0}, {1, 0}});
  auto p = Polyline2d::create({edge(v, 0, 1), edge(v, 1, 0)}, Polyline2dType::complex, v);
  ASSERT_TRUE(p->singleLineVertices());
  EXPECT_EQ(indicesOf(*p, *p->singleLineVertices()), (std::vector<int>{0, 1}));
  EXPECT_EQ(p->totalConnectionsCount(), 2);
  EXPECT_TRUE(p->polygons().empty());
  EXPECT_EQ(p->metrics().neighboursCount, (std::vector<int>{2, 2}));
}

TEST(Polyline2dQueryTest, RingOfFourFromPoints) {
  auto p = Polyline2d::fromVerticesPositionsList(true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_EQ(indicesOf(*p, *p->singleLineVertices()), (std::vector<int>{0, 1, 2, 3}));
  ASSERT_EQ(p->polygons().size(), 1u);
  EXPECT_EQ(indicesOf(*p, p->polygons()[0].vertices), (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(p->getFirstVertexIndexOfClosedPolygon(), 0);
  EXPECT_EQ(p->getLastVertexIndexOfClosedPolygon(), 3);
  EXPECT_TRUE(p->isFirstVertexOfClosedPolygon(0));
  EXPECT_TRUE(p->isLastVertexOfClosedPolygon(3));
  EXPECT_EQ(p->getEdgesCurvesIfSingleLineWithNoBranches()->size(), 4u);
  EXPECT_EQ(p->getFirstVertexIndexOfSinglePolyline(), 0);
  EXPECT_EQ(p->getLastVertexIndexOfSinglePolyline(), 3);
  EXPECT_TRUE(p->hasEnoughVertices());
}

TEST(Polyline2dQueryTest, BranchesAndSeveralRings) {
  auto v = makeVertices({{0, 0}, {1, 0}, {2, 0}, {1, 1}});
  auto t = Polyline2d::create({edge(v, 0, 1), edge(v, 1, 2), edge(v, 1, 3)}, Polyline2dType::complex, v);
  EXPECT_EQ(t->singleLineVertices(), std::nullopt);
  EXPECT_THROW(t->getLastVertexIndexOfSinglePolyline(), StateError);
  try {
    t->getFirstVertexIndexOfClosedPolygon();
    FAIL();
  } catch (const StateError& e) {
    EXPECT_STREQ(e.what(), "No polygons are drawn");
  }

  auto w = makeVertices({{0, 0}, {1, 0}, {0, 1}, {5, 5}, {6, 5}, {5, 6}});
  auto two = Polyline2d::create({edge(w, 0, 1), edge(w, 1, 2), edge(w, 2, 0), edge(w, 3, 4), edge(w, 4, 5), edge(w, 5, 3)},
                                Polyline2dType::complex, w);
  EXPECT_EQ(two->polygons().size(), 2u);
  try {
    two->getLastVertexIndexOfClosedPolygon();
    FAIL();
  } catch (const StateError& e) {
    EXPECT_STREQ(e.what(), "A few polygons are drawn");
  }
  // Two rings through one vertex are two rings, not one walk through the shared vertex twice.
  auto eight = makeVertices({{0, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}});
  auto fig = Polyline2d::create({edge(eight, 0, 1), edge(eight, 1, 2), edge(eight, 2, 0), edge(eight, 0, 3),
                                 edge(eight, 3, 4), edge(eight, 4, 0)},
                                Polyline2dType::complex, eight);
  ASSERT_EQ(fig->polygons().size(), 2u);
  EXPECT_EQ(indicesOf(*fig, fig->polygons()[0].vertices), (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(indicesOf(*fig, fig->polygons()[1].vertices), (std::vector<int>{3, 0, 4, 3}));
  // Two vertices with one edge count as first and last of a closed figure.
  auto pair = Polyline2d::create({edge(w, 0, 1)}, Polyline2dType::singleLineClosed, {w[0], w[1]});
  EXPECT_EQ(pair->getFirstVertexIndexOfClosedPolygon(), 0);
  EXPECT_EQ(pair->getLastVertexIndexOfClosedPolygon(), 1);
}

TEST(Polyline2dQueryTest, NeighboursInterleaveByEntryOrder) {
  auto v = makeVertices({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  // 0→1, 1→2 (own target), 3→1 (later source), 1→0 back.
  auto p = Polyline2d::create({edge(v, 0, 1), edge(v, 1, 2), edge(v, 1, 0), edge(v, 3, 1)}, Polyline2dType::complex, v);
  EXPECT_EQ(indicesOf(*p, p->getNeighbors(v[1])), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(p->getVertexTotalConnectionsCount(v[1]), 4);
  EXPECT_THROW(p->getVertexTotalConnectionsCount(Polyline2dVertex::create({9, 9})), IndexError);
}

TEST(Polyline2dQueryTest, CurveLookupHonoursStoredDirection) {
  auto v = makeVertices({{0, 0}, {3, 0}});
  const Polyline2dEdgeCurve c{{1, 1}, {2, 1}};
  auto reversed = Polyline2d::create({edge(v, 1, 0, {}, c)}, Polyline2dType::singleLineOpen, v);
  EXPECT_EQ(reversed->findEdgeCurveBetween(v[0], v[1]), c.swapped());
  auto both = Polyline2d::create({edge(v, 0, 1), edge(v, 1, 0, {}, c)}, Polyline2dType::complex, v);
  EXPECT_EQ(both->findEdgeCurveBetween(v[0], v[1]), std::nullopt);
}

TEST(Polyline2dQueryTest, DuplicatedPointsUseAStrictTolerance) {
  auto dup = Polyline2d::create({}, Polyline2dType::complex, makeVertices({{0, 0}, {0.00005, 0.00005}, {0, 0}}));
  EXPECT_EQ(dup->duplicatedPoints(), (std::vector<Offset>{{0, 0}, {0.00005, 0.00005}}));
  auto apart = Polyline2d::create({}, Polyline2dType::complex, makeVertices({{0, 0}, {0.0001, 0}}));
  EXPECT_TRUE(apart->duplicatedPoints().empty());
}

TEST(Polyline2dQueryTest, RectsIncludeCurveExtremaButNotControlPoints) {
  auto v = makeVertices({{0, 0}, {4, 0}});
  const Polyline2dEdgeCurve c{{0, 4}, {4, 4}};  // bulges to y = 3
  auto p = Polyline2d::create({edge(v, 0, 1, {}, c)}, Polyline2dType::singleLineOpen, v);
  const Rect r = p->rect();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 4);
  EXPECT_DOUBLE_EQ(r.bottom, 3);
  auto empty = Polyline2d::create({}, Polyline2dType::complex, {});
  EXPECT_EQ(empty->rect().left, std::numeric_limits<double>::infinity());
  EXPECT_EQ(empty->rect().bottom, -std::numeric_limits<double>::infinity());
  EXPECT_THROW(empty->labelRect(), IndexError);

  auto low = Polyline2d::create({}, Polyline2dType::complex, makeVertices({{1, 5}, {2, 9}, {3, 9}}));
  const Rect label = low->labelRect();
  EXPECT_EQ(label.left, 2);
  EXPECT_EQ(label.top, 9);
  EXPECT_EQ(label.bottom, 29);
}

TEST(Polyline2dQueryTest, ForEachSideReportsIndicesAndZ) {
  auto v = makeVertices({{0, 0}, {1, 0}, {2, 0}});
  Polyline2d::Options o;
  o.zValues = std::vector<double>{5, 6};
  auto p = Polyline2d::create({edge(v, 0, 1), edge(v, 2, 1)}, Polyline2dType::complex, v, o);
  std::vector<std::tuple<int, int, std::optional<double>, std::optional<double>>> seen;
  p->forEachSide([&](Offset, int s, Offset, int e, const Polyline2dClassifications&, std::optional<double> sz,
                     std::optional<double> ez) { seen.emplace_back(s, e, sz, ez); });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_tuple(0, 1, std::optional<double>(5), std::optional<double>(6)));
  EXPECT_EQ(seen[1], std::make_tuple(2, 1, std::optional<double>(), std::optional<double>(6)));

  Polyline2dAdjacencyList broken = p->adjacencyList();
  broken.set(Polyline2dVertex::create({7, 7}), {{v[0], {}, std::nullopt}});
  auto bad = Polyline2d::withAdjacencyList(broken, Polyline2dType::complex, v);
  EXPECT_THROW(bad->forEachSide([](auto&&...) {}), StateError);
}

TEST(Polyline2dQueryTest, InflatedContourIsCachedPerDistance) {
  auto p = Polyline2d::fromVerticesPositionsList(false, {{0, 0}, {10, 0}});
  const auto& a = p->getInflatedContour(4);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_TRUE(a[0].contains(QPointF(5, 1.5)));
  EXPECT_FALSE(a[0].contains(QPointF(5, 2.5)));
  EXPECT_EQ(&a, &p->getInflatedContour(4));
  EXPECT_NE(&a, &p->getInflatedContour(2));
}

// ---- JSON form ----

TEST(Polyline2dJsonTest, EmptyComplexPolyline) {
  auto p = Polyline2d::create({}, Polyline2dType::complex, {});
  EXPECT_EQ(p->toJson().dump(),
            R"({"type":"complex","objectName":null,"objectNamePlural":null,"trackingUid":null,"sequenceUid":null,)"
            R"("points":[],"edges":[],"closed":"false","edges_classifications":[]})");
}

TEST(Polyline2dJsonTest, LineFormNeedsASingleLine) {
  EXPECT_THROW(Polyline2d::create({}, Polyline2dType::singleLineOpen, {})->toJson(), StateError);
  try {
    Polyline2d::create({}, Polyline2dType::singleLineClosed, makeVertices({{1, 1}}))->toJson();
    FAIL();
  } catch (const StateError& e) {
    EXPECT_STREQ(e.what(), "Vertices list must be provided for single line polylines");
  }
}

TEST(Polyline2dJsonTest, LineFormCurvesAndOrder) {
  auto open = Polyline2d::fromVerticesPositionsList(false, {{0.125, 1}, {2, 3}});
  EXPECT_EQ(open->toJson().dump(), R"({"vertices":[{"x":0.125,"y":1.0},{"x":2.0,"y":3.0}],"closed":false})");

  auto v2 = makeVertices({{0, 0}, {1, 0}});
  const Polyline2dEdgeCurve c{{0, 1}, {1, 1}};
  auto ring2 = Polyline2d::create({edge(v2, 1, 0, {}, c)}, Polyline2dType::singleLineClosed, v2);
  const json j2 = ring2->toJson();
  EXPECT_EQ(j2["closed"], true);
  ASSERT_EQ(j2["edges_curves"].size(), 1u);
  // Stored 1→0, written along the line 0→1: control points swapped.
  EXPECT_EQ(j2["edges_curves"][0]["cp1"]["x"], 1.0);

  auto v3 = makeVertices({{0, 0}, {1, 0}, {0, 1}});
  auto ring3 = Polyline2d::create({edge(v3, 0, 1, {}, c), edge(v3, 1, 2), edge(v3, 2, 0)}, Polyline2dType::singleLineClosed, v3);
  const json j3 = ring3->toJson();
  ASSERT_EQ(j3["edges_curves"].size(), 3u);
  EXPECT_TRUE(j3["edges_curves"][1].is_null());

  // Vertices 0, 1, 2 joined 0→2→1 are written in line order 0, 2, 1.
  auto v = makeVertices({{0, 0}, {5, 5}, {1, 1}});
  auto line = Polyline2d::create({edge(v, 0, 2), edge(v, 2, 1)}, Polyline2dType::singleLineOpen, v);
  const json jl = line->toJson();
  EXPECT_EQ(jl["vertices"][1]["x"], 1.0);
  EXPECT_EQ(jl["vertices"][2]["x"], 5.0);
  auto back = polyline2dFromJson(jl);
  EXPECT_EQ(back->vertices()[1].position, (Offset{1, 1}));
}

TEST(Polyline2dJsonTest, GraphFormFoldsRuns) {
  const auto occluded = Polyline2dEdgeClassificationResult::create(kOcclusion, "occluded");
  auto ringJson = [](std::function<Polyline2dClassifications(int)> cls, bool curve) {
    auto v = makeVertices({{0, 0}, {1.005, 0}, {2.675, 1}, {-0.125, 1}});
    std::vector<Polyline2dEdge> edges;
    for (int i = 0; i < 4; ++i) {
      std::optional<Polyline2dEdgeCurve> c;
      if (curve && i == 2) c = Polyline2dEdgeCurve{{1, 2}, {0, 2}};
      edges.push_back(edge(v, i, (i + 1) % 4, cls(i), c));
    }
    return Polyline2d::create(edges, Polyline2dType::complex, v)->toJson();
  };
  const json plain = ringJson([](int) { return Polyline2dClassifications{}; }, false);
  EXPECT_EQ(plain["edges"], json::parse("[0,-3,3,0]"));
  EXPECT_EQ(plain["points"], json::parse("[0.0,0.0,1.0,0.0,2.68,1.0,-0.13,1.0]"));
  EXPECT_FALSE(plain.contains("edges_curves"));

  const json classified = ringJson([&](int i) { return i == 1 ? Polyline2dClassifications{occluded} : Polyline2dClassifications{}; }, false);
  EXPECT_EQ(classified["edges"], json::parse("[0,1,1,2,2,3,3,0]"));
  EXPECT_EQ(classified["edges_classifications"].dump(),
            R"([{"name":"occlusion","classes":["occluded","visible"],"edges_classes":[-1,0,-1,-1]}])");

  const json curved = ringJson([](int) { return Polyline2dClassifications{}; }, true);
  EXPECT_EQ(curved["edges"], json::parse("[0,1,1,2,2,3,3,0]"));
  ASSERT_EQ(curved["edges_curves"].size(), 4u);
  EXPECT_TRUE(curved["edges_curves"][0].is_null());
  EXPECT_EQ(curved["edges_curves"][2]["cp1"]["y"], 2.0);

  // A side going down never folds.
  auto v = makeVertices({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  auto down = Polyline2d::create({edge(v, 0, 1), edge(v, 1, 2), edge(v, 3, 2)}, Polyline2dType::complex, v);
  EXPECT_EQ(down->toJson()["edges"], json::parse("[0,-2,3,2]"));
}

TEST(Polyline2dJsonTest, GraphFormRoundTrip) {
  const auto visible = Polyline2dEdgeClassificationResult::create(kOcclusion, "visible");
  auto v = makeVertices({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}});
  Polyline2d::Options o;
  o.object = AnnotationObject::fromNames("lane", "lanes");
  o.trackingUid = newRandomUuid();
  o.sequenceUid = newRandomUuid();
  auto p = Polyline2d::create({edge(v, 0, 1, {visible}), edge(v, 1, 2, {visible}), edge(v, 2, 3, {visible}), edge(v, 3, 4)},
                              Polyline2dType::complex, v, o);
  const json j = p->toJson();
  EXPECT_EQ(j["edges"], json::parse("[0,-3,3,4]"));
  auto back = polyline2dFromJson(j);
  EXPECT_EQ(back->object(), o.object);
  EXPECT_EQ(back->trackingUid(), o.trackingUid);
  EXPECT_EQ(back->sequenceUid(), o.sequenceUid);
  EXPECT_EQ(back->getAllVertices(), p->getAllVertices());
  ASSERT_EQ(back->sidesList().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(back->sidesList()[i].classifications, p->sidesList()[i].classifications) << i;
  EXPECT_EQ(back->toJson(), j);
  const QUuid given = newRandomUuid();
  EXPECT_EQ(polyline2dFromJson(j, given)->trackingUid(), given);
}

TEST(Polyline2dJsonTest, ReaderRules) {
  auto g = polyline2dFromJson(json::parse(R"({"axes":3,"points":["1.5",2,7, 3,4,8],"edges":[1,0],
      "edges_classifications":[{"name":"occlusion","classes":["occluded"],"edges_classes":[5]}],
      "edges_curves":[{"cp1":{"x":1,"y":1},"cp2":{"x":2,"y":"2"}}]})"));
  EXPECT_EQ(g->type(), Polyline2dType::complex);
  EXPECT_EQ(g->vertices()[0].position, (Offset{1.5, 2}));
  EXPECT_EQ(g->zValues(), (std::vector<double>{7, 8}));
  ASSERT_EQ(g->sidesList().size(), 1u);
  EXPECT_TRUE(g->sidesList()[0].classifications.empty());  // position 5 is beyond "classes"
  EXPECT_EQ(g->sidesList()[0].curve, (Polyline2dEdgeCurve{{1, 1}, {2, 2}}));

  auto l = polyline2dFromJson(json::parse(R"({"vertices":[{"x":0,"y":0},{"x":"1","y":0},{"x":1,"y":1}]})"));
  EXPECT_EQ(l->type(), Polyline2dType::singleLineClosed);
  EXPECT_EQ(l->totalConnectionsCount(), 3);
  auto lc = polyline2dFromJson(json::parse(R"({"vertices":[{"x":0,"y":0},{"x":3,"y":0},{"x":3,"y":3}],"closed":false,
      "edges_curves":[null,{"cp1":{"x":4,"y":1},"cp2":{"x":4,"y":2}}]})"));
  EXPECT_EQ(lc->type(), Polyline2dType::singleLineOpen);
  EXPECT_EQ(lc->getEdgesCurvesIfSingleLineWithNoBranches(),
            (std::vector<std::optional<Polyline2dEdgeCurve>>{std::nullopt, Polyline2dEdgeCurve{{4, 1}, {4, 2}}}));

  struct Bad {
    const char* text;
    const char* message;
  } bad[] = {
      {R"({"vertices":null})", "`vertices` is missing in JSON"},
      {R"({"vertices":{}})", "`vertices` must be a list"},
      {R"({"type":"ring","points":[]})", "Unknown polyline type: ring"},
      {R"({"points":[1,2,true,4]})", "Can't convert to double: true"},
      {R"({"points":[1,2,3]})", nullptr},
      {R"({"points":[1,2],"edges":[0]})", nullptr},
      {R"({"points":[1,2],"edges":[0,1]})", nullptr},
      {R"({"points":[1,2],"edges":[0,-9223372036854775808]})", nullptr},
      {R"({"points":[1,2],"axes":0})", nullptr},
      {R"({"points":[1,2],"trackingUid":"nope"})", nullptr},
  };
  for (const auto& b : bad) {
    try {
      polyline2dFromJson(json::parse(b.text));
      ADD_FAILURE() << b.text;
    } catch (const std::exception& e) {
      if (b.message) {
        EXPECT_STREQ(e.what(), b.message) << b.text;
      }
    }
  }
}

}  // namespace
}  // namespace ostrel_common

namespace ostrel_common {
namespace {

// The single-pass neighbour table used by the traversals must match getNeighbors on any graph.
TEST(Polyline2dQueryTest, TraversalsAgreeWithGetNeighbors) {
  std::mt19937 rng(3);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + static_cast<int>(rng() % 7);
    std::vector<Polyline2dVertex> v;
    for (int i = 0; i < n; ++i) v.push_back(Polyline2dVertex::create({double(i), 0}));
    std::vector<Polyline2dEdge> edges;
    const int m = static_cast<int>(rng() % 10);
    for (int k = 0; k < m; ++k) edges.push_back({v[rng() % n], v[rng() % n], {}, std::nullopt});
    auto p = Polyline2d::create(edges, Polyline2dType::complex, v);
    const auto table = polyline2dNeighbourTable(p->adjacencyList());
    for (const auto& x : v) {
      std::vector<QUuid> expected, got;
      for (const auto& y : p->getNeighbors(x)) expected.push_back(y.uid);
      for (const auto& y : table.value(x.uid)) got.push_back(y.uid);
      EXPECT_EQ(got, expected) << round;
    }
    // Reference: the same recognition with getNeighbors called per vertex.
    auto reference = [&]() -> std::optional<std::vector<QUuid>> {
      std::vector<int> counts;
      for (const auto& x : v) counts.push_back(static_cast<int>(p->getNeighbors(x).size()));
      if (std::any_of(counts.begin(), counts.end(), [](int c) { return c == 0 || c > 2; })) return std::nullopt;
      return std::vector<QUuid>{};
    }();
    const auto& line = p->singleLineVertices();
    if (!reference) {
      EXPECT_FALSE(line) << round;
    }
    if (line) {
      for (std::size_t i = 0; i + 1 < line->size(); ++i) {
        const auto ns = p->getNeighbors((*line)[i]);
        EXPECT_TRUE(std::any_of(ns.begin(), ns.end(), [&](const auto& x) { return x.uid == (*line)[i + 1].uid; }));
      }
    }
    // Every ring found, on any graph, is a simple cycle: it steps between neighbours and
    // passes each of its vertices once.
    for (const auto& ring : p->polygons()) {
      ASSERT_GE(ring.vertices.size(), 4u) << round;
      EXPECT_EQ(ring.vertices.front().uid, ring.vertices.back().uid) << round;
      QSet<QUuid> distinct;
      for (std::size_t i = 0; i + 1 < ring.vertices.size(); ++i) {
        EXPECT_FALSE(distinct.contains(ring.vertices[i].uid)) << round;
        distinct.insert(ring.vertices[i].uid);
        const auto ns = p->getNeighbors(ring.vertices[i]);
        EXPECT_TRUE(std::any_of(ns.begin(), ns.end(), [&](const auto& x) { return x.uid == ring.vertices[i + 1].uid; }))
            << round;
      }
    }
  }
}

}  // namespace
}  // namespace ostrel_common
