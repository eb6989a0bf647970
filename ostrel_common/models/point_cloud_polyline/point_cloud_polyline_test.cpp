#include "ostrel_common/models/point_cloud_polyline/point_cloud_polyline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace ostrel_common {
namespace {

using json = nlohmann::ordered_json;
using Pairs = std::vector<std::int64_t>;

const QUuid kSeq = parseUuid("11111111-2222-4333-8444-555555555555");
const QUuid kTrack = parseUuid("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");

PointCloudPolyline::Ptr make(std::vector<Eigen::Vector3d> points, Pairs connections) {
  auto list = std::make_shared<PointCloudPolyline::Points>();
  for (const auto& p : points) list->emplace_back(static_cast<std::int64_t>(list->size()), p.x(), p.y(), p.z());
  return PointCloudPolyline::create(std::make_shared<Pairs>(std::move(connections)), 0,
                                    AnnotationObject::fromNames("lane", "lanes"), list, kSeq, kTrack);
}

PointCloudPolyline::Ptr chain(int n) {
  std::vector<Eigen::Vector3d> pts;
  Pairs c;
  for (int i = 0; i < n; ++i) {
    pts.emplace_back(i, 0, 0);
    if (i) {
      c.push_back(i - 1);
      c.push_back(i);
    }
  }
  return make(pts, c);
}

json baseJson() {
  return json::parse(R"({"trackingUid":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","sequenceUid":"11111111-2222-4333-8444-555555555555",
      "points":[0,0,0, 1,0,0, 2,0,0, 3,0,0, 4,0,0, 5,0,0],"edges":[],"objectName":"lane","objectNamePlural":"lanes"})");
}

// ---- JSON ----

TEST(PointCloudPolylineJsonTest, EdgesRunsOnRead) {
  struct Case {
    json edges;
    Pairs expected;
  } cases[] = {
      {json::parse("[2,-5]"), {2, 3, 3, 4, 4, 5}},
      {json::parse("[3,-3]"), {}},
      {json::parse("[5,2]"), {2, 5}},
      {json::parse("[4,4]"), {4, 4}},
  };
  for (const auto& c : cases) {
    json j = baseJson();
    j["edges"] = c.edges;
    EXPECT_EQ(PointCloudPolylineSerializer::fromJson(j)->connections(), c.expected) << c.edges.dump();
  }
}

TEST(PointCloudPolylineJsonTest, EdgesRunsOnWrite) {
  struct Case {
    Pairs connections;
    json expected;
  } cases[] = {
      {{0, 1, 1, 2, 2, 3}, json::parse("[0,-3]")},
      {{0, 1, 2, 3}, json::parse("[0,1,2,3]")},
      {{4, 5, 5, 6, 1, 2}, json::parse("[4,-6,1,2]")},
      {{0, 5, 5, 6}, json::parse("[0,5,5,6]")},
      {{0, 1, 1, 2, 3, 4, 4, 5}, json::parse("[0,-2,3,-5]")},
  };
  for (const auto& c : cases) {
    auto p = chain(7)->copyWith({.connections = std::make_shared<Pairs>(c.connections)});
    const json j = PointCloudPolylineSerializer::toDataJson(*p);
    EXPECT_EQ(j["edges"], c.expected);
    EXPECT_EQ(PointCloudPolylineSerializer::fromJson(j)->connections(), c.connections);
  }
}

TEST(PointCloudPolylineJsonTest, WrittenFormAndRounding) {
  auto p = make({{0.125, -0.125, 2.675}, {1.005, 0, 0}}, {0, 1});
  const json j = PointCloudPolylineSerializer::toDataJson(*p);
  EXPECT_EQ(j.dump(),
            R"({"trackingUid":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","sequenceUid":"11111111-2222-4333-8444-555555555555",)"
            R"("closed":"false","points":[0.13,-0.13,2.68,1.0,0.0,0.0],"edges":[0,1],"objectName":"lane","objectNamePlural":"lanes"})");
  auto noObject = PointCloudPolyline::empty(std::nullopt, kSeq, kTrack);
  EXPECT_THROW(PointCloudPolylineSerializer::toDataJson(*noObject), StateError);
  auto infinite = make({{INFINITY, 0, 0}}, {});
  EXPECT_ANY_THROW(PointCloudPolylineSerializer::toDataJson(*infinite));
}

