#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace ostrel_common {
namespace {

using json = nlohmann::ordered_json;

const QUuid kObject = parseUuid("6a1f0c1e-2b3d-4e5f-8a9b-0c1d2e3f4a5b");

PointCloudCuboid::Fields baseFields() {
  PointCloudCuboid::Fields f;
  f.label = "car";
  f.objectId = kObject;
  f.frameBasedPx = 1.1;
  f.frameBasedPy = -2.5;
  f.frameBasedPz = 0.25;
  f.dx = 4;
  f.dy = 2;
  f.dz = 3;
  f.frameBasedQz = std::sin(0.25);
  f.frameBasedQw = std::cos(0.25);
  return f;
}

json worldJson() {
  return json::parse(R"({"coordinate_system":"world","label":"car","object_id":"6a1f0c1e-2b3d-4e5f-8a9b-0c1d2e3f4a5b",
    "position":{"px":1,"py":2,"pz":3},"dimensions":{"dx":4,"dy":2,"dz":1.5},
    "rotation":{"qx":0,"qy":0,"qz":0,"qw":1}})");
}

TEST(PointCloudCuboidTest, WithoutSensorPoseWritesWorldSystemWithSinglePrecisionCentre) {
  PointCloudCuboid c(baseFields());
  EXPECT_EQ(c.worldPx(), static_cast<double>(1.1f));
  const json j = c.toJson();
  EXPECT_EQ(j.dump(),
            R"({"coordinate_system":"world","label":"car","object_id":"6a1f0c1e-2b3d-4e5f-8a9b-0c1d2e3f4a5b",)"
            R"("position":{"px":1.100000023841858,"py":-2.5,"pz":0.25},"dimensions":{"dx":4.0,"dy":2.0,"dz":3.0},)"
            R"("rotation":{"qx":0.0,"qy":0.0,"qz":)" +
                json(std::sin(0.25)).dump() + R"(,"qw":)" + json(std::cos(0.25)).dump() +
                R"(},"offsetFace":false,"unique_size":false,"key_frame":false,"kf_back":false,"kf_fwd":false,"kf_v":2})");
}

TEST(PointCloudCuboidTest, SensorPositionWithoutQuaternionWritesFrameSystem) {
  auto f = baseFields();
  f.sensorPosition = three::vec3(10, 20, 30);
  f.editingMode = CuboidTrackEditingMode::keyFrames;
  f.keyFrameSchemaVersion = 7;
  f.uid = newRandomUuid();
  const json j = PointCloudCuboid(f).toJson();
  EXPECT_EQ(j["coordinate_system"], "frame");
  EXPECT_EQ(j["position"]["px"].get<double>(), 1.1);
  EXPECT_EQ(j["kf_v"], 2);
  EXPECT_EQ(j["kf_mode"], "key_frames");
  EXPECT_FALSE(j.contains("uid"));
}

TEST(PointCloudCuboidTest, FrameSystemNeedsSensorPose) {
  json j = worldJson();
  j["coordinate_system"] = "frame";
  try {
    PointCloudCuboid::fromJson(j);
    FAIL() << "expected a failure";
  } catch (const ArgumentError& e) {
    EXPECT_STREQ(e.what(), "sensorWorldPosition and sensorWorldHeading must be supplied");
  }
  EXPECT_THROW(PointCloudCuboid::fromJson(j, three::identityQuat()), ArgumentError);
  for (const char* code : {"world", "other"}) {
    j["coordinate_system"] = code;
    EXPECT_NO_THROW(PointCloudCuboid::fromJson(j));
  }
  j.erase("coordinate_system");
  EXPECT_NO_THROW(PointCloudCuboid::fromJson(j));
  for (const json& notText : {json(5), json(nullptr), json::array()}) {
    j["coordinate_system"] = notText;
    EXPECT_THROW(PointCloudCuboid::fromJson(j, three::identityQuat(), three::Vec3::Zero()), ArgumentError) << notText;
  }
}

