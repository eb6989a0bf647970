#include "ostrel_common/models/lidar_data/lidar_data.h"

#include <QCoroTask>
#include <gtest/gtest.h>

#include <cmath>

#include "olf/ostrel_binary.h"
#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {
namespace {

using json = nlohmann::ordered_json;

json imageJson() {
  return json::parse(R"({"image_url":"cam0/f.jpg","fx":1000,"fy":"1001","cx":640,"cy":360,"k1":0,"k2":0,"p1":0,
      "p2":0,"k3":0,"k4":0,"position":{"x":1,"y":2,"z":3},"heading":{"x":0,"y":0,"z":0,"w":2}})");
}

json frameJson() {
  json j = json::parse(R"({"device_position":{"x":10,"y":20,"z":1.1},"device_heading":{"x":0,"y":0,"z":0,"w":1},
      "timestamp":1700000000123})");
  j["images"] = json::array({imageJson(), imageJson(), imageJson()});
  j["images"][2].erase("image_url");
  j["images"][1]["sensor_id"] = "front";
  return j;
}

TEST(LidarDataSerializerTest, TimestampUnitsByDigitCount) {
  struct Case {
    json value;
    double seconds;
  } cases[] = {
      {1700000000, 1700000000},
      {1700000000123LL, 1700000000.123},
      {1700000000123456LL, 1700000000.123456},
      {1700000000123456789LL, 1700000000.123456789},
      {17000000001234567LL, 17000000001234567.0},
      {1700000000123.5, 1700000000.1235},
      {-1.5, -1.5},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(LidarDataSerializer::convertTimestampToSeconds(c.value), c.seconds) << c.value.dump();
  }
  for (const json& bad : {json("1700000000"), json(nullptr), json::array()}) {
    try {
      LidarDataSerializer::convertTimestampToSeconds(bad);
      ADD_FAILURE();
    } catch (const FormatException& e) {
      EXPECT_STREQ(e.what(), "Unknown timestamp type");
    }
  }
}

TEST(LidarDataSerializerTest, ReadsSensorImagesAndTime) {
  const auto frame = LidarDataSerializer::readMetadata(frameJson(), std::nullopt, 42);
  EXPECT_EQ(frame.timestamp.toMSecsSinceEpoch(), 1700000000123LL);
  EXPECT_EQ(frame.sensor.position(), Eigen::Vector3d(10, 20, 1.1));
  EXPECT_EQ(frame.sensor.positionWithCalibrationDelta().z(), static_cast<double>(1.1f));
  ASSERT_EQ(frame.cameraImages.size(), 3u);
  const auto& first = frame.cameraImages[0];
  EXPECT_EQ(first.fy, 1001);
  EXPECT_EQ(first.sensorId, CameraSensorId::fromCameraIndex(0));
  EXPECT_EQ(frame.cameraImages[1].sensorId, CameraSensorId::fromStringCode("front"));
  EXPECT_EQ(frame.cameraImages[2].sensorId, CameraSensorId::fromCameraIndex(2));
  EXPECT_EQ(first.frameIndex, 42);
  EXPECT_EQ(first.heading.w(), 2);  // camera headings are taken as they are
  EXPECT_EQ(first.xi, 0);
  EXPECT_EQ(first.model, CameraModel::pinhole);
  EXPECT_EQ(first.timestamp, std::nullopt);
  EXPECT_TRUE(first.imageUrl.ends_with("/3d_demo/cam0/f.jpg"));
  ASSERT_TRUE(first.sourceIdentity);
  EXPECT_EQ(first.sourceIdentity->key(), "cam0/f.jpg");

  json bare = json::parse(R"({"timestamp":5})");
  const auto origin = LidarDataSerializer::readMetadata(bare, std::nullopt, 0);
  EXPECT_EQ(origin.sensor.position(), Eigen::Vector3d::Zero());
  EXPECT_EQ(origin.sensor.heading().coeffs(), Eigen::Quaterniond::Identity().coeffs());
  EXPECT_TRUE(origin.cameraImages.empty());
}

TEST(LidarDataSerializerTest, ImageFields) {
  json j = imageJson();
  j["timestamp"] = 0;
  j["model"] = "doublesphere";
  j["xi"] = "0.5";
  EXPECT_EQ(LidarDataSerializer::parseImageJson(j, 0, 0).timestamp, std::nullopt);
  EXPECT_EQ(LidarDataSerializer::parseImageJson(j, 0, 0).xi, 0.5);
  EXPECT_EQ(LidarDataSerializer::parseImageJson(j, 0, 0).model, CameraModel::doubleSphere);
  j["timestamp"] = 1700000000500LL;
  EXPECT_EQ(LidarDataSerializer::parseImageJson(j, 0, 0).timestamp->toMSecsSinceEpoch(), 1700000000500LL);
}

TEST(LidarDataSerializerTest, MalformedMetadataFails) {
  struct Case {
    const char* name;
    std::function<void(json&)> change;
  } cases[] = {
      {"timestamp missing", [](json& j) { j.erase("timestamp"); }},
      {"timestamp text", [](json& j) { j["timestamp"] = "5"; }},
      {"position text member", [](json& j) { j["device_position"]["x"] = "10"; }},
      {"heading missing w", [](json& j) { j["device_heading"].erase("w"); }},
      {"ego text", [](json& j) { j["ego_ground_offset_m"] = "1"; }},
      {"images map", [](json& j) { j["images"] = json::object(); }},
      {"image not a map", [](json& j) { j["images"][0] = 3; }},
      {"fx missing", [](json& j) { j["images"][0].erase("fx"); }},
      {"fx boolean", [](json& j) { j["images"][0]["fx"] = true; }},
      {"xi null", [](json& j) { j["images"][0]["xi"] = nullptr; }},
      {"sensor_id number", [](json& j) { j["images"][0]["sensor_id"] = 4; }},
      {"image timestamp text", [](json& j) { j["images"][0]["timestamp"] = "now"; }},
      {"image heading missing", [](json& j) { j["images"][0].erase("heading"); }},
      {"huge timestamp", [](json& j) { j["timestamp"] = 1e300; }},
  };
  for (const auto& c : cases) {
    json j = frameJson();
    c.change(j);
    EXPECT_ANY_THROW(LidarDataSerializer::readMetadata(j, std::nullopt, 0)) << c.name;
  }
}