TEST(PointCloudPolylineJsonTest, ReaderValuesAndFailures) {
  json j = baseJson();
  j["points"] = json::parse(R"(["1.5", 2, 3.0])");
  const auto p = PointCloudPolylineSerializer::fromJson(j);
  EXPECT_EQ(p->points()[0].x(), 1.5);
  EXPECT_EQ(p->points()[0].y(), 2);
  EXPECT_EQ(p->qcStatus(), ResultQcStatus::inProgress);
  EXPECT_EQ(p->modelVersion(), 0);
  EXPECT_EQ(p->object()->color, AnnotationObject::kDefaultColor);
  EXPECT_EQ(PointCloudPolylineSerializer::fromJson(baseJson(),
                                                   ostrel_api::DatasetSequenceItemSequenceResultQcStatus::customerAccepted)
                ->qcStatus(),
            ResultQcStatus::customerAccepted);
  try {
    PointCloudPolylineSerializer::fromJson(baseJson(), ostrel_api::DatasetSequenceItemSequenceResultQcStatus::swaggerGeneratedUnknown);
    FAIL();
  } catch (const ArgumentError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Invalid result qc status: ", 0), 0u);
  }

  struct Case {
    const char* name;
    std::function<void(json&)> change;
  } cases[] = {
      {"null point", [](json& v) { v["points"][0] = nullptr; }},
      {"bad text", [](json& v) { v["points"][0] = "x"; }},
      {"not a multiple of three", [](json& v) { v["points"].push_back(1); }},
      {"odd edges", [](json& v) { v["edges"] = json::parse("[1]"); }},
      {"edge past the points", [](json& v) { v["edges"] = json::parse("[0,6]"); }},
      {"run past the points", [](json& v) { v["edges"] = json::parse("[0,-99999999999]"); }},
      {"negative start", [](json& v) { v["edges"] = json::parse("[-3,2]"); }},
      {"float edge", [](json& v) { v["edges"] = json::parse("[0.5,1]"); }},
      {"missing tracking uid", [](json& v) { v.erase("trackingUid"); }},
      {"bad sequence uid", [](json& v) { v["sequenceUid"] = "x"; }},
      {"missing name", [](json& v) { v.erase("objectName"); }},
      {"qc status in JSON", [](json& v) { v["qc_status"] = "in_progress"; }},
  };
  for (const auto& c : cases) {
    json bad = baseJson();
    c.change(bad);
    EXPECT_ANY_THROW(PointCloudPolylineSerializer::fromJson(bad)) << c.name;
  }
}

// ---- Model ----

TEST(PointCloudPolylineModelTest, EqualityByListIdentityAndCopies) {
  auto a = chain(3);
  auto b = chain(3);
  EXPECT_NE(*a, *b);  // equal fields, distinct lists
  EXPECT_EQ(*a, *a->withFrameIndex(std::nullopt));
  EXPECT_NE(*a, *a->withFrameIndex(4));

  auto accepted = PointCloudPolyline::create(a->connectionsList(), 0, a->object(), a->pointsList(), kSeq, kTrack,
                                             ResultQcStatus::customerAccepted);
  EXPECT_EQ(accepted->copyWith({})->qcStatus(), ResultQcStatus::inProgress);
  EXPECT_EQ(accepted->withFrameIndex(2)->qcStatus(), ResultQcStatus::customerAccepted);
  const auto deep = accepted->deepCopy();
  EXPECT_EQ(deep->qcStatus(), ResultQcStatus::customerAccepted);
  ASSERT_EQ(deep->points().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NE(deep->points()[i].uid(), a->points()[i].uid());
    EXPECT_EQ(deep->points()[i].x(), a->points()[i].x());
    EXPECT_EQ(deep->points()[i].pointIndexInPolyline(), a->points()[i].pointIndexInPolyline());
  }
  EXPECT_EQ(deep->connections(), a->connections());
  EXPECT_NE(deep->connectionsList(), a->connectionsList());
  const auto clone = a->addPoint(nullptr, 9, 9, 9).second->cloneAsNewAnnotation();
  EXPECT_NE(clone->trackingUid(), kTrack);
  EXPECT_EQ(clone->trackingUid().version(), QUuid::Time);
  EXPECT_EQ(clone->modelVersion(), 0);
}