TEST(PointCloudCuboidTest, FrameSystemReadsValuesAsFrameBasedWithPose) {
  json j = worldJson();
  j["coordinate_system"] = "frame";
  const auto heading = three::quat(0, 0, std::sin(M_PI / 4), std::cos(M_PI / 4));  // 90° about z
  const auto c = PointCloudCuboid::fromJson(j, heading, three::vec3(100, 0, 0));
  EXPECT_EQ(c.frameBasedPx(), 1);
  EXPECT_NEAR(c.worldPx(), 98, 1e-5);
  EXPECT_NEAR(c.worldPy(), 1, 1e-5);
  EXPECT_NEAR(c.worldPz(), 3, 1e-5);
  // Written back in the frame system, the values are unchanged.
  EXPECT_EQ(c.toJson()["position"]["px"], 1.0);
}

TEST(PointCloudCuboidTest, IntegerObjectIdIsDeterministic) {
  json j = worldJson();
  j["object_id"] = 12345;
  const auto a = PointCloudCuboid::fromJson(j).objectId();
  const auto b = PointCloudCuboid::fromJson(j).objectId();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.version(), QUuid::Random);
  EXPECT_EQ(a.variant(), QUuid::DCE);
  j["object_id"] = 12346;
  EXPECT_NE(PointCloudCuboid::fromJson(j).objectId(), a);
  j["object_id"] = "12345";
  EXPECT_THROW(PointCloudCuboid::fromJson(j), FormatException);
  j["object_id"] = true;
  EXPECT_THROW(PointCloudCuboid::fromJson(j), ArgumentError);
}

TEST(PointCloudCuboidTest, LooseNumbersAndStrictFailures) {
  json j = worldJson();
  j["position"]["px"] = "2.5";
  EXPECT_EQ(PointCloudCuboid::fromJson(j).frameBasedPx(), 2.5);

  struct Case {
    const char* name;
    std::function<void(json&)> change;
  } cases[] = {
      {"px boolean", [](json& v) { v["position"]["px"] = true; }},
      {"px null", [](json& v) { v["position"]["px"] = nullptr; }},
      {"py missing", [](json& v) { v["position"].erase("py"); }},
      {"rotation missing", [](json& v) { v.erase("rotation"); }},
      {"dimensions not a map", [](json& v) { v["dimensions"] = json::array({1, 2, 3}); }},
      {"px bad text", [](json& v) { v["position"]["px"] = "1,5"; }},
      {"offset_face null", [](json& v) { v["offset_face"] = nullptr; }},
      {"unique_size text", [](json& v) { v["unique_size"] = "true"; }},
      {"label number", [](json& v) { v["label"] = 3; }},
      {"uid number", [](json& v) { v["uid"] = 3; }},
      {"uid bad text", [](json& v) { v["uid"] = "abc"; }},
  };
  for (auto& c : cases) {
    json bad = worldJson();
    c.change(bad);
    EXPECT_ANY_THROW(PointCloudCuboid::fromJson(bad)) << c.name;
  }
  json missingPy = worldJson();
  missingPy["position"].erase("py");
  try {
    PointCloudCuboid::fromJson(missingPy);
  } catch (const ArgumentError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Can't convert to double: ", 0), 0u);
  }
}

TEST(PointCloudCuboidTest, KeyFrameKeysReadLoosely) {
  struct Case {
    json value;
    bool expected;
  } flags[] = {{1, true}, {0, false}, {0.5, true}, {"TRUE", true}, {"yes", false}, {nullptr, false}, {true, true}};
  for (const auto& c : flags) {
    json j = worldJson();
    j["key_frame"] = c.value;
    j["kf_fwd"] = c.value;
    const auto cub = PointCloudCuboid::fromJson(j);
    EXPECT_EQ(cub.isKeyFrame(), c.expected) << c.value.dump();
    EXPECT_EQ(cub.continuesForward(), c.expected) << c.value.dump();
  }
  EXPECT_FALSE(PointCloudCuboid::fromJson(worldJson()).isKeyFrame());

  struct VCase {
    json value;
    std::optional<std::int64_t> expected;
  } versions[] = {{2.9, 2}, {-2.9, -2}, {"3", 3}, {"3.5", std::nullopt}, {true, std::nullopt}, {1e300, std::nullopt}, {5, 5}};
  for (const auto& c : versions) {
    json j = worldJson();
    j["kf_v"] = c.value;
    EXPECT_EQ(PointCloudCuboid::fromJson(j).keyFrameSchemaVersion(), c.expected) << c.value.dump();
  }
  // Absent "kf_v" gives no version in the world system too (not the builder's default 2).
  EXPECT_EQ(PointCloudCuboid::fromJson(worldJson()).keyFrameSchemaVersion(), std::nullopt);

  json j = worldJson();
  j["kf_mode"] = "legacy";
  EXPECT_EQ(PointCloudCuboid::fromJson(j).editingMode(), CuboidTrackEditingMode::legacy);
  j["kf_mode"] = "Legacy";
  EXPECT_EQ(PointCloudCuboid::fromJson(j).editingMode(), std::nullopt);
}