TEST(LidarDataTest, CalibrationMovesSensorAndImages) {
  const auto frame = LidarDataSerializer::readMetadata(frameJson(), std::nullopt, 0);
  auto points = std::make_shared<ostrel_binary::Float16LikeArray>(3);
  const LidarCalibrationValues identity{};
  const auto same = LidarData::applySensorCalibrationToImages(identity, frame.cameraImages, frame.timestamp, points,
                                                              frame.sensor);
  EXPECT_EQ(same.cameraImages()[0].position, frame.cameraImages[0].position);
  EXPECT_EQ(same.cameraImages()[0].heading.coeffs(), frame.cameraImages[0].heading.coeffs());

  const LidarCalibrationValues shift{0.5, -1, 2, 0, 0, 0, 1};
  const auto sensor = LidarSensor::withCalibrationData(shift, frame.sensor.position(), frame.sensor.heading());
  EXPECT_NEAR(sensor.positionWithCalibrationDelta().x(), 10.5, 1e-5);
  EXPECT_NEAR(sensor.positionWithCalibrationDelta().z(), 3.1, 1e-5);
  const auto moved = LidarData::applySensorCalibrationToImages(shift, frame.cameraImages, frame.timestamp, points, sensor);
  EXPECT_NEAR(moved.cameraImages()[0].position.x(), 1.5, 1e-5);
  EXPECT_NEAR(moved.cameraImages()[0].position.y(), 1, 1e-5);
  EXPECT_NEAR(moved.cameraImages()[0].heading.w(), 1, 1e-12);  // normalised

  const LidarCalibrationValues turn{0, 0, 0, 0, 0, std::sin(M_PI / 4), std::cos(M_PI / 4)};
  const auto turned = LidarSensor::withCalibrationData(turn, Eigen::Vector3d(1, 0, 0), Eigen::Quaterniond::Identity());
  EXPECT_NEAR(turned.positionWithCalibrationDelta().x(), 1, 1e-6);  // turns about its own position
  EXPECT_NEAR(turned.headingWithCalibrationDelta().z(), std::sin(M_PI / 4), 1e-9);
}

TEST(LidarDataTest, ArraysCompareByIdentity) {
  const auto frame = LidarDataSerializer::readMetadata(frameJson(), std::nullopt, 0);
  auto a = std::make_shared<ostrel_binary::Float16LikeArray>(3);
  auto b = std::make_shared<ostrel_binary::Float16LikeArray>(3);
  const LidarData x(a, nullptr, nullptr, frame.sensor, frame.cameraImages, frame.timestamp);
  const LidarData y(b, nullptr, nullptr, frame.sensor, frame.cameraImages, frame.timestamp);
  EXPECT_NE(x, y);
  EXPECT_EQ(x, x.copyWith({}));
  EXPECT_NE(x, x.copyWith({.allCameraImages = std::vector<LidarCameraImage>{}}));
}

// waitFor needs a default-constructible result and cannot carry a failure out: both travel in
// the outcome.
struct Outcome {
  std::optional<LidarData> data;
  std::string error;
};

QCoro::Task<Outcome> readFrame(const olf::OstrelBinary& binary) {
  Outcome out;
  try {
    LidarData data = co_await LidarDataSerializer::fromOlp(binary, std::nullopt, 3);
    out.data = std::move(data);
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  co_return out;
}

TEST(LidarDataTest, FromOlpNeedsHalfPrecisionPositions) {
  olf::OstrelBinary ok;
  ok.metadataSlot().complete(frameJson());
  ok.byteArraySlot().complete(std::make_shared<ostrel_binary::Float16LikeArray>(6));
  const auto read = QCoro::waitFor(readFrame(ok));
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_EQ(read.data->cameraImages().size(), 3u);
  EXPECT_EQ(read.data->pointArray()->length(), 6u);

  olf::OstrelBinary wrong;
  wrong.metadataSlot().complete(frameJson());
  wrong.byteArraySlot().complete(std::make_shared<ostrel_binary::Float32Array>(6));
  EXPECT_EQ(QCoro::waitFor(readFrame(wrong)).error, "The point array must hold half-precision positions");

  olf::OstrelBinary badMetadata;
  badMetadata.metadataSlot().complete(json::parse(R"({"device_position":null})"));
  EXPECT_EQ(QCoro::waitFor(readFrame(badMetadata)).error, "Unknown timestamp type");
}

TEST(LidarToLidarFrameCalibrationParamsTest, EmptyAndCopies) {
  const auto& empty = LidarToLidarFrameCalibrationParams::emptyParams();
  EXPECT_EQ(&empty, &LidarToLidarFrameCalibrationParams::emptyParams());
  EXPECT_EQ(empty.positionDelta, Eigen::Vector3d::Zero());
  const Eigen::Quaterniond r(std::cos(0.2), 0, 0, std::sin(0.2));
  const auto c = empty.copyWith(r);
  EXPECT_EQ(c.positionDelta, Eigen::Vector3d::Zero());
  EXPECT_TRUE(c.sensorWorldRotationWithCorrection().isApprox(r));
}

}  // namespace
}  // namespace ostrel_common