TEST(PointCloudPolylineModelTest, DebugTextAndLookups) {
  const PointCloudPolylinePoint p(4, 1, 2, 3, kTrack);
  EXPECT_EQ(p.debugStructureLine(), "\t1.00 2.00 3.00. Uuid: aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee}, Index: 4");
  auto c = chain(2);
  EXPECT_NE(c->debugStructureText().find("\tConnections: 0,1"), std::string::npos);
  EXPECT_THROW(c->getPointByUid(kSeq), StateError);
  EXPECT_EQ(&c->getPointByUid(c->points()[1].uid()), &c->points()[1]);
  EXPECT_EQ(&p.threePositionCached(), &p.threePositionCached());
  EXPECT_DOUBLE_EQ(p.euclideanDistanceTo(Eigen::Vector3d(1, 2, 0)), 3);
}

// ---- Edits ----

TEST(PointCloudPolylineEditTest, AddConnectDisconnect) {
  auto empty = PointCloudPolyline::empty(AnnotationObject::fromNames("a", "b"), kSeq, kTrack);
  auto [p0, one] = empty->addPoint(nullptr, 1, 2, 3);
  EXPECT_EQ(p0.pointIndexInPolyline(), 0);
  EXPECT_TRUE(one->connections().empty());
  EXPECT_EQ(one->modelVersion(), 1);

  auto c = chain(6);
  auto same = c->connectPoints(c->points()[0], c->points()[1], false);
  EXPECT_EQ(same.get(), c.get());
  auto forced = c->connectPoints(c->points()[1], c->points()[2], true);
  EXPECT_EQ(forced->modelVersion(), 1);
  auto reversed = forced->connectPoints(forced->points()[5], forced->points()[2], false);
  const Pairs& conns = reversed->connections();
  EXPECT_EQ(Pairs(conns.end() - 2, conns.end()), (Pairs{2, 5}));

  auto d = make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, {1, 2, 1, 2, 3, 4});
  auto cut = d->disconnectPoints(d->points()[1], d->points()[2]);
  EXPECT_EQ(cut->connections(), (Pairs{3, 4}));
  EXPECT_EQ(cut->disconnectPoints(cut->points()[0], cut->points()[1])->modelVersion(), 2);
}