TEST(PointCloudCuboidTest, OffsetFaceIsReadUnderOneKeyAndWrittenUnderAnother) {
  json j = worldJson();
  j["offset_face"] = true;
  const auto c = PointCloudCuboid::fromJson(j);
  EXPECT_TRUE(c.offsetFace());
  const json written = c.toJson();
  EXPECT_EQ(written["offsetFace"], true);
  EXPECT_FALSE(PointCloudCuboid::fromJson(written).offsetFace());
}

TEST(PointCloudCuboidTest, EqualityIgnoresUidSensorPositionAndVersion) {
  auto f = baseFields();
  PointCloudCuboid a(f);
  f.uid = newRandomUuid();
  f.sensorPosition = three::vec3(1, 2, 3);
  f.keyFrameSchemaVersion = 9;
  PointCloudCuboid b(f);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  f.sensorQuaternion = three::identityQuat();
  EXPECT_NE(a, PointCloudCuboid(f));
  auto g = baseFields();
  g.continuesForward = true;
  EXPECT_NE(a, PointCloudCuboid(g));
}

TEST(PointCloudCuboidTest, Comparisons) {
  auto f = baseFields();
  PointCloudCuboid a(f);
  EXPECT_DOUBLE_EQ(a.biggestDiagonal(), 5);
  f.dx = std::nan("");
  EXPECT_TRUE(std::isnan(PointCloudCuboid(f).biggestDiagonal()));

  auto g = baseFields();
  g.frameBasedQz = -g.frameBasedQz;
  g.frameBasedQw = -g.frameBasedQw;
  g.frameBasedQx = -0.0;
  EXPECT_NEAR(a.quaternionAngleDiff(PointCloudCuboid(g)), 0, 1e-7);
  auto h = baseFields();
  h.frameBasedQz = 0;
  h.frameBasedQw = 1;
  EXPECT_NEAR(a.quaternionAngleDiff(PointCloudCuboid(h)), 0.5, 1e-7);

  auto k = baseFields();
  k.frameBasedPx += 3;
  k.frameBasedPy += 4;
  k.dx = 1;
  EXPECT_NEAR(a.euclideanDistanceTo(PointCloudCuboid(k)), 5, 1e-5);
  EXPECT_EQ(a.dimensionDifference(PointCloudCuboid(k)), (std::array<double, 3>{3, 0, 0}));
}

TEST(PointCloudCuboidTest, CornersFollowTheRotation) {
  auto f = baseFields();
  f.frameBasedQz = std::sin(M_PI / 4);  // 90° about z: forward is +y
  f.frameBasedQw = std::cos(M_PI / 4);
  f.frameBasedPx = 0;
  f.frameBasedPy = 0;
  f.frameBasedPz = 0;
  PointCloudCuboid c(f);
  EXPECT_NEAR(c.worldForwardVector().y(), 1, 1e-6);
  EXPECT_NEAR(c.worldLeftVector().x(), -1, 1e-6);
  EXPECT_NEAR(c.worldTopVector().z(), 1, 1e-6);
  const auto p = c.getPoint(true, true, true);
  EXPECT_NEAR(p.x(), -1, 1e-6);
  EXPECT_NEAR(p.y(), 2, 1e-6);
  EXPECT_NEAR(p.z(), 1.5, 1e-6);
  std::vector<three::Vec3> corners;
  c.forEachPoint([&](const three::Vec3& v) { corners.push_back(v); });
  ASSERT_EQ(corners.size(), 8u);
  EXPECT_EQ(corners[0], p);
  EXPECT_EQ(corners[1], c.getPoint(true, true, false));
  EXPECT_EQ(corners[2], c.getPoint(true, false, true));
  EXPECT_EQ(corners[7], c.getPoint(false, false, false));
}

