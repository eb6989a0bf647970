#include "annotation_editor/src/lidar/utils/editor_handles_mesh_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "annotation_editor/src/common/models/lidar_handles_3d.h"
#include "annotation_editor/src/lidar/utils/scene_manager_test_support.h"
#include "ostrel_telemetry/ostrel_telemetry.h"
#include "platform/scene3d/camera.h"

namespace annotation_editor {
namespace {

namespace s3 = platform::scene3d;
using ostrel_common::LidarFrameKey;
using ostrel_common::PointCloudCuboid;
using Status = HandleStatusInSimilarHandlesGroup;

const LidarFrameKey kF0{"f0", 0};
const LidarFrameKey kF1{"f1", 1};

PointCloudCuboid cuboid(double dx, double dy, double dz, double yaw = 0, s3::Vec3 at = s3::Vec3::Zero()) {
  PointCloudCuboid::WorldPose pose;
  pose.dx = dx, pose.dy = dy, pose.dz = dz;
  pose.worldPx = at.x(), pose.worldPy = at.y(), pose.worldPz = at.z();
  const s3::Quat q(Eigen::AngleAxisd(yaw, Eigen::Vector3d::UnitZ()));
  pose.worldQx = q.x(), pose.worldQy = q.y(), pose.worldQz = q.z(), pose.worldQw = q.w();
  return PointCloudCuboid::fromWorldSpacePositionAndRotation(pose);
}

template <class H>
Value<Handle3d> cuboidHandle(const PointCloudCuboid& c, Status status = Status::noneActive,
                             std::optional<LidarFrameKey> frame = kF0, std::string uid = "") {
  if (uid.empty()) uid = typeName(typeid(H));
  return makeValue<H>(CuboidHandleFields{c, status, std::move(frame)}, uid);
}

template <class H>
Value<Handle3d> ringHandle(Status status, double diameter = 2, s3::Vec3 at = s3::vec3(1, 2, 3)) {
  return makeValue<H>(RotateHandleFields{at, s3::Quat::Identity(), diameter, status, kF0}, typeName(typeid(H)));
}

Value<Handle3d> moveHandle(s3::Vec3 position, MoveObject3dHandleDirectionType type, std::string uid = "m",
                           Status status = Status::noneActive) {
  return makeValue<MoveObject3dHandle>(MoveObject3dHandleFields{position, s3::vec3(0, 0, 2), type, status, kF0},
                                       std::move(uid));
}

// Where an arrow group starts and where its +z axis points.
struct ArrowPose {
  s3::Vec3 base;
  s3::Vec3 direction;
};
ArrowPose arrowPose(s3::Object3D& arrow) {
  arrow.updateMatrixWorld(true);
  const s3::Vec3 dir = (arrow.getWorldQuaternion() * Eigen::Vector3d::UnitZ()).cast<float>();
  return {arrow.getWorldPosition(), dir};
}

void expectNear(const s3::Vec3& a, const s3::Vec3& b, const std::string& what) {
  EXPECT_LT((a - b).norm(), 1e-5) << what << ": (" << a.transpose() << ") vs (" << b.transpose() << ")";
}

class EditorHandlesMeshManagerTest : public ::testing::Test {
 protected:
  Editor3dContentInteractionsCubit interactions;
  EditorHandlesMeshManager manager{{kF0, kF1}, interactions, {kF0}};