TEST(PointCloudPolylineEditTest, InsertBetween) {
  for (bool swapped : {false, true}) {
    auto p = make({{0, 0, 0}, {2, 0, 0}}, {0, 1});
    const auto& a = p->points()[swapped ? 1 : 0];
    const auto& b = p->points()[swapped ? 0 : 1];
    auto [inserted, result] = p->insertPointBetweenOthers(a, three::vec3(1, 0.5, 0), b);
    EXPECT_EQ(inserted.pointIndexInPolyline(), 2);
    EXPECT_EQ(result->connections(), (Pairs{0, 2, 1, 2})) << swapped;
    EXPECT_EQ(result->points()[2].y(), 0.5);
  }
  auto q = make({{0, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0, 1});
  try {
    q->insertPointBetweenOthers(q->points()[0], three::vec3(0, 0, 0), q->points()[2]);
    FAIL();
  } catch (const StateError& e) {
    EXPECT_STREQ(e.what(), "First to Second connection was not found");
  }
  EXPECT_EQ(q->points().size(), 3u);
}

TEST(PointCloudPolylineEditTest, MovePoints) {
  auto p = chain(3);
  const QUuid uid = p->points()[1].uid();
  auto [moved, point] = p->updatePointPosition(p->points()[1], 7.0, std::nullopt, 9.0);
  EXPECT_EQ(point.uid(), uid);
  EXPECT_EQ(moved->points()[1].x(), 7);
  EXPECT_EQ(moved->points()[1].y(), 0);
  EXPECT_EQ(moved->points()[1].z(), 9);
  auto bulk = moved->updatePointPositionsBulk({PointCloudPolylinePoint(2, 5, 5, 5)});
  EXPECT_EQ(bulk->points()[2].x(), 5);
  EXPECT_NE(bulk->points()[2].uid(), QUuid());
  EXPECT_EQ(bulk->points()[2].uid(), p->pointsList()->at(2).uid());
}

TEST(PointCloudPolylineEditTest, DeletePoint) {
  {
    auto c = chain(3);
    const QUuid last = c->points()[2].uid();
    auto [r, orphans] = c->deletePoint(false, c->points()[1].uid());
    ASSERT_EQ(r->points().size(), 2u);
    EXPECT_EQ(r->points()[1].uid(), last);
    EXPECT_EQ(r->points()[1].pointIndexInPolyline(), 1);
    EXPECT_TRUE(r->connections().empty());
    EXPECT_TRUE(orphans.empty());
  }
  {
    auto c = chain(3);
    const QUuid first = c->points()[0].uid(), last = c->points()[2].uid();
    auto [r, orphans] = c->deletePoint(true, c->points()[1].uid());
    EXPECT_TRUE(r->points().empty());
    ASSERT_EQ(orphans.size(), 2u);
    EXPECT_EQ(orphans[0].uid(), first);
    EXPECT_EQ(orphans[1].uid(), last);
  }
  {
    auto c = chain(5);
    const QUuid four = c->points()[4].uid();
    auto [r, orphans] = c->deletePoint(true, c->points()[3].uid());
    EXPECT_EQ(r->points().size(), 3u);
    EXPECT_EQ(r->connections(), (Pairs{0, 1, 1, 2}));
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].uid(), four);
  }
  {
    auto c = make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {2, 3, 0, 1, 1, 3});
    auto [r, orphans] = c->deletePoint(false, c->points()[1].uid());
    EXPECT_EQ(r->connections(), (Pairs{1, 2}));  // the old 2-3, renumbered
  }
  auto c = chain(2);
  EXPECT_THROW(c->deletePoint(false, kSeq), StateError);
  EXPECT_EQ(c->points().size(), 2u);
}

TEST(PointCloudPolylineQueryTest, PathsAndReachability) {
  // Ring 0-1-2-3-0: two paths between opposite corners.
  auto ring = make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 1, 2, 2, 3, 0, 3});
  const auto paths = ring->allSimplePathsBetween(ring->points()[0], ring->points()[2]);
  EXPECT_EQ(paths.size(), 2u);
  for (const auto& path : paths) EXPECT_EQ(path.size(), 3u);
  EXPECT_EQ(ring->edgesOnSimplePathsBetween(ring->points()[0], ring->points()[2]).size(), 4u);
  EXPECT_TRUE(ring->edgesOnSimplePathsBetween(ring->points()[0], ring->points()[0]).empty());
  EXPECT_EQ(ring->getConnectedPointIndices(ring->points()[0]), (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(ring->neighborsOf(ring->points()[3]).size(), 2u);

  std::vector<Eigen::Vector3d> pts;
  Pairs all;
  for (int i = 0; i < 8; ++i) {
    pts.emplace_back(i, 0, 0);
    for (int j = 0; j < i; ++j) {
      all.push_back(j);
      all.push_back(i);
    }
  }
  auto complete = make(pts, all);
  EXPECT_EQ(complete->allSimplePathsBetween(complete->points()[0], complete->points()[7]).size(), 64u);

  auto split = make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0, 1, 2, 3});
  EXPECT_FALSE(split->isGraphReachable(split->points()[0], split->points()[3]));
  EXPECT_TRUE(split->isGraphReachable(split->points()[2], split->points()[2]));
  EXPECT_TRUE(split->allSimplePathsBetween(split->points()[0], split->points()[3]).empty());
}

