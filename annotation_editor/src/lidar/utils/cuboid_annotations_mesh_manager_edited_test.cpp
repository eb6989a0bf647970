#include <gtest/gtest.h>

#include <cmath>

#include "annotation_editor/src/lidar/utils/cuboid_annotations_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/testing/cuboid_scene_fixtures.h"

namespace annotation_editor {
namespace {

namespace s3d = platform::scene3d;
using testing::cuboid;
using testing::frame;
using testing::track;
using testing::uid;

class EditedCuboidObjectsTest : public ::testing::Test {
 protected:
  EditedCuboidObjectsTest()
      : manager_({frame(0), frame(1), frame(2)}, true, false, std::nullopt, {}, {},
                 CuboidAnnotationsMeshManagerOptions{.framesToStage = {frame(0), frame(1), frame(2)}}) {
    manager_.setServerColorLookup([](const std::string& label) -> std::optional<QRgb> {
      return label == "bus" ? std::optional<QRgb>(0xFF0000FF) : std::optional<QRgb>(0xFFFF0000);
    });
  }

  void bind() {
    auto mode = std::make_shared<RecordedRgbVisualizationMode>();
    for (const auto& o : manager_.bindToScene(SceneInteractionsProvider::forScene(scene_), {{mode}, std::nullopt, mode})) {
      scene_->add(o);
    }
  }
  bool inScene(const std::shared_ptr<s3d::Object3D>& o) const { return o && o->parent() == scene_.get(); }
  static const s3d::BufferAttribute& attribute(const std::shared_ptr<s3d::Object3D>& o, const char* name) {
    return *dynamic_cast<s3d::Drawable&>(*o).geometry->attribute(name);
  }