  std::shared_ptr<s3::Object3D> objectOf(const Value<Handle3d>& handle) {
    for (const auto& [frame, objects] : manager.handleObjectsByFrame()) {
      for (const auto& [h, o] : objects) {
        if (h == handle) return o;
      }
    }
    return nullptr;
  }
  std::shared_ptr<s3::Object3D> buildOne(const Value<Handle3d>& handle) {
    manager.replaceAllHandles({handle});
    return objectOf(handle);
  }
};

TEST_F(EditorHandlesMeshManagerTest, CuboidAxisArrowsStartOneFullDimensionFromTheCentreAndPointOutwards) {
  const auto handle = cuboidHandle<MoveCuboidForward3dHandle>(cuboid(4, 2, 1.5));
  const auto pair = buildOne(handle);
  ASSERT_EQ(pair->children().size(), 2u);
  const auto out = arrowPose(*pair->children()[0]);
  const auto back = arrowPose(*pair->children()[1]);
  expectNear(out.base, s3::vec3(4, 0, 0), "first arrow base");
  expectNear(out.direction, s3::vec3(1, 0, 0), "first arrow direction");
  expectNear(back.base, s3::vec3(-4, 0, 0), "second arrow base");
  expectNear(back.direction, s3::vec3(-1, 0, 0), "second arrow direction");

  // The head's tip lies 1.125 beyond the base; every part carries the handle and the forward colour.
  auto& arrow = *pair->children()[0];
  auto& head = dynamic_cast<s3::Mesh&>(*arrow.children()[1]);
  head.geometry->computeBoundingBox();
  EXPECT_NEAR(head.geometry->boundingBox()->max.z(), 1.125, 1e-6);
  EXPECT_EQ(head.material->color, EditorHandlesMeshManager::forwardAxisColor());
  for (const auto* o : {&arrow, arrow.children()[0].get(), arrow.children()[1].get()}) {
    const auto tagged = EditorHandlesMeshManager::handleOf(*o);
    ASSERT_TRUE(tagged.has_value());
    EXPECT_TRUE(*tagged == handle);
  }

  // Up: the first arrow lies below the centre pointing down; a yawed cuboid turns the left pair.
  const auto up = buildOne(cuboidHandle<MoveCuboidUp3dHandle>(cuboid(4, 2, 1.5)));
  expectNear(arrowPose(*up->children()[0]).base, s3::vec3(0, 0, -1.5), "up pair first base");
  expectNear(arrowPose(*up->children()[0]).direction, s3::vec3(0, 0, -1), "up pair first direction");
  const auto left = buildOne(cuboidHandle<MoveCuboidLeft3dHandle>(cuboid(4, 2, 1.5, std::numbers::pi / 2)));
  expectNear(arrowPose(*left->children()[0]).base, s3::vec3(-2, 0, 0), "left pair of a yawed cuboid");
}

TEST_F(EditorHandlesMeshManagerTest, PlaneDiscsSitBeyondTheCornerInTheSumOfTheirAxisColours) {
  struct Case {
    Value<Handle3d> handle;
    s3::Vec3 centre, normal, color;
  };
  const auto c = cuboid(4, 2, 1.5);
  const std::vector<Case> cases = {
      {cuboidHandle<MoveOnXYPlane3dHandle>(c), s3::vec3(3, 2, 0), s3::vec3(0, 0, 1), s3::vec3(1, 1, 0)},
      {cuboidHandle<MoveOnXZPlane3dHandle>(c), s3::vec3(3, 0, 1.75), s3::vec3(0, 1, 0), s3::vec3(1, 0, 1)},
      {cuboidHandle<MoveOnYZPlane3dHandle>(c), s3::vec3(0, 2, 1.75), s3::vec3(1, 0, 0), s3::vec3(0, 1, 1)},
  };
  for (const auto& k : cases) {
    auto disc = std::dynamic_pointer_cast<s3::Mesh>(buildOne(k.handle));
    ASSERT_TRUE(disc) << k.handle->uid();
    expectNear(disc->position, k.centre, k.handle->uid());
    expectNear((disc->quaternion() * Eigen::Vector3d::UnitZ()).cast<float>(), k.normal, k.handle->uid());
    EXPECT_EQ(disc->material->color, k.color) << k.handle->uid();
    EXPECT_EQ(disc->material->side, s3::Side::Double);
    EXPECT_FALSE(disc->material->depthWrite);
    disc->geometry->computeBoundingSphere();
    EXPECT_NEAR(disc->geometry->boundingSphere()->radius, 0.5, 1e-6);
  }
}

TEST_F(EditorHandlesMeshManagerTest, FaceArrowsStartAtTheFaceCentreOfARotatedCuboid) {
  const auto c = cuboid(4, 2, 1.5, std::numbers::pi / 2, s3::vec3(10, 0, 1));
  struct Case {
    Value<Handle3d> handle;
    s3::Vec3 base, direction, color;
  };
  const std::vector<Case> cases = {
      {cuboidHandle<MoveFace3dHandleLidarFrontFace>(c), s3::vec3(10, 2, 1), s3::vec3(0, 1, 0), s3::vec3(1, 0, 0)},
      {cuboidHandle<MoveFace3dHandleLidarLeftFace>(c), s3::vec3(9, 0, 1), s3::vec3(-1, 0, 0), s3::vec3(0, 1, 0)},
      {cuboidHandle<MoveFace3dHandleLidarBottomFace>(c), s3::vec3(10, 0, 0.25), s3::vec3(0, 0, -1), s3::vec3(0, 0, 1)},
  };
  for (const auto& k : cases) {
    const auto arrow = buildOne(k.handle);
    const auto pose = arrowPose(*arrow);
    expectNear(pose.base, k.base, k.handle->uid());
    expectNear(pose.direction, k.direction, k.handle->uid());
    EXPECT_EQ(std::dynamic_pointer_cast<s3::Mesh>(arrow->children()[0])->material->color, k.color);
  }
}

TEST_F(EditorHandlesMeshManagerTest, RotationRingsLiePerpendicularToTheirAxisAndHaveTheHandlesDiameter) {
  struct Case {
    Value<Handle3d> handle;
    s3::Vec3 normal;
  };
  const std::vector<Case> cases = {
      {ringHandle<UpAxisRotateObject3dHandleLidar>(Status::noneActive), s3::vec3(0, 0, 1)},
      {ringHandle<LeftAxisRotateObject3dHandleLidar>(Status::noneActive), s3::vec3(0, 1, 0)},
      {ringHandle<ForwardAxisRotateObject3dHandleLidar>(Status::noneActive), s3::vec3(1, 0, 0)},
  };
  for (const auto& k : cases) {
    auto ring = std::dynamic_pointer_cast<s3::LineSegments>(buildOne(k.handle));
    ASSERT_TRUE(ring) << k.handle->uid();
    ring->updateMatrixWorld(true);
    const auto position = ring->geometry->attribute("position");
    EXPECT_EQ(position->count(), 2 * 128);
    for (int i = 0; i < position->count(); ++i) {
      const s3::Vec3 p = s3::applyMatrix4(position->getXYZ(i), ring->matrixWorld) - s3::vec3(1, 2, 3);
      ASSERT_NEAR(p.dot(k.normal), 0, 1e-5) << k.handle->uid() << " point " << i;
      ASSERT_NEAR(p.norm(), 1, 1e-5) << k.handle->uid() << " point " << i;
    }
  }
}

TEST_F(EditorHandlesMeshManagerTest, DraggingEmptiesArrowsAndDiscsButKeepsTheDraggedRing) {
  const auto c = cuboid(4, 2, 1.5);
  for (const Status status : {Status::currentActive, Status::otherActive}) {
    for (const auto& handle : {cuboidHandle<MoveCuboidForward3dHandle>(c, status),
                               cuboidHandle<MoveFace3dHandleLidarTopFace>(c, status),
                               cuboidHandle<MoveOnXYPlane3dHandle>(c, status),
                               moveHandle(s3::Vec3::Zero(), MoveObject3dHandleDirectionType::vertical, "m", status)}) {
      const auto object = buildOne(handle);
      ASSERT_TRUE(object) << handle->uid();
      EXPECT_TRUE(object->children().empty() && !dynamic_cast<s3::Drawable*>(object.get())) << handle->uid();
    }
  }
  EXPECT_TRUE(dynamic_cast<s3::LineSegments*>(buildOne(ringHandle<UpAxisRotateObject3dHandleLidar>(Status::currentActive)).get()));
  EXPECT_FALSE(dynamic_cast<s3::LineSegments*>(buildOne(ringHandle<UpAxisRotateObject3dHandleLidar>(Status::otherActive)).get()));
}

TEST_F(EditorHandlesMeshManagerTest, MoveObjectArrowsTakeTheColourOfTheirDirectionType) {
  const std::vector<std::pair<MoveObject3dHandleDirectionType, s3::Vec3>> cases = {
      {MoveObject3dHandleDirectionType::longitudinal, EditorHandlesMeshManager::forwardAxisColor()},
      {MoveObject3dHandleDirectionType::transverse, EditorHandlesMeshManager::leftAxisColor()},
      {MoveObject3dHandleDirectionType::vertical, EditorHandlesMeshManager::upAxisColor()},
  };
  for (const auto& [type, color] : cases) {
    const auto pair = buildOne(moveHandle(s3::vec3(1, 1, 1), type));
    const auto pose = arrowPose(*pair->children()[0]);
    expectNear(pose.base, s3::vec3(1, 1, 1 + 1.875), "base along the normalised direction");
    auto& shaft = dynamic_cast<s3::Mesh&>(*pair->children()[0]->children()[0]);
    EXPECT_EQ(shaft.material->color, color);
  }
}

TEST_F(EditorHandlesMeshManagerTest, UnchangedHandlesKeepTheirObjectsAndAChangedOneIsReplacedAlone) {
  const auto a = moveHandle(s3::vec3(0, 0, 0), MoveObject3dHandleDirectionType::vertical, "a");
  const auto b = moveHandle(s3::vec3(5, 0, 0), MoveObject3dHandleDirectionType::vertical, "b");
  manager.replaceAllHandles({a, b});
  const auto objectA = objectOf(a);
  const auto objectB = objectOf(b);
  ASSERT_EQ(interactions.state().handlesInteractionSubjects->size(), 2u);

  int emitted = 0;
  Editor3dContentInteractionsCubit::Subjects seen;
  auto sub = interactions.listen([&](const Editor3dContentInteractionsCubitState& s) {
    ++emitted;
    seen = *s.handlesInteractionSubjects;
  });
  manager.replaceAllHandles({a, b});
  EXPECT_EQ(objectOf(a), objectA);
  EXPECT_EQ(objectOf(b), objectB);
  EXPECT_EQ(seen.size(), 2u) << "the same two subjects";

  const auto movedB = moveHandle(s3::vec3(6, 0, 0), MoveObject3dHandleDirectionType::vertical, "b");
  manager.replaceAllHandles({a, movedB});
  EXPECT_EQ(objectOf(a), objectA);
  ASSERT_TRUE(objectOf(movedB));
  EXPECT_NE(objectOf(movedB), objectB);
  EXPECT_EQ(objectOf(b), nullptr);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::dynamic_pointer_cast<const InteractionSubject3d>(objectA));
  EXPECT_EQ(seen[1], std::dynamic_pointer_cast<const InteractionSubject3d>(objectOf(movedB)));