// ---- Contours and fill ----

TEST(PointCloudPolylineContourTest, RingsAndOrder) {
  auto tri = make({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 1, 2, 0, 2});
  EXPECT_EQ(tri->getAllClosedContourOrderedIndices(), (std::vector<std::vector<std::int64_t>>{{0, 1, 2}}));
  ASSERT_TRUE(tri->getClosedAreaFillTriangleIndices());
  auto sorted = *tri->getClosedAreaFillTriangleIndices();
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(&tri->getClosedAreaFillTriangleIndices(), &tri->getClosedAreaFillTriangleIndices());

  std::vector<Eigen::Vector3d> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  EXPECT_EQ(make(square, {0, 1, 1, 2, 2, 3, 0, 3})->getAllClosedContourOrderedIndices()->front(),
            (std::vector<std::int64_t>{0, 1, 2, 3}));
  EXPECT_EQ(make(square, {0, 3, 0, 1, 1, 2, 2, 3})->getAllClosedContourOrderedIndices()->front(),
            (std::vector<std::int64_t>{0, 3, 2, 1}));

  EXPECT_FALSE(chain(4)->getAllClosedContourOrderedIndices());
  EXPECT_FALSE(chain(4)->getClosedAreaFillTriangleIndices());
  EXPECT_FALSE(make({{0, 0, 0}, {1, 0, 0}}, {0, 1, 1, 0, 0, 1})->getAllClosedContourOrderedIndices());
  // Two rings sharing point 0 (four neighbours): no simple ring.
  auto bow = make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}}, {0, 1, 1, 2, 0, 2, 0, 3, 3, 4, 0, 4});
  EXPECT_FALSE(bow->getAllClosedContourOrderedIndices());
}

