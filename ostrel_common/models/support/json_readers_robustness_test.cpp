// Every geometry JSON reader, fed mutated documents, either reads them or throws: no crash, no
// read past a list, no allocation sized from an unchecked number.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "ostrel_common/models/lidar_data/lidar_data.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"
#include "ostrel_common/models/point_cloud_polyline/point_cloud_polyline.h"
#include "ostrel_common/models/polygon/polyline2d.h"

namespace ostrel_common {
namespace {

using json = nlohmann::ordered_json;

json randomValue(std::mt19937& rng) {
  switch (rng() % 9) {
    case 0: return nullptr;
    case 1: return rng() % 2 == 0;
    case 2: return static_cast<std::int64_t>(rng() % 20) - 10;
    case 3: return -static_cast<std::int64_t>(rng());  // large negative: run lengths
    case 4: return 1e300;
    case 5: return "1.5";
    case 6: return "not a number";
    case 7: return json::array({1, 2, 3});
    default: return json::object({{"x", 1}, {"y", "2"}});
  }
}

// Replaces, removes or appends one value somewhere in the document.
void mutate(json& j, std::mt19937& rng) {
  json* node = &j;
  for (int depth = 0; depth < 3 && (node->is_object() || node->is_array()) && !node->empty(); ++depth) {
    if (rng() % 3 == 0) break;
    auto it = node->begin();
    std::advance(it, static_cast<long>(rng() % node->size()));
    node = &*it;
  }
  if (node->is_array() && rng() % 2 == 0) {
    node->push_back(randomValue(rng));
  } else if (node->is_object() && !node->empty() && rng() % 2 == 0) {
    auto it = node->begin();
    std::advance(it, static_cast<long>(rng() % node->size()));
    node->erase(it.key());
  } else {
    *node = randomValue(rng);
  }
}

void fuzz(const json& seed, const std::function<void(const json&)>& read) {
  std::mt19937 rng(12345);
  int accepted = 0;
  for (int round = 0; round < 1500; ++round) {
    json j = seed;
    const int mutations = 1 + static_cast<int>(rng() % 3);
    for (int m = 0; m < mutations; ++m) mutate(j, rng);
    try {
      read(j);
      ++accepted;
    } catch (const std::exception&) {
    }
  }
  // Some mutations keep the document valid (loose numbers, unread keys).
  EXPECT_GT(accepted, 0);
}

TEST(JsonReadersRobustnessTest, Cuboid) {
  const json seed = json::parse(R"({"coordinate_system":"world","label":"car","object_id":7,
      "position":{"px":1,"py":2,"pz":3},"dimensions":{"dx":4,"dy":2,"dz":1},
      "rotation":{"qx":0,"qy":0,"qz":0,"qw":1},"key_frame":1,"kf_v":"2","kf_mode":"legacy"})");
  fuzz(seed, [](const json& j) { PointCloudCuboid::fromJson(j).toJson(); });
}

TEST(JsonReadersRobustnessTest, Polyline2dGraphAndLineForms) {
  const json graph = json::parse(R"({"type":"complex","axes":2,"points":[0,0,1,0,2,0,3,3],"edges":[0,-2,2,3],
      "edges_classifications":[{"name":"o","classes":["a","b"],"edges_classes":[1,0]}],
      "edges_curves":[null,{"cp1":{"x":1,"y":1},"cp2":{"x":2,"y":2}}],"objectName":"l","objectNamePlural":"ls"})");
  fuzz(graph, [](const json& j) {
    auto p = polyline2dFromJson(j);
    p->polygons();
    p->singleLineVertices();
    p->rect();
    p->toJson();
  });
  const json line = json::parse(R"({"vertices":[{"x":0,"y":0},{"x":1,"y":0},{"x":1,"y":1}],"closed":true,
      "edges_curves":[null,{"cp1":{"x":1,"y":1},"cp2":{"x":2,"y":2}},null]})");
  fuzz(line, [](const json& j) { polyline2dFromJson(j)->toJson(); });
}

TEST(JsonReadersRobustnessTest, PointCloudPolyline) {
  const json seed = json::parse(R"({"trackingUid":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee",
      "sequenceUid":"11111111-2222-4333-8444-555555555555","points":[0,0,0,1,0,0,1,1,0,0,1,0],
      "edges":[0,-3,0,3],"objectName":"a","objectNamePlural":"b"})");
  fuzz(seed, [](const json& j) {
    auto p = PointCloudPolylineSerializer::fromJson(j);
    p->getClosedAreaFillTriangleIndices();
    p->orientedHorizontalBoundingBox();
    p->distanceCrop(Eigen::Vector3d::Zero());
    PointCloudPolylineSerializer::toDataJson(*p);
  });
}

TEST(JsonReadersRobustnessTest, LidarFrameMetadata) {
  const json seed = json::parse(R"({"device_position":{"x":1,"y":2,"z":3},"device_heading":{"x":0,"y":0,"z":0,"w":1},
      "timestamp":1700000000123,"images":[{"image_url":"c/f.jpg","fx":1,"fy":1,"cx":1,"cy":1,"k1":0,"k2":0,
      "p1":0,"p2":0,"k3":0,"k4":0,"position":{"x":0,"y":0,"z":0},"heading":{"x":0,"y":0,"z":0,"w":1}}]})");
  fuzz(seed, [](const json& j) { LidarDataSerializer::readMetadata(j, std::nullopt, 0); });
}

}  // namespace
}  // namespace ostrel_common
