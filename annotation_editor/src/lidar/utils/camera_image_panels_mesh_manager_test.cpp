#include "annotation_editor/src/lidar/utils/camera_image_panels_mesh_manager.h"

#include <gtest/gtest.h>

#include <numbers>

#include "annotation_editor/src/lidar/utils/scene_manager_test_support.h"
#include "platform/testing/debug_print_capture.h"

namespace annotation_editor {
namespace {

namespace s3 = platform::scene3d;
using ostrel_common::LidarCameraImage;
using ostrel_common::LidarFrameKey;

struct FakeTexture : ostrel_common::GpuTexture {
  explicit FakeTexture(PanelImageSize s, bool broken = false) : size(s), broken(broken) {}
  PanelImageSize size;
  bool broken;
};

std::optional<PanelImageSize> readSize(const ostrel_common::GpuTexture& t) {
  const auto& fake = dynamic_cast<const FakeTexture&>(t);
  if (fake.broken) throw std::runtime_error("no size info");
  return fake.size;
}

LidarCameraImage camera(int index, Eigen::Vector3d position = Eigen::Vector3d::Zero()) {
  LidarCameraImage image;
  image.fx = image.fy = 100;
  image.cx = 50;
  image.cy = 40;
  image.position = position;
  image.sensorId = ostrel_common::CameraSensorId::fromCameraIndex(index);
  image.imageUrl = "cam" + std::to_string(index);
  return image;
}

PanelTexture texture(int w = 100, int h = 80) { return std::make_shared<FakeTexture>(PanelImageSize{w, h}); }

const LidarFrameKey kFrame{"f", 0};

class CameraPanelsTest : public ::testing::Test {
 protected:
  CameraImagePanelsMeshManager manager{{kFrame}, {kFrame}, Rotation(0, 0, 0), true, 5.0, 0.8, readSize};

