#include "annotation_editor/src/lidar/utils/car_path_mesh_manager.h"

#include <QColor>
#include <algorithm>
#include <numbers>

#include "platform/scene3d/shape_geometries.h"

namespace annotation_editor {

namespace s3 = platform::scene3d;
using ostrel_common::LidarFrameKey;

namespace {

constexpr float kTargetNdc = 0.08f;
constexpr float kMaxWorldUnit = 1.0f;

constexpr const char* kGizmoVertexShader = R"(uniform float targetNdc;
uniform float maxWorldUnit;
void main() {
  vec4 originClip = projectionMatrix * modelViewMatrix * vec4(0.0, 0.0, 0.0, 1.0);
  float worldUnit = min(targetNdc * max(originClip.w, 0.0) / projectionMatrix[1][1], maxWorldUnit);
  gl_Position = projectionMatrix * modelViewMatrix * vec4(position * worldUnit, 1.0);
}
)";

constexpr const char* kGizmoFragmentShader = R"(uniform vec3 color;
void main() {
  gl_FragColor = vec4(color, 1.0);
}
)";

EgoRepresentation representationFor(EgoVisualizationMode mode, EgoRepresentation current) {
  switch (mode) {
    case EgoVisualizationMode::heading: return EgoRepresentation::heading;
    case EgoVisualizationMode::sphere: return EgoRepresentation::sphere;
    case EgoVisualizationMode::model: return EgoRepresentation::model;
    case EgoVisualizationMode::hidden: break;
  }
  return current;
}

// #FF5C00
s3::Vec3 egoOrange() { return s3::vec3(1.0, 0x5C / 255.0, 0.0); }

s3::Vec3 lighter(const s3::Vec3& rgb, double by) {
  const QColor hsl = QColor::fromRgbF(rgb.x(), rgb.y(), rgb.z()).toHsl();
  const QColor out = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), std::min(1.0, hsl.lightnessF() + by));
  return s3::vec3(out.redF(), out.greenF(), out.blueF());
}

std::shared_ptr<s3::BasicMaterial> unlit(const s3::Vec3& color) {
  auto m = std::make_shared<s3::BasicMaterial>();
  m->color = color;
  return m;
}

}  // namespace

double headingGizmoWorldUnit(const s3::Mat4& projection, const s3::Mat4& modelView, double targetNdc,
                             double maxWorldUnit) {
  const Eigen::Vector4d originClip = projection * modelView * Eigen::Vector4d(0, 0, 0, 1);
  return std::min(targetNdc * std::max(originClip.w(), 0.0) / projection(1, 1), maxWorldUnit);
}

EgoVisualizationMode initialEgoVisualizationMode(std::optional<EgoVisualizationMode> saved, bool carModelAvailable) {
  const EgoVisualizationMode fallback = carModelAvailable ? EgoVisualizationMode::model : EgoVisualizationMode::sphere;
  if (!saved) return fallback;
  if (*saved == EgoVisualizationMode::model && !carModelAvailable) return EgoVisualizationMode::sphere;
  return *saved;
}

CarPathMeshManager::CarPathMeshManager(std::vector<LidarFrameKey> displayableSequenceFrames, EgoVisualizationMode mode,
                                       bool enabled, std::vector<LidarFrameKey> initiallyStagedFrames)
    : FrameStagedMeshManager(std::move(displayableSequenceFrames), std::move(initiallyStagedFrames)),
      representation_(representationFor(mode, EgoRepresentation::sphere)) {
  enabled_ = enabled;
}

void CarPathMeshManager::setEnabled(bool enabled) {
  if (enabled != enabled_) FrameStagedMeshManager::setEnabled(enabled);
}

void CarPathMeshManager::setMode(EgoVisualizationMode mode) {
  setEnabled(mode != EgoVisualizationMode::hidden);
  const EgoRepresentation next = representationFor(mode, representation_);
  if (next == representation_) return;
  representation_ = next;
  rebuildMeshes();
}

void CarPathMeshManager::loadCarPath(const std::vector<LidarFrame>& frames, EgoVehicleModel model) {
  egoColor_ = egoOrange();
  vehicleModel_ = model;
  for (const auto& frame : frames) {
    if (!frame.data) continue;
    const auto& sensor = frame.data->sensor();
    const auto& p = sensor.positionWithCalibrationDelta();
    EgoPose pose{s3::vec3(p.x(), p.y(), p.z()), sensor.threeQuaternionWithCalibrationDelta(),
                 sensor.egoGroundOffsetMeters().value_or(egoVehicleModelInfo(model).fallbackGroundOffset)};
    auto poses = std::find_if(egoPosesByFrame_.begin(), egoPosesByFrame_.end(),
                              [&frame](const auto& e) { return e.first == frame.key; });
    if (poses == egoPosesByFrame_.end()) {
      egoPosesByFrame_.push_back({frame.key, {}});
      poses = std::prev(egoPosesByFrame_.end());
    }
    poses->second.push_back(pose);
    auto objects = std::find_if(egoObjectsByFrame_.begin(), egoObjectsByFrame_.end(),
                                [&frame](const auto& e) { return e.first == frame.key; });
    if (objects == egoObjectsByFrame_.end()) {
      egoObjectsByFrame_.push_back({frame.key, {}});
      objects = std::prev(egoObjectsByFrame_.end());
    }
    objects->second.push_back(buildEgoObject(pose));
  }
  hideStagedObjects();
  showStagedObjects();
}

