#include "ostrel_common/models/lidar_camera_image/lidar_camera_image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/point_cloud_perf_debug.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {
namespace {

using json = nlohmann::ordered_json;

LidarCameraImage image(std::string url) {
  LidarCameraImage i;
  i.fx = 1000;
  i.fy = 1001;
  i.imageUrl = std::move(url);
  i.sensorId = CameraSensorId::fromStringCode("front");
  return i;
}

TEST(LidarCameraImageTest, Equality) {
  auto a = image("https://x/cam0/frame_7.jpg");
  auto b = a;
  b.frameIndex = 4;
  b.timestamp = QDateTime::fromMSecsSinceEpoch(5, Qt::UTC);
  b.sourceIdentity = CameraImageSourceIdentity::fromMetadata(json("cam0/other.jpg"));
  EXPECT_EQ(a, b);  // frame index, time and (not imported) identity take no part

  auto i1 = image("https://x/hf/hfg_1/f.jpg");
  auto i2 = i1;
  i1.sourceIdentity = CameraImageSourceIdentity::fromMetadata(json("a/f.jpg"));
  i2.sourceIdentity = CameraImageSourceIdentity::fromMetadata(json("b/f.jpg"));
  EXPECT_NE(i1, i2);
  auto c = a;
  c.k3 = 0.1;
  EXPECT_NE(a, c);
}

TEST(LidarCameraImageTest, TextFormAndFileName) {
  auto imported = image("https://x/hf/hfg_abc/secret.jpg");
  EXPECT_EQ(imported.toString(), "LidarCameraImage(redacted)");
  auto gpu = image("https://x/cam0/a.jpg");
  gpu.gpuImageUrl = "https://gpu/hf/hfg_2/z.ktx";
  EXPECT_EQ(gpu.toString(), "LidarCameraImage(redacted)");
  EXPECT_NE(image("https://x/cam0/a.jpg").toString().find("cam0/a.jpg"), std::string::npos);

  EXPECT_EQ(image("https://host/data/cam0/frame_7.jpg").fileName(), "frame_7.jpg");
  EXPECT_EQ(imported.fileName(), "");
  imported.sourceIdentity = CameraImageSourceIdentity::fromMetadata(json("cam1/orig.png"));
  EXPECT_EQ(imported.fileName(), "orig.png");
}

TEST(LidarCameraImageTest, CopyWithKeepsOtherFields) {
  auto a = image("https://x/a.jpg");
  a.frameIndex = 3;
  a.timestamp = QDateTime::fromMSecsSinceEpoch(9, Qt::UTC);
  a.sourceIdentity = CameraImageSourceIdentity::fromMetadata(json("a.jpg"));
  const auto b = a.copyWith({.imageUrl = "https://y/b.jpg"});
  EXPECT_EQ(b.imageUrl, "https://y/b.jpg");
  EXPECT_EQ(b.fx, a.fx);
  EXPECT_EQ(b.sensorId, a.sensorId);
  EXPECT_EQ(b.frameIndex, 3);
  EXPECT_EQ(b.timestamp, a.timestamp);
  EXPECT_EQ(b.sourceIdentity, a.sourceIdentity);
}

TEST(Plane3dDataTest, NormalFollowsTheQuaternion) {
  const auto flat = Plane3dData::withQuaternion(three::vec3(1, 2, 3), three::identityQuat());
  EXPECT_EQ(flat.normal(), three::vec3(1, 0, 0));
  const auto turned = flat.copyWith(std::nullopt, three::quat(0, 0, std::sin(M_PI / 4), std::cos(M_PI / 4)));
  EXPECT_NEAR(turned.normal().x(), 0, 1e-7);
  EXPECT_NEAR(turned.normal().y(), 1, 1e-7);
  EXPECT_EQ(turned.centroid(), flat.centroid());
  EXPECT_NE(turned, flat);
  EXPECT_EQ(flat, Plane3dData::withQuaternion(three::vec3(1, 2, 3), three::identityQuat()));
}

TEST(InstanceSegmentationTest, PointIndicesPerFrame) {
  LidarObjectInstanceSegmentationFigureData data({
      {{"f0", 0}, {{1, 2, 1, 1}, {7, 7, 8, 7}}},
      {{"f1", 1}, {{0, 0}, {7, 7}}},
      {{"f2", 2}, {{1}, {7}}},
  });
  std::vector<std::string> lines;
  auto previous = ostrel_telemetry::setDebugPrintSink([&](std::string_view l) { lines.emplace_back(l); });
  PointCloudPerfDebug::enabled() = true;
  const auto found = data.getPointIndices(1, 7);
  PointCloudPerfDebug::enabled() = false;
  ostrel_telemetry::setDebugPrintSink(previous);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].first, (LidarFrameKey{"f0", 0}));
  EXPECT_EQ(found[0].second, (std::vector<std::int64_t>{0, 3}));
  EXPECT_EQ(found[1].second, (std::vector<std::int64_t>{0}));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[Ostrel] [pc-perf] "), std::string::npos);
  EXPECT_NE(lines[0].find("getPointIndices: category=1 instanceId=7 frames=3 pointsScanned=7 pointsMatched=3 timeMs="),
            std::string::npos);
  EXPECT_TRUE(data.getPointIndices(9, 9).empty());

  LidarObjectInstanceSegmentationFigureData bad({{{"f", 0}, {{1, 1}, {7}}}});
  EXPECT_THROW(bad.getPointIndices(1, 7), IndexError);
}

}  // namespace
}  // namespace ostrel_common