  manager.replaceAllHandles({});
  EXPECT_TRUE(manager.handleObjectsByFrame().empty());
  EXPECT_TRUE(seen.empty());
}

TEST_F(EditorHandlesMeshManagerTest, OnlyStagedFramesAndFrameIndependentHandlesAreInTheScene) {
  const auto scene = testing::bindToNewScene(manager);
  const auto onF0 = moveHandle(s3::Vec3::Zero(), MoveObject3dHandleDirectionType::vertical, "f0");
  const auto onF1 = makeValue<MoveObject3dHandle>(
      MoveObject3dHandleFields{s3::Vec3::Zero(), s3::vec3(1, 0, 0), MoveObject3dHandleDirectionType::vertical,
                               Status::noneActive, kF1},
      "f1");
  const auto elsewhere = makeValue<MoveObject3dHandle>(
      MoveObject3dHandleFields{s3::Vec3::Zero(), s3::vec3(1, 0, 0), MoveObject3dHandleDirectionType::vertical,
                               Status::noneActive, LidarFrameKey{"other", 7}},
      "x");
  const auto noFrame = cuboidHandle<MoveCuboidForward3dHandle>(cuboid(1, 1, 1), Status::noneActive, std::nullopt);
  const auto vertex = makeValue<InvisiblePolylineVertexHandle>(ostrel_common::PointCloudPolylinePoint(0, 1, 2, 3), "v");
  manager.replaceAllHandles({onF0, onF1, elsewhere, noFrame, vertex});

  const auto inScene = [&scene](const std::shared_ptr<s3::Object3D>& o) { return testing::isChildOf(o, scene); };
  EXPECT_TRUE(inScene(objectOf(onF0)));
  EXPECT_FALSE(inScene(objectOf(onF1)));
  EXPECT_EQ(objectOf(elsewhere), nullptr) << "frames outside the sequence get no object";
  EXPECT_TRUE(inScene(objectOf(noFrame)));
  EXPECT_TRUE(inScene(objectOf(vertex)));

  manager.stageFrame(kF1);
  EXPECT_TRUE(inScene(objectOf(onF1)));
  manager.setEnabled(false);
  EXPECT_EQ(scene->children().size(), 0u);

  manager.setEnabled(true);
  manager.replaceAllHandles({onF0});
  EXPECT_EQ(scene->children().size(), 1u) << "dropped handles leave the scene";
}

TEST_F(EditorHandlesMeshManagerTest, VertexHitSpheresKeepAConstantScreenSize) {
  const auto vertex = makeValue<InvisiblePolylineVertexHandle>(ostrel_common::PointCloudPolylinePoint(0, 0, 0, -10), "v");
  const auto sphere = buildOne(vertex);
  ASSERT_TRUE(sphere);
  EXPECT_FALSE(sphere->frustumCulled);
  EXPECT_EQ(sphere->scale, s3::Vec3::Constant(0.1f));
  auto* mesh = dynamic_cast<s3::Mesh*>(sphere.get());
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->material->opacity, 0);
  EXPECT_TRUE(mesh->material->transparent);