TEST(PointCloudPolylineContourTest, OuterRingAndHoleAndProjection) {
  // Outer 10 × 10 square (points 4-7, listed second) and a 2 × 2 hole (points 0-3, listed first).
  auto p = make({{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
                {0, 1, 1, 2, 2, 3, 0, 3, 4, 5, 5, 6, 6, 7, 4, 7});
  ASSERT_EQ(p->getAllClosedContourOrderedIndices()->size(), 2u);
  EXPECT_EQ(p->getAllClosedContourOrderedIndices()->front().front(), 0);
  const auto& fill = p->getClosedAreaFillTriangleIndices();
  ASSERT_TRUE(fill);
  double area = 0;
  for (std::size_t k = 0; k < fill->size(); k += 3) {
    const auto& a = p->points()[(*fill)[k]];
    const auto& b = p->points()[(*fill)[k + 1]];
    const auto& c = p->points()[(*fill)[k + 2]];
    area += std::fabs((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y())) / 2;
  }
  EXPECT_NEAR(area, 96, 1e-9);

  // A ring standing in the plane x = 5 is projected onto (y, z).
  auto wall = make({{5, 0, 0}, {5, 2, 0}, {5, 2, 2}, {5, 0, 2}}, {0, 1, 1, 2, 2, 3, 0, 3});
  ASSERT_TRUE(wall->getClosedAreaFillTriangleIndices());
  EXPECT_EQ(wall->getClosedAreaFillTriangleIndices()->size(), 6u);
}

// ---- Box, cuboid, crop ----

TEST(PointCloudPolylineBoxTest, OrientedBoxAndCuboid) {
  auto p = make({{0, 0, 0}, {4, 0, 0}, {4, 2, 1}, {0, 2, 1}}, {});
  const auto& box = p->orientedHorizontalBoundingBox();
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->heading, 0, 1e-12);
  EXPECT_NEAR(box->length, 4, 1e-12);
  EXPECT_NEAR(box->width, 2, 1e-12);
  EXPECT_NEAR(box->height, 1, 1e-12);
  EXPECT_TRUE(box->center.isApprox(Eigen::Vector3d(2, 1, 0.5)));
  const QUuid id = newRandomUuid();
  const auto cuboid = p->toPointCloudCuboid(id);
  ASSERT_TRUE(cuboid);
  EXPECT_EQ(cuboid->dz(), 2);
  EXPECT_EQ(cuboid->dx(), 4);
  EXPECT_EQ(cuboid->label(), "stub");
  EXPECT_EQ(cuboid->objectId(), id);
  EXPECT_EQ(*cuboid, *p->toPointCloudCuboid(id));

  auto diagonal = make({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {});
  EXPECT_NEAR(diagonal->orientedHorizontalBoundingBox()->heading, M_PI / 4, 1e-12);
  EXPECT_NEAR(diagonal->orientedHorizontalBoundingBox()->width, 0, 1e-12);
  EXPECT_EQ(diagonal->toPointCloudCuboid()->dy(), 2);

  auto single = make({{3, 4, 5}}, {});
  const auto one = single->toPointCloudCuboid();
  EXPECT_EQ(one->dx(), 2);
  EXPECT_NEAR(one->worldPx(), 3, 1e-6);
  EXPECT_FALSE(PointCloudPolyline::empty(std::nullopt, kSeq, kTrack)->toPointCloudCuboid());
}

TEST(PointCloudPolylineBoxTest, DistanceCrop) {
  auto points = [](const PointCloudPolyline& p) {
    std::vector<Eigen::Vector3d> out;
    for (const auto& q : p.points()) out.emplace_back(q.x(), q.y(), q.z());
    return out;
  };
  auto half = make({{0, 0, 0}, {300, 0, 0}}, {0, 1})->distanceCrop(Eigen::Vector3d::Zero());
  ASSERT_EQ(half->points().size(), 2u);
  EXPECT_TRUE(points(*half)[1].isApprox(Eigen::Vector3d(200, 0, 0)));
  EXPECT_EQ(half->connections(), (Pairs{0, 1}));
  EXPECT_EQ(half->modelVersion(), 1);

  auto chord = make({{-300, 0, 0}, {300, 0, 0}}, {0, 1})->distanceCrop(Eigen::Vector3d::Zero());
  ASSERT_EQ(chord->points().size(), 2u);
  EXPECT_TRUE(points(*chord)[0].isApprox(Eigen::Vector3d(-200, 0, 0)));
  EXPECT_TRUE(points(*chord)[1].isApprox(Eigen::Vector3d(200, 0, 0)));

  auto miss = make({{-300, 250, 0}, {300, 250, 0}}, {0, 1})->distanceCrop(Eigen::Vector3d::Zero());
  EXPECT_TRUE(miss->points().empty());
  EXPECT_TRUE(miss->connections().empty());

  auto twice = make({{0, 0, 0}, {1, 0, 0}, {500, 0, 0}}, {0, 1, 0, 1})->distanceCrop(Eigen::Vector3d::Zero());
  EXPECT_EQ(twice->connections(), (Pairs{0, 1}));
  EXPECT_EQ(twice->points().size(), 2u);  // the far, unconnected point is not carried

  auto edge = make({{200, 0, 0}, {100, 0, 0}}, {0, 1})->distanceCrop(Eigen::Vector3d::Zero());
  EXPECT_EQ(edge->points().size(), 2u);
  EXPECT_TRUE(PointCloudPolyline::empty(std::nullopt, kSeq, kTrack)->distanceCrop(Eigen::Vector3d::Zero())->points().empty());
}

}  // namespace
}  // namespace ostrel_common