  void give(std::vector<LidarCameraImage> images, std::vector<PanelTexture> textures) {
    manager.onTexturesChanged({{kFrame, std::move(images)}}, {{kFrame, std::move(textures)}});
  }
  std::shared_ptr<s3::Mesh> meshOf(int camera) {
    const auto* entries = manager.entriesOf(kFrame);
    if (!entries || !entries->count(camera)) return nullptr;
    return entries->at(camera).mesh;
  }
};

TEST(CameraImagePanelGeometry, APatchOfTheSphereOfTheDistanceAroundTheCamera) {
  const auto g = buildCameraImagePanelGeometry(camera(0), 5, 80, 100);
  ASSERT_TRUE(g);
  const auto position = g->attribute("position");
  EXPECT_EQ(position->count(), 65 * 49);
  EXPECT_EQ(g->index()->count(), 18432);
  for (int k = 0; k < position->count(); ++k) ASSERT_NEAR(position->getXYZ(k).norm(), 5, 1e-4) << k;
  // Column 32, row 24 is the image centre (50, 40): straight ahead.
  const auto centre = position->getXYZ(24 * 65 + 32);
  EXPECT_NEAR(centre.z(), 5, 1e-5);
  EXPECT_EQ(g->attribute("uv")->get(0, 1), 1.0f);
  EXPECT_EQ(g->attribute("uv")->get(64, 0), 1.0f);
  EXPECT_EQ(g->index()->get(0, 0), 0);
  EXPECT_EQ(g->index()->get(2, 0), 66);
  EXPECT_EQ(g->index()->get(5, 0), 65);

  EXPECT_FALSE(buildCameraImagePanelGeometry(camera(0), 5, 0, 100));
  EXPECT_FALSE(buildCameraImagePanelGeometry(camera(0), 5, 80, -1));
}

TEST(CameraImagePanelTransform, HeadingTurnedByTheDeltaThenByTheViewersRotation) {
  LidarCameraImage image = camera(0, {1, 2, 3});
  const auto plain = computeCameraImagePanelTransform(image, Rotation(0, std::numbers::pi / 2, 0), std::nullopt,
                                                      std::nullopt);
  EXPECT_EQ(plain.position, Eigen::Vector3d(1, 2, 3));
  EXPECT_TRUE((plain.rotation * Eigen::Vector3d::UnitX()).isApprox(Eigen::Vector3d::UnitY()));

  const Eigen::Quaterniond tilt(Eigen::AngleAxisd(std::numbers::pi / 2, Eigen::Vector3d::UnitX()));
  const auto moved = computeCameraImagePanelTransform(image, Rotation(0, std::numbers::pi / 2, 0),
                                                      Eigen::Vector3d(0, 0, 1), tilt);
  EXPECT_EQ(moved.position, Eigen::Vector3d(1, 2, 4));
  // The delta acts in the camera's frame first: +y goes to +z, then the yaw leaves z alone.
  EXPECT_TRUE((moved.rotation * Eigen::Vector3d::UnitY()).isApprox(Eigen::Vector3d::UnitZ()));
}

TEST_F(CameraPanelsTest, PanelsFollowTheShorterListAndGrowAndShrinkWithIt) {
  const auto scene = testing::bindToNewScene(manager);
  give({camera(0), camera(1), camera(2), camera(3), camera(4)}, {texture(), texture(), texture()});
  ASSERT_EQ(manager.entriesOf(kFrame)->size(), 3u);
  EXPECT_EQ(scene->children().size(), 3u);
  const auto first = meshOf(0);
  EXPECT_FLOAT_EQ(first->material->opacity, 0.8f);
  EXPECT_FALSE(first->material->depthWrite);

  give({camera(0), camera(1), camera(2), camera(3), camera(4)},
       {manager.entriesOf(kFrame)->at(0).texture, manager.entriesOf(kFrame)->at(1).texture,
        manager.entriesOf(kFrame)->at(2).texture, texture(), texture()});
  EXPECT_EQ(manager.entriesOf(kFrame)->size(), 5u);
  EXPECT_EQ(meshOf(0), first) << "kept";
  EXPECT_EQ(first->geometry, manager.entriesOf(kFrame)->at(0).mesh->geometry);
  EXPECT_EQ(scene->children().size(), 5u);

  const auto fourth = meshOf(3);
  give({camera(0), camera(1)}, {texture(), texture()});
  EXPECT_EQ(manager.entriesOf(kFrame)->size(), 2u);
  EXPECT_FALSE(testing::isChildOf(fourth, scene));
  EXPECT_EQ(scene->children().size(), 2u);
}

TEST_F(CameraPanelsTest, CalibrationMovesPanelsAndNewImagesOrDistancesRebuildThem) {
  testing::bindToNewScene(manager);
  auto tex = texture();
  give({camera(0)}, {tex});
  const auto mesh = meshOf(0);
  const auto geometry = mesh->geometry;

  manager.setCalibrationDeltas({{"0", {Eigen::Vector3d(0, 0, 2), Eigen::Quaterniond::Identity()}}});
  EXPECT_EQ(mesh->geometry, geometry) << "only moved";
  EXPECT_EQ(mesh->position, s3::vec3(0, 0, 2));

  const auto version = manager.entriesOf(kFrame)->at(0).material->version;
  auto newer = texture();
  give({camera(0, {1, 0, 0})}, {newer});
  EXPECT_EQ(meshOf(0), mesh);
  EXPECT_NE(mesh->geometry, geometry) << "a new image gets a new geometry";
  EXPECT_EQ(mesh->position, s3::vec3(1, 0, 2));
  EXPECT_EQ(manager.entriesOf(kFrame)->at(0).material->map, newer);
  EXPECT_GT(manager.entriesOf(kFrame)->at(0).material->version, version);

  const auto before = mesh->geometry;
  manager.setDistance(5.0);
  EXPECT_EQ(mesh->geometry, before) << "same distance: nothing";
  manager.setDistance(12.0);
  EXPECT_NE(mesh->geometry, before);
  EXPECT_NEAR(mesh->geometry->attribute("position")->getXYZ(100).norm(), 12, 1e-4);

  manager.setOpacity(0.3);
  EXPECT_FLOAT_EQ(mesh->material->opacity, 0.3f);
}

TEST_F(CameraPanelsTest, ADisabledManagerBuildsPanelsButShowsThemOnlyOnceEnabled) {
  CameraImagePanelsMeshManager disabled({kFrame}, {kFrame}, Rotation(0, 0, 0), false, 5.0, 1.0, readSize);
  const auto scene = testing::bindToNewScene(disabled);
  disabled.onTexturesChanged({{kFrame, {camera(0)}}}, {{kFrame, {texture()}}});
  ASSERT_EQ(disabled.entriesOf(kFrame)->size(), 1u);
  EXPECT_EQ(scene->children().size(), 0u);
  disabled.setEnabled(true);
  EXPECT_EQ(scene->children().size(), 1u);
}

TEST_F(CameraPanelsTest, TexturesWithoutSizeInformationSkipTheirCamera) {
  platform::testing::DebugPrintCapture log;
  give({camera(0), camera(1), camera(2)},
       {std::make_shared<FakeTexture>(PanelImageSize{100, 80}, true), texture(0, 80), texture()});
  EXPECT_EQ(manager.entriesOf(kFrame)->size(), 1u);
  EXPECT_TRUE(meshOf(2));
  EXPECT_TRUE(log.printed("CameraImagePanelsMeshManager: could not read TextureSizeInfo from texture userData: no size info"));
}

}  // namespace
}  // namespace annotation_editor