  s3::PerspectiveCamera camera(90, 1, 0.1, 100);  // looks down -z from the origin
  camera.updateMatrixWorld(true);
  const s3::Mat4 viewProjection = camera.projectionMatrix * camera.matrixWorldInverse;
  manager.onCameraUpdate(viewProjection, camera);
  // w = 10 (view depth), projection element 5 = 1 for 90 degrees: 10 * 0.025 = 0.25, capped at 0.1.
  EXPECT_FLOAT_EQ(sphere->scale.x(), 0.1f);

  sphere->position = s3::vec3(0, 0, -2);
  manager.onCameraUpdate(viewProjection, camera);
  EXPECT_FLOAT_EQ(sphere->scale.x(), 0.05f);
  EXPECT_FLOAT_EQ(sphere->matrixWorld(0, 0), 0.05f) << "the world matrix follows";

  sphere->position = s3::vec3(0, 0, 5);  // behind the camera
  manager.onCameraUpdate(viewProjection, camera);
  EXPECT_FLOAT_EQ(sphere->scale.x(), 0.0f);

  s3::PerspectiveCamera flat;
  flat.projectionMatrix(1, 1) = 0;
  sphere->position = s3::vec3(0, 0, -2);
  manager.onCameraUpdate(viewProjection, flat);
  EXPECT_FLOAT_EQ(sphere->scale.x(), 0.0f) << "unchanged when the projection has no vertical scale";
}

class UnknownHandle : public InteractiveHandle3d {
 public:
  using InteractiveHandle3d::InteractiveHandle3d;
  Value<Handle> copyWith(bool selected) const override { return makeValue<UnknownHandle>(uid(), selected); }
};

TEST_F(EditorHandlesMeshManagerTest, AHandleKindWithoutBuilderGetsAnEmptyObjectAndOneReport) {
  auto& telemetry = ostrel_telemetry::OstrelTelemetry::instance();
  telemetry.resetForTesting();
  auto backend = std::make_shared<ostrel_telemetry::InMemoryCrashReportingBackend>();
  telemetry.setBackend(backend);
  telemetry.setRandomSource([] { return 0.0; });
  telemetry.init({}, "development", {}, "https://key@example.invalid/1");

  const auto object = buildOne(makeValue<UnknownHandle>("u", false));
  const auto events = backend->events();
  telemetry.resetForTesting();

  ASSERT_TRUE(object);
  EXPECT_TRUE(object->children().empty());
  EXPECT_FALSE(dynamic_cast<s3::Drawable*>(object.get()));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].second.message.rfind("Handle not supported: ", 0), 0u) << events[0].second.message;
}

}  // namespace
}  // namespace annotation_editor