  std::shared_ptr<s3d::Scene> scene_ = std::make_shared<s3d::Scene>();
  CuboidAnnotationsMeshManagerV2 manager_;
};

TEST_F(EditedCuboidObjectsTest, CuboidObjectsGroupVerticesByColourAfterThePickBoxes) {
  const auto a = cuboid({.track = uid(1), .label = "car", .x = 0});
  const auto b = cuboid({.track = uid(2), .label = "bus", .x = 10});
  const auto c = cuboid({.track = uid(3), .label = "car", .x = 20});
  const auto plain = manager_.createCuboidsObject3d({{a, {}}, {b, {}}, {c, {}}}, true);
  ASSERT_EQ(plain.size(), 2u);
  const auto& positions = attribute(plain[0], "position");
  ASSERT_EQ(positions.count(), 3 * kWireframeVerticesPerCuboid);
  // Red cuboids first (a, then c), then the blue one.
  EXPECT_FLOAT_EQ(positions.get(kWireframeVerticesPerCuboid, 0), 19.5f);
  EXPECT_FLOAT_EQ(positions.get(2 * kWireframeVerticesPerCuboid, 0), 9.5f);
  EXPECT_EQ(attribute(plain[0], "color").getXYZ(2 * kWireframeVerticesPerCuboid), s3d::vec3(0, 0, 1));
  EXPECT_EQ(attribute(plain[0], "cuboidCenter").getXYZ(kWireframeVerticesPerCuboid), s3d::vec3(20, 0, 0));
  EXPECT_EQ(attribute(plain[1], "position").count(), 3 * kFaceVerticesPerCuboid);
  EXPECT_EQ(attribute(plain[1], "color").getXYZ(0), s3d::vec3(1, 0, 0));
  EXPECT_EQ(plain[1]->layers.mask, 2u);
  EXPECT_EQ(std::any_cast<bool>(plain[1]->userData.at("isCuboidFrontFace")), true);

  const auto picked = manager_.createCuboidsObject3d(
      {{a, CuboidRaycastInfo{frame(0), uid(1)}}, {b, CuboidRaycastInfo{frame(0), uid(2)}}}, false,
      {.colorOverride = RendererColor{0, 1, 0, 1}, .dashed = true});
  ASSERT_EQ(picked.size(), 4u);
  const auto* pick = dynamic_cast<const CuboidInteractionObject3d*>(picked[1].get());
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->info, (CuboidRaycastInfo{frame(0), uid(2)}));
  EXPECT_EQ(pick->position, s3d::vec3(10, 0, 0));
  for (const auto& o : picked) EXPECT_FALSE(o->visible);
  EXPECT_EQ(attribute(picked[2], "color").getXYZ(0), s3d::vec3(0, 1, 0));
  const auto& lines = dynamic_cast<s3d::LineSegments&>(*picked[2]);
  ASSERT_TRUE(isDashedLineMaterial(*lines.material));
  const auto& shader = dynamic_cast<const s3d::ShaderMaterial&>(*lines.material);
  EXPECT_FLOAT_EQ(std::get<float>(shader.uniforms.at("dashSize")), 0.12f);
  EXPECT_FLOAT_EQ(std::get<float>(shader.uniforms.at("totalSize")), 0.18f);
  EXPECT_FLOAT_EQ(attribute(picked[2], "lineDistance").get(1, 0), 1.0f);  // first edge of a unit cube
}

TEST_F(EditedCuboidObjectsTest, CameraFaceOpacityPutsFacesOnTheMainLayerOnlyForPositiveValues) {
  const auto objects = manager_.createCuboidsObject3d({{cuboid({}), {}}}, true);
  struct Case {
    double opacity;
    std::uint32_t mask;
    float materialOpacity;
  };
  for (const auto& c : {Case{0.3, 3u, 0.3f}, Case{0, 2u, 0.3f}, Case{std::nan(""), 2u, 0.3f}, Case{0.7, 3u, 0.7f}}) {
    applyCameraCuboidFrontFaceOpacity(objects, c.opacity);
    EXPECT_EQ(objects[1]->layers.mask, c.mask) << c.opacity;
    EXPECT_FLOAT_EQ(dynamic_cast<s3d::Mesh&>(*objects[1]).material->opacity, c.materialOpacity) << c.opacity;
  }
  EXPECT_EQ(objects[0]->layers.mask, 1u);  // the lines carry no face entry
}

TEST_F(EditedCuboidObjectsTest, SelectionPreviewIsStoredBeforeBindingAndReplacedInTheScene) {
  const auto preview = cuboid({.x = 3});
  manager_.replaceSelectionPreviewCuboid(preview);
  EXPECT_TRUE(scene_->children().empty());
  bind();
  ASSERT_EQ(scene_->children().size(), 2u);  // no cuboids yet: the preview's lines and faces
  const auto lines = scene_->children()[0];
  EXPECT_TRUE(isDashedLineMaterial(*dynamic_cast<s3d::Drawable&>(*lines).material));
  EXPECT_FALSE(dynamic_cast<s3d::Drawable&>(*lines).material->depthTest);
  EXPECT_EQ(attribute(lines, "color").getXYZ(0), s3d::vec3(111 / 255.0, 193 / 255.0, 224 / 255.0));

  manager_.replaceSelectionPreviewCuboid(cuboid({.x = 3}));  // equal: nothing happens
  EXPECT_EQ(scene_->children()[0], lines);
  manager_.replaceSelectionPreviewCuboid(cuboid({.x = 4}));
  EXPECT_FALSE(inScene(lines));
  EXPECT_EQ(scene_->children().size(), 2u);
  manager_.replaceSelectionPreviewCuboid(std::nullopt);
  EXPECT_TRUE(scene_->children().empty());
}

TEST_F(EditedCuboidObjectsTest, EditedTrackMeshesFollowItsFramesAndAreUpdatedInPlace) {
  bind();
  manager_.replaceCuboidThatIsBeingEdited(
      track({{frame(0), cuboid({.x = 1})}, {frame(1), cuboid({.x = 2})}, {frame(2), cuboid({.x = 3})}}, "car"));
  const auto frame0 = manager_.editedCuboidObjects().at(frame(0));
  const auto frame2 = manager_.editedCuboidObjects().at(frame(2));
  ASSERT_EQ(frame0.size(), 2u);
  EXPECT_TRUE(inScene(frame0[0]));
  EXPECT_FALSE(dynamic_cast<s3d::Drawable&>(*frame0[0]).material->depthTest);  // drawn over everything

  // Dragged in frame 0, gone from frame 2.
  manager_.replaceCuboidThatIsBeingEdited(track({{frame(0), cuboid({.x = 5})}, {frame(1), cuboid({.x = 2})}}, "car"));
  EXPECT_EQ(manager_.editedCuboidObjects().count(frame(2)), 0u);
  EXPECT_FALSE(inScene(frame2[0]));
  EXPECT_EQ(manager_.editedCuboidObjects().at(frame(0))[0], frame0[0]);
  EXPECT_FLOAT_EQ(attribute(frame0[0], "position").get(0, 0), 4.5f);
  EXPECT_FLOAT_EQ(attribute(frame0[1], "position").get(0, 0), 5.5f);  // the front face is at +x
  EXPECT_TRUE(dynamic_cast<s3d::Drawable&>(*frame0[0]).geometry->boundingBox()->containsPoint(s3d::vec3(5, 0, 0)));

  manager_.replaceCuboidThatIsBeingEdited(nullptr);
  EXPECT_TRUE(manager_.editedCuboidObjects().empty());
  EXPECT_FALSE(inScene(frame0[0]));
}

TEST_F(EditedCuboidObjectsTest, PathRunsThroughTheCentresInSequenceOrderWithScaledArrowHeads) {
  bind();
  manager_.setLidarSequence(LidarSequence{{}, {frame(0), frame(1), frame(2)}});
  // Entries out of order, and one on a frame the sequence does not have.
  manager_.replaceCuboidThatIsBeingEdited(track({{frame(2), cuboid({.x = 3, .dx = 0.2, .dy = 0.2, .dz = 0.2})},
                                                 {frame(0), cuboid({.x = 1, .dx = 4, .dy = 2, .dz = 1.5})},
                                                 {frame(7), cuboid({.x = 9})}},
                                                "car"));
  const auto path = manager_.pathObject();
  ASSERT_TRUE(inScene(path));
  EXPECT_EQ(path->markers.size(), 2u);
  EXPECT_EQ(path->markers.at(frame(0))->scale, s3d::vec3(1, 1, 1));
  EXPECT_EQ(path->markers.at(frame(2))->scale, s3d::vec3(0.1, 0.1, 0.1));
  const auto& line = attribute(path->pathLine, "position");
  ASSERT_EQ(line.count(), 2);
  EXPECT_EQ(line.getXYZ(0), s3d::vec3(1, 0, 0));
  EXPECT_EQ(line.getXYZ(1), s3d::vec3(3, 0, 0));
  EXPECT_EQ(path->markerMaterial->color, s3d::vec3(1, 0, 0));

  manager_.replaceCuboidThatIsBeingEdited(track({{frame(1), cuboid({.x = 2})}}, "car"));
  EXPECT_EQ(manager_.pathObject(), path);  // reused
  EXPECT_EQ(path->markers.size(), 1u);
  EXPECT_FALSE(path->pathLine->visible);  // one centre makes no line
  EXPECT_TRUE(path->visible);

  manager_.changeCuboidPathAndCenterVisibility(true, false);
  EXPECT_FALSE(path->markers.at(frame(1))->visible);
  EXPECT_FALSE(path->visible);
  manager_.changeCuboidPathAndCenterVisibility(false, false);
  EXPECT_EQ(manager_.pathObject(), nullptr);
  EXPECT_FALSE(inScene(path));
}

}  // namespace
}  // namespace annotation_editor