TEST(PointCloudCuboidTest, CachedAndWriteToForms) {
  PointCloudCuboid c(baseFields());
  EXPECT_EQ(&c.worldPositionCached(), &c.worldPositionCached());
  three::Vec3 out = three::Vec3::Zero();
  EXPECT_EQ(&c.getWorldThreePosition(out), &out);
  EXPECT_EQ(out, c.getWorldThreePosition());
  three::Quat q;
  c.getWorldThreeQuaternion(q);
  EXPECT_EQ(q.coeffs(), c.worldRotationCached().coeffs());
}

TEST(PointCloudCuboidTest, CopyWith) {
  PointCloudCuboid a(baseFields());
  const auto noLabel = a.copyWith({.label = "truck", .clearLabel = true});
  EXPECT_EQ(noLabel.label(), std::nullopt);
  EXPECT_EQ(a.copyWith({.label = "truck"}).label(), "truck");
  const auto withMode = a.copyWith({.keyFrameSchemaVersion = Nullable<std::int64_t>(2),
                                    .editingMode = Nullable<CuboidTrackEditingMode>(CuboidTrackEditingMode::legacy)});
  EXPECT_EQ(withMode.editingMode(), CuboidTrackEditingMode::legacy);
  const auto cleared = withMode.copyWith({.keyFrameSchemaVersion = Nullable<std::int64_t>(std::nullopt),
                                          .editingMode = Nullable<CuboidTrackEditingMode>(std::nullopt)});
  EXPECT_EQ(cleared.editingMode(), std::nullopt);
  EXPECT_EQ(cleared.keyFrameSchemaVersion(), std::nullopt);
  EXPECT_EQ(withMode.copyWith({}).editingMode(), CuboidTrackEditingMode::legacy);
  const QUuid other = newRandomUuid();
  EXPECT_EQ(a.copyWith({.trackingUid = other}).objectId(), other);
}

TEST(PointCloudCuboidTest, CopyWithNewWorldBasedParamsKeepsPose) {
  auto f = baseFields();
  f.sensorPosition = three::vec3(10.3, -4.1, 1.7);
  f.sensorQuaternion = three::quat(0.1, -0.2, 0.3, 0.9).normalized();
  f.isKeyFrame = true;
  f.offsetFace = true;
  PointCloudCuboid a(f);
  const auto b = a.copyWithNewWorldBasedParams();
  EXPECT_NEAR(b.worldPx(), a.worldPx(), 1e-5);
  EXPECT_NEAR(b.worldPy(), a.worldPy(), 1e-5);
  EXPECT_NEAR(b.worldPz(), a.worldPz(), 1e-5);
  EXPECT_NEAR(b.quaternionAngleDiff(a), 0, 1e-6);
  EXPECT_TRUE(b.isKeyFrame());
  EXPECT_TRUE(b.offsetFace());
  EXPECT_EQ(b.sensorPosition(), a.sensorPosition());

  const auto moved = a.copyWithNewWorldBasedParams({.position = three::vec3(1, 2, 3), .dz = 9.0});
  EXPECT_NEAR(moved.worldPx(), 1, 1e-5);
  EXPECT_NEAR(moved.worldPy(), 2, 1e-5);
  EXPECT_NEAR(moved.worldPz(), 3, 1e-5);
  EXPECT_EQ(moved.dz(), 9);
  EXPECT_EQ(moved.dx(), a.dx());
}

TEST(PointCloudCuboidTest, WorldJsonRoundTripsThroughSensorPose) {
  const auto heading = three::quat(0, 0, std::sin(0.3), std::cos(0.3));
  const auto position = three::vec3(5, 6, 7);
  const auto c = PointCloudCuboid::fromJson(worldJson(), heading, position);
  EXPECT_NEAR(c.worldPx(), 1, 1e-5);
  EXPECT_NEAR(c.worldPy(), 2, 1e-5);
  EXPECT_NEAR(c.worldPz(), 3, 1e-5);
  EXPECT_NEAR(c.worldQw(), 1, 1e-12);
  EXPECT_EQ(c.toJson()["coordinate_system"], "frame");
}

}  // namespace
}  // namespace ostrel_common