Object3DList CarPathMeshManager::objectsForFrames(const std::vector<LidarFrameKey>& keys) const {
  Object3DList out;
  for (const auto& [key, objects] : egoObjectsByFrame_) {
    const std::int64_t index = key.index;
    const bool wanted = std::any_of(keys.begin(), keys.end(), [index](const LidarFrameKey& k) { return k.index == index; });
    if (wanted) out.insert(out.end(), objects.begin(), objects.end());
  }
  return out;
}

Object3DList CarPathMeshManager::createInitialScene(const VisualizationSettings&) {
  return objectsForFrames(stagedFrames());
}

void CarPathMeshManager::doShowStagedObjects(const std::vector<LidarFrameKey>& keys) {
  addObjectsToScene(objectsForFrames(keys));
}

void CarPathMeshManager::doHideStagedObjects(const std::vector<LidarFrameKey>& keys) {
  removeObjectsFromScene(objectsForFrames(keys));
}

std::shared_ptr<s3::Object3D> CarPathMeshManager::buildEgoObject(const EgoPose& pose) {
  auto group = std::make_shared<s3::Object3D>();
  group->position = pose.position;
  group->setQuaternion(pose.quaternion);
  switch (representation_) {
    case EgoRepresentation::heading: addHeadingGizmo(*group); break;
    case EgoRepresentation::sphere: addSphereMarker(*group); break;
    case EgoRepresentation::model: addEgo(group, vehicleModel_, pose.groundOffset); break;
  }
  return group;
}

void CarPathMeshManager::addHeadingGizmo(s3::Object3D& group) {
  if (!headingGizmoGeometry_) {
    headingGizmoGeometry_ = s3::pointsGeometry({
        s3::vec3(0, -0.5, 0), s3::vec3(0, 0.5, 0),     // bar across the vehicle
        s3::vec3(0, 0, 0), s3::vec3(1, 0, 0),          // shaft forward
        s3::vec3(1, 0, 0), s3::vec3(0.72, 0.2, 0),     // head
        s3::vec3(1, 0, 0), s3::vec3(0.72, -0.2, 0),
    });
  }
  if (!headingGizmoMaterial_) {
    auto m = std::make_shared<s3::ShaderMaterial>();
    m->vertexShader = kGizmoVertexShader;
    m->fragmentShader = kGizmoFragmentShader;
    m->uniforms["targetNdc"] = kTargetNdc;
    m->uniforms["maxWorldUnit"] = kMaxWorldUnit;
    m->uniforms["color"] = egoColor_;
    m->transparent = true;
    m->depthTest = false;
    m->depthWrite = false;
    headingGizmoMaterial_ = m;
  }
  auto lines = std::make_shared<s3::LineSegments>(headingGizmoGeometry_, headingGizmoMaterial_);
  lines->frustumCulled = false;
  group.add(lines);
}

void CarPathMeshManager::addSphereMarker(s3::Object3D& group) {
  if (!markerSphereGeometry_) markerSphereGeometry_ = s3::sphereGeometry(0.2f);
  if (!markerSphereMaterial_) markerSphereMaterial_ = unlit(egoColor_);
  if (!markerConeGeometry_) markerConeGeometry_ = s3::coneGeometry(0.1f, 0.3f, 4);
  if (!markerConeMaterial_) markerConeMaterial_ = unlit(lighter(egoColor_, 0.3));
  group.add(std::make_shared<s3::Mesh>(markerSphereGeometry_, markerSphereMaterial_));
  auto cone = std::make_shared<s3::Mesh>(markerConeGeometry_, markerConeMaterial_);
  cone->setRotationFromAngles(0, 0, -std::numbers::pi / 2);
  cone->position = s3::vec3(0.4, 0, 0);
  group.add(cone);
}

void CarPathMeshManager::addEgo(const std::shared_ptr<s3::Object3D>& group, EgoVehicleModel model,
                                double groundOffset) {
  const int generation = *meshGeneration_;
  const std::weak_ptr<int> token = meshGeneration_;
  const std::weak_ptr<s3::Object3D> weakGroup = group;
  // The token dies with the manager, so `this` is only used while it is alive.
  EgoVehicleModelLibrary::instance().loadTemplate(model)->then(
      [this, generation, token, weakGroup, groundOffset](const EgoVehicleModelLibrary::Template& model3d) {
        const auto current = token.lock();
        const auto target = weakGroup.lock();
        if (!current || *current != generation || !target) return;
        if (!model3d) {
          // Without the car model the ego keeps a marker instead of vanishing.
          addSphereMarker(*target);
          return;
        }
        auto clone = cloneSharingResources(*model3d);
        clone->position = s3::vec3(0, 0, -groundOffset);
        target->add(clone);
      });
}

void CarPathMeshManager::rebuildMeshes() {
  ++*meshGeneration_;
  hideStagedObjects();
  egoObjectsByFrame_.clear();
  for (const auto& [key, poses] : egoPosesByFrame_) {
    std::vector<std::shared_ptr<s3::Object3D>> objects;
    for (const auto& pose : poses) objects.push_back(buildEgoObject(pose));
    egoObjectsByFrame_.emplace_back(key, std::move(objects));
  }
  showStagedObjects();
}

void CarPathMeshManager::dispose() {
  ++*meshGeneration_;
  egoObjectsByFrame_.clear();
  egoPosesByFrame_.clear();
  markerSphereGeometry_.reset();
  markerSphereMaterial_.reset();
  markerConeGeometry_.reset();
  markerConeMaterial_.reset();
  headingGizmoGeometry_.reset();
  headingGizmoMaterial_.reset();
  FrameStagedMeshManager::dispose();
}

}  // namespace annotation_editor
