#include "annotation_editor/src/lidar/utils/editor_handles_mesh_manager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "annotation_editor/src/common/models/lidar_handles_3d.h"
#include "annotation_editor/src/lidar/utils/scene_object_math.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/scene3d/shape_geometries.h"

namespace annotation_editor {

namespace s3 = platform::scene3d;
using ostrel_common::LidarFrameKey;
using Status = HandleStatusInSimilarHandlesGroup;

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr int kRingDivisions = 128;

const std::shared_ptr<s3::BufferGeometry>& polylineInvisibleObjectGeometry() {
  static const auto geometry = s3::sphereGeometry(1, 12, 8);
  return geometry;
}

const std::shared_ptr<s3::BasicMaterial>& polylineInvisibleObjectMaterial() {
  static const auto material = [] {
    auto m = std::make_shared<s3::BasicMaterial>();
    m->color = s3::vec3(0, 1, 0);
    m->transparent = true;
    m->opacity = 0;
    m->side = s3::Side::Double;
    return m;
  }();
  return material;
}

std::shared_ptr<s3::BasicMaterial> unlit(const s3::Vec3& color) {
  auto m = std::make_shared<s3::BasicMaterial>();
  m->color = color;
  return m;
}

s3::Vec3 turned(const s3::Vec3& v, const s3::Vec3& axis, double radians) {
  const Eigen::Vector3d a = axis.cast<double>();
  if (a.norm() == 0) return v;
  return (Eigen::AngleAxisd(radians, a.normalized()) * v.cast<double>()).cast<float>();
}

// The cuboid's forward vector laid flat on the ground.
s3::Vec3 flatForward(const ostrel_common::PointCloudCuboid& cuboid) {
  s3::Vec3 f = cuboid.worldForwardVector();
  f.z() = 0;
  const double length = f.cast<double>().norm();
  return length > 0 ? s3::Vec3((f.cast<double>() / length).cast<float>()) : f;
}

bool hasFrame(const std::vector<LidarFrameKey>& keys, const LidarFrameKey& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool isInteractive(const Value<Handle3d>& handle) { return handle.as<InteractiveHandle3d>() != nullptr; }

std::shared_ptr<const InteractionSubject3d> asSubject(const std::shared_ptr<s3::Object3D>& object) {
  return std::dynamic_pointer_cast<const InteractionSubject3d>(object);
}

}  // namespace

const s3::Vec3& EditorHandlesMeshManager::upAxisColor() {
  static const s3::Vec3 c = s3::vec3(0, 0, 1);
  return c;
}
const s3::Vec3& EditorHandlesMeshManager::leftAxisColor() {
  static const s3::Vec3 c = s3::vec3(0, 1, 0);
  return c;
}
const s3::Vec3& EditorHandlesMeshManager::forwardAxisColor() {
  static const s3::Vec3 c = s3::vec3(1, 0, 0);
  return c;
}

const LidarFrameKey& EditorHandlesMeshManager::frameIndependentHandlesFrameKey() {
  static const LidarFrameKey key{"stub", 0};
  return key;
}

EditorHandlesMeshManager::EditorHandlesMeshManager(std::vector<LidarFrameKey> displayableSequenceFrames,
                                                   Editor3dContentInteractionsCubit& editor3dContentInteractionsCubit,
                                                   std::vector<LidarFrameKey> initiallyStagedFrames)
    : FrameStagedMeshManager(std::move(displayableSequenceFrames), std::move(initiallyStagedFrames)),
      interactions_(editor3dContentInteractionsCubit) {
  arrowShaft_ = s3::cylinderGeometry(0.05f, 0.05f, 1, 12);
  s3::rotateGeometryX(*arrowShaft_, kQuarterTurn);
  s3::translateGeometry(*arrowShaft_, 0, 0, 0.5);
  arrowHead_ = s3::coneGeometry(0.125f, 0.25f, 12);
  s3::rotateGeometryX(*arrowHead_, kQuarterTurn);
  s3::translateGeometry(*arrowHead_, 0, 0, 1);
  planeDisc_ = s3::circleGeometry(0.5f, 8);
}

void EditorHandlesMeshManager::activateInteractions(s3::Object3D& object, const Value<Handle3d>& handle) {
  object.userData[kHandleUserDataKey] = handle;
}

std::optional<Value<Handle3d>> EditorHandlesMeshManager::handleOf(const s3::Object3D& object) {
  const auto it = object.userData.find(kHandleUserDataKey);
  if (it == object.userData.end()) return std::nullopt;
  if (const auto* handle = std::any_cast<Value<Handle3d>>(&it->second)) return *handle;
  return std::nullopt;
}

Object3DList EditorHandlesMeshManager::objectsForFrames(const std::vector<LidarFrameKey>& keys) const {
  Object3DList out;
  const auto append = [&out, this](const LidarFrameKey& key) {
    for (const auto& [frame, objects] : handleObjectsByFrame_) {
      if (!(frame == key)) continue;
      for (const auto& entry : objects) out.push_back(entry.second);
    }
  };
  for (const auto& key : keys) append(key);
  append(frameIndependentHandlesFrameKey());
  return out;
}

void EditorHandlesMeshManager::doShowStagedObjects(const std::vector<LidarFrameKey>& keys) {
  addObjectsToScene(objectsForFrames(keys));
}

void EditorHandlesMeshManager::doHideStagedObjects(const std::vector<LidarFrameKey>& keys) {
  removeObjectsFromScene(objectsForFrames(keys));
}

void EditorHandlesMeshManager::removeObjects(const HandleObjects& objects, Subjects& removed) {
  Object3DList list;
  for (const auto& entry : objects) list.push_back(entry.second);
  removeObjectsFromScene(list);
  for (const auto& [handle, object] : objects) {
    if (isInteractive(handle)) removed.push_back(asSubject(object));
  }
}

void EditorHandlesMeshManager::replaceAllHandles(const std::vector<Value<Handle3d>>& handles) {
  // Group by frame, first-seen order.
  std::vector<std::pair<LidarFrameKey, std::vector<Value<Handle3d>>>> groups;
  for (const auto& handle : handles) {
    LidarFrameKey key = frameIndependentHandlesFrameKey();
    if (const auto* lidar = dynamic_cast<const LidarHandle*>(handle.get()); lidar && lidar->frameKey()) {
      key = *lidar->frameKey();
    }
    auto it = std::find_if(groups.begin(), groups.end(), [&key](const auto& g) { return g.first == key; });
    if (it == groups.end()) {
      groups.push_back({key, {}});
      it = std::prev(groups.end());
    }
    it->second.push_back(handle);
  }

  Subjects removed;
  Subjects added;
  for (auto it = handleObjectsByFrame_.begin(); it != handleObjectsByFrame_.end();) {
    const LidarFrameKey& key = it->first;
    const bool grouped = std::any_of(groups.begin(), groups.end(), [&key](const auto& g) { return g.first == key; });
    if (grouped) {
      ++it;
      continue;
    }
    removeObjects(it->second, removed);
    it = handleObjectsByFrame_.erase(it);
  }

  for (const auto& entryOfGroup : groups) {
    const LidarFrameKey& key = entryOfGroup.first;
    const auto& group = entryOfGroup.second;
    if (!(key == frameIndependentHandlesFrameKey()) && !hasFrame(displayableSequenceFrames(), key)) continue;
    auto entry = std::find_if(handleObjectsByFrame_.begin(), handleObjectsByFrame_.end(),
                              [&key](const auto& e) { return e.first == key; });
    HandleObjects current = entry == handleObjectsByFrame_.end() ? HandleObjects{} : entry->second;
    HandleObjects stale = current;
    HandleObjects built;
    for (const auto& handle : group) {
      const auto same = std::find_if(current.begin(), current.end(),
                                     [&handle](const auto& e) { return e.first->uid() == handle->uid(); });
      if (same == current.end() || !(same->first == handle)) {
        built.emplace_back(handle, createObject3dForHandle(handle));
      } else {
        const auto kept = std::find_if(stale.begin(), stale.end(),
                                       [&same](const auto& e) { return e.first == same->first; });
        if (kept != stale.end()) stale.erase(kept);
      }
    }
    for (const auto& staleEntry : stale) {
      const Value<Handle3d>& handle = staleEntry.first;
      const auto gone = std::find_if(current.begin(), current.end(),
                                     [&handle](const auto& e) { return e.first == handle; });
      if (gone == current.end()) {
        ostrel_telemetry::debugPrint("Handle that should be removed not found. " + handle->uid());
      } else {
        current.erase(gone);
      }
    }
    removeObjects(stale, removed);
    for (const auto& [handle, object] : built) {
      current.emplace_back(handle, object);
      if (isInteractive(handle)) added.push_back(asSubject(object));
    }
    if (entry == handleObjectsByFrame_.end()) {
      handleObjectsByFrame_.emplace_back(key, std::move(current));
    } else {
      entry->second = std::move(current);
    }
  }

  if (!interactions_.isClosed()) interactions_.updateHandlesInteractionSubjects(added, removed);
  showStagedObjects();
}

void EditorHandlesMeshManager::onCameraUpdate(const s3::Mat4& viewProjection, const s3::Camera& camera) {
  const double p = camera.projectionMatrix(1, 1);
  if (p == 0) return;
  const s3::Mat4& m = viewProjection;
  for (auto& [frame, objects] : handleObjectsByFrame_) {
    for (auto& [handle, object] : objects) {
      if (!handle.as<InvisiblePolylineVertexHandle>()) continue;
      const s3::Vec3& o = object->position;
      double w = m(3, 0) * o.x() + m(3, 1) * o.y() + m(3, 2) * o.z() + m(3, 3);
      w = std::max(w, 0.0);
      const auto s = static_cast<float>(std::min(w * 0.025 / p, 0.1));
      object->scale = s3::Vec3(s, s, s);
      object->updateMatrixWorld(true);
    }
  }
}

std::shared_ptr<s3::Object3D> EditorHandlesMeshManager::buildArrowObject(const s3::Vec3& direction,
                                                                         const s3::Vec3& basePoint,
                                                                         const s3::Vec3& color,
                                                                         const Value<Handle3d>& handle) {
  auto material = unlit(color);
  auto shaft = std::make_shared<s3::Mesh>(arrowShaft_, material);
  auto head = std::make_shared<s3::Mesh>(arrowHead_, material);
  auto group = std::make_shared<InteractiveObject3d<s3::Object3D>>();
  group->add(shaft);
  group->add(head);
  group->position = basePoint;
  group->setQuaternion(quaternionTurningZTowards(direction));
  activateInteractions(*shaft, handle);
  activateInteractions(*head, handle);
  activateInteractions(*group, handle);
  return group;
}

std::shared_ptr<s3::Object3D> EditorHandlesMeshManager::buildAxisPair(const s3::Vec3& color, const s3::Vec3& axis,
                                                                      bool shown, const Value<Handle3d>& handle,
                                                                      const s3::Vec3& origin, double offset) {
  auto group = std::make_shared<InteractiveObject3d<s3::Object3D>>();
  if (!shown) return group;
  const s3::Vec3 along = (axis.cast<double>() * offset).cast<float>();
  group->add(buildArrowObject(axis, origin + along, color, handle));
  group->add(buildArrowObject(-axis, origin - along, color, handle));
  return group;
}

std::shared_ptr<s3::Object3D> EditorHandlesMeshManager::createObject3dForHandle(const Value<Handle3d>& handle) {
  const auto empty = [] { return std::make_shared<InteractiveObject3d<s3::Object3D>>(); };

  if (const auto* h = handle.as<CuboidHandle3d>()) {
    const bool shown = h->statusInGroup() == Status::noneActive;
    const auto& cuboid = h->cuboid();
    const s3::Vec3 centre = cuboid.worldPositionCached();
    const s3::Vec3 forward = flatForward(cuboid);
    const s3::Vec3 left = turned(forward, s3::vec3(0, 0, 1), kQuarterTurn);

    if (handle.as<MoveCuboidForward3dHandle>()) {
      return buildAxisPair(forwardAxisColor(), forward, shown, handle, centre, cuboid.dx());
    }
    if (handle.as<MoveCuboidLeft3dHandle>()) {
      return buildAxisPair(leftAxisColor(), left, shown, handle, centre, cuboid.dy());
    }
    if (handle.as<MoveCuboidUp3dHandle>()) {
      return buildAxisPair(upAxisColor(), turned(forward, left, kQuarterTurn), shown, handle, centre, cuboid.dz());
    }

    if (handle.as<MoveFace3dHandleLidar>()) {
      if (!shown) return empty();
      s3::Vec3 d = s3::Vec3::Zero();
      s3::Vec3 color = upAxisColor();
      if (handle.as<MoveFace3dHandleLidarBottomFace>()) d = s3::vec3(0, 0, -1);
      if (handle.as<MoveFace3dHandleLidarTopFace>()) d = s3::vec3(0, 0, 1);
      if (handle.as<MoveFace3dHandleLidarRightFace>()) d = s3::vec3(0, -1, 0), color = leftAxisColor();
      if (handle.as<MoveFace3dHandleLidarLeftFace>()) d = s3::vec3(0, 1, 0), color = leftAxisColor();
      if (handle.as<MoveFace3dHandleLidarRearFace>()) d = s3::vec3(-1, 0, 0), color = forwardAxisColor();
      if (handle.as<MoveFace3dHandleLidarFrontFace>()) d = s3::vec3(1, 0, 0), color = forwardAxisColor();
      if (d.isZero()) {
        ostrel_telemetry::debugThrowOrCaptureMessage("Handle not supported: " + typeName(handle.type()));
        return empty();
      }
      const double size = std::abs(d.x()) > 0.1 ? cuboid.dx() : std::abs(d.y()) > 0.1 ? cuboid.dy() : cuboid.dz();
      const s3::Mat4 transform = s3::compose(centre, cuboid.worldRotationCached(), s3::Vec3::Ones());
      const s3::Vec3 base = s3::applyMatrix4((d.cast<double>() * size / 2).cast<float>(), transform);
      const s3::Vec3 direction = (transform.block<3, 3>(0, 0) * d.cast<double>()).cast<float>();
      return buildArrowObject(direction, base, color, handle);
    }

    if (handle.as<MoveCuboidOnPlane3dHandle>()) {
      if (!shown) return empty();
      const s3::Vec3 up = turned(forward, left, -kQuarterTurn);
      struct Plane {
        s3::Vec3 a1, a2;
        double s1, s2;
        s3::Vec3 normal, colorA, colorB;
      };
      std::optional<Plane> plane;
      if (handle.as<MoveOnYZPlane3dHandle>()) {
        plane = Plane{left, up, cuboid.dy(), cuboid.dz(), forward, leftAxisColor(), upAxisColor()};
      } else if (handle.as<MoveOnXZPlane3dHandle>()) {
        plane = Plane{forward, up, cuboid.dx(), cuboid.dz(), left, forwardAxisColor(), upAxisColor()};
      } else if (handle.as<MoveOnXYPlane3dHandle>()) {
        plane = Plane{forward, left, cuboid.dx(), cuboid.dy(), up, forwardAxisColor(), leftAxisColor()};
      }
      if (plane) {
        auto material = unlit(plane->colorA + plane->colorB);
        material->side = s3::Side::Double;
        material->depthWrite = false;
        auto disc = std::make_shared<InteractiveObject3d<s3::Mesh>>(planeDisc_, material);
        disc->position = centre + (plane->a1.cast<double>() * (plane->s1 / 2 + 1)).cast<float>() +
                         (plane->a2.cast<double>() * (plane->s2 / 2 + 1)).cast<float>();
        disc->setQuaternion(quaternionTurningZTowards(plane->normal));
        activateInteractions(*disc, handle);
        return disc;
      }
    }
  }

  if (const auto* h = handle.as<MoveObject3dHandle>()) {
    const int type = static_cast<int>(h->directionType());
    const s3::Vec3& color = type > 1 ? upAxisColor() : type == 1 ? leftAxisColor() : forwardAxisColor();
    return buildAxisPair(color, h->direction(), h->statusInGroup() == Status::noneActive, handle, h->position(),
                         h->arrowOffset());
  }

  if (const auto* h = handle.as<InvisiblePolylineVertexHandle>()) {
    auto sphere = std::make_shared<InteractiveObject3d<s3::Mesh>>(polylineInvisibleObjectGeometry(),
                                                                  polylineInvisibleObjectMaterial());
    sphere->position = h->point().threePositionCached();
    sphere->scale = s3::Vec3::Constant(0.1f);
    sphere->frustumCulled = false;
    activateInteractions(*sphere, handle);
    return sphere;
  }

  if (const auto* h = handle.as<RotateObject3dHandleLidar>()) {
    if (h->statusInGroup() == Status::otherActive) return empty();
    s3::Vec3 axis;
    s3::Vec3 color;
    if (handle.as<UpAxisRotateObject3dHandleLidar>()) {
      axis = s3::vec3(0, 0, 1), color = upAxisColor();
    } else if (handle.as<LeftAxisRotateObject3dHandleLidar>()) {
      axis = s3::vec3(1, 0, 0), color = leftAxisColor();
    } else if (handle.as<ForwardAxisRotateObject3dHandleLidar>()) {
      axis = s3::vec3(0, 1, 0), color = forwardAxisColor();
    } else {
      ostrel_telemetry::debugThrowOrCaptureMessage("Handle not supported: " + typeName(handle.type()));
      return empty();
    }
    std::vector<s3::Vec3> points;
    const double radius = h->diameter() / 2;
    for (int i = 0; i <= kRingDivisions; ++i) {
      const double t = i == kRingDivisions ? 0.0 : static_cast<double>(i) / kRingDivisions * 2 * std::numbers::pi;
      points.push_back(s3::vec3(radius * std::cos(t), radius * std::sin(t), 0));
    }
    auto ring = std::make_shared<InteractiveObject3d<s3::LineSegments>>(s3::connectedLineGeometry(points), unlit(color));
    ring->position = h->position();
    ring->setQuaternion(h->rotation() * s3::Quat(Eigen::AngleAxisd(kQuarterTurn, axis.cast<double>())));
    activateInteractions(*ring, handle);
    return ring;
  }

  ostrel_telemetry::debugThrowOrCaptureMessage("Handle not supported: " + typeName(handle.type()));
  return empty();
}

}  // namespace annotation_editor
