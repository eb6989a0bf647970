#include <gtest/gtest.h>

#include "ostrel_common/models/camera_image_source_identity/camera_image_source_identity.h"
#include "ostrel_common/models/camera_sensor_id/camera_sensor_id.h"

namespace ostrel_common {
namespace {

using json = nlohmann::ordered_json;

TEST(CameraSensorIdTest, KindsAndTexts) {
  const auto zero = CameraSensorId::fromCameraIndex(0);
  EXPECT_EQ(zero.strUid(), "0");
  EXPECT_EQ(zero.toString(), "Camera 0");
  const auto code = CameraSensorId::fromStringCode("front_wide");
  EXPECT_EQ(code.strUid(), "front_wide");
  EXPECT_EQ(code.toString(), "front_wide");
  EXPECT_NE(CameraSensorId::fromCameraIndex(3), CameraSensorId::fromStringCode("3"));
  EXPECT_EQ(CameraSensorId::fromCameraIndex(3), CameraSensorId::fromCameraIndex(3));
  EXPECT_EQ(cameraModelFromString("doublesphere"), CameraModel::doubleSphere);
  EXPECT_EQ(cameraModelFromString("DoubleSphere"), CameraModel::pinhole);
  EXPECT_EQ(cameraModelFromString(std::nullopt), CameraModel::pinhole);
}

TEST(CameraImageSourceIdentityTest, AcceptedAndRejectedKeys) {
  for (const char* ok : {"cam0/frame_7.jpg", "frame.png", "a/b/c.d", "cam/1:x.png", "%41bc"}) {
    EXPECT_EQ(CameraImageSourceIdentity::normalizeKey(json(ok)), std::optional<std::string>(ok)) << ok;
  }
  const std::string rejected[] = {"",
                                  "http://host/x.png",
                                  "s3:bucket/x",
                                  "cam:1/x.png",
                                  "C:/images/x.png",
                                  "c:x",
                                  "/abs/x.png",
                                  "//server/share/x.png",
                                  "a//b",
                                  "a/",
                                  "./a",
                                  "a/../b",
                                  "a/hfg_123/x.png",
                                  "hfg_x",
                                  "a%2Fb",
                                  "a%5cb",
                                  "a?b",
                                  "a#b",
                                  "a\\b",
                                  "a\tb",
                                  std::string("a\x7f" "b"),
                                  "bad%zz"};
  for (const auto& key : rejected) {
    EXPECT_EQ(CameraImageSourceIdentity::normalizeKey(json(key)), std::nullopt) << key;
  }
  EXPECT_EQ(CameraImageSourceIdentity::normalizeKey(json(5)), std::nullopt);
  EXPECT_EQ(CameraImageSourceIdentity::fromMetadata(json(nullptr)), std::nullopt);
}

TEST(CameraImageSourceIdentityTest, FileNameEqualityAndText) {
  const auto id = CameraImageSourceIdentity::fromMetadata(json("folder/name.jpg"));
  ASSERT_TRUE(id);
  EXPECT_EQ(id->fileName(), "name.jpg");
  EXPECT_EQ(CameraImageSourceIdentity::fromMetadata(json("name.jpg"))->fileName(), "name.jpg");
  EXPECT_EQ(*id, *CameraImageSourceIdentity::fromMetadata(json("folder/name.jpg")));
  EXPECT_EQ(id->toString(), "CameraImageSourceIdentity");
}

}  // namespace
}  // namespace ostrel_common
