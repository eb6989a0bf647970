#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "ostrel_common/models/lidar_data/lidar_data.h"
#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

namespace {

constexpr double kPi = std::numbers::pi;
using V3 = Eigen::Vector3d;

V3 normalizedOrZero(const V3& v) {
  const double n = v.norm();
  return n == 0 ? v : V3(v / n);
}

// Right-hand rule turn of v about a unit axis.
V3 turnAbout(const V3& v, const V3& axis, double angle) {
  if (axis.squaredNorm() == 0) return v;
  return Eigen::AngleAxisd(angle, axis.normalized()) * v;
}

const char* modeClassName(VisualizationModeName name) {
  switch (name) {
    case VisualizationModeName::height: return "HeightVisualizationMode";
    case VisualizationModeName::imageProjection: return "ImageProjectionVisualizationMode";
    case VisualizationModeName::intensity: return "LidarIntensityVisualizationMode";
    case VisualizationModeName::label: return "LabelVisualizationMode";
    case VisualizationModeName::neutral: return "NeutralVisualizationMode";
    case VisualizationModeName::panoptic: return "PanopticVisualizationMode";
    case VisualizationModeName::range: return "RangeVisualizationMode";
    case VisualizationModeName::rainbow: return "RainbowVisualizationMode";
    case VisualizationModeName::recordedRgb: return "RecordedRgbVisualizationMode";
  }
  return "VisualizationMode";
}

// The available modes without those of the new mode's class, plus the new mode.
std::vector<VisualizationModePtr> replaceByClassOrAdd(const std::vector<VisualizationModePtr>& modes,
                                                      const VisualizationModePtr& mode) {
  std::vector<VisualizationModePtr> out;
  for (const auto& m : modes) {
    if (m->modeName() != mode->modeName()) out.push_back(m);
  }
  out.push_back(mode);
  return out;
}

VisualizationModePtr firstOfClass(const std::vector<VisualizationModePtr>& modes, VisualizationModeName name) {
  for (const auto& m : modes) {
    if (m->modeName() == name) return m;
  }
  return nullptr;
}

}  // namespace

Viewer3dControllerCubitState Viewer3dControllerCubitState::copyWith(const CopyArgs& a) const {
  Viewer3dControllerCubitState next = *this;
  if (a.cameraProjectionMode) next.cameraProjectionMode = *a.cameraProjectionMode;
  if (a.cameraState) next.cameraState = *a.cameraState;
  if (a.size) next.size = *a.size;
  if (a.visualizationSettings) next.visualizationSettings = *a.visualizationSettings;
  if (a.allowCameraMove) next.allowCameraMove = *a.allowCameraMove;
  return next;
}

Viewer3dControllerCubit::Viewer3dControllerCubit(std::vector<VisualizationModePtr> availableModes,
                                                 std::shared_ptr<CameraFocusPointFinder> focusPointFinder,
                                                 const Eigen::Vector3d& initialCameraPosition,
                                                 Viewer3dSettingsRepository& settingsRepository,
                                                 VisualizationModePtr initialMode, Options options)
    : Cubit(Viewer3dControllerCubitState{
          CameraState(initialCameraPosition, options.initialCameraRotation.value_or(Rotation()), 50),
          options.initialLidarPointScale, VisualizationSettings(availableModes, std::nullopt, initialMode), true,
          PerspectiveCameraProjectionMode{}, options.cameraKeyboardBasedMovementSpeedWorldUnitsPerSec}),
      settingsRepository_(settingsRepository),
      navigationProfile_(options.navigationProfile),
      focusPointFinder_(std::move(focusPointFinder)),
      timers_(options.timers ? *options.timers : platform::QtTimerService::instance()) {}

Viewer3dControllerCubit::~Viewer3dControllerCubit() { close(); }

void Viewer3dControllerCubit::close() {
  if (pendingIntensityRanges_) {
    intensitySave_.cancel();
    const auto ranges = std::move(*pendingIntensityRanges_);
    pendingIntensityRanges_.reset();
    settingsRepository_.saveIntensityModeSettings(ranges);
  }
  Cubit::close();
}

void Viewer3dControllerCubit::emitCamera(const CameraState& cameraState) {
  emit(state().copyWith({.cameraState = cameraState}));
}

void Viewer3dControllerCubit::onSceneInitialized(CamerasManager* camerasManager, const Rotation& initialRotation,
                                                 NavigationRaycasting* navigationRaycasting) {
  camerasManager_ = camerasManager;
  raycaster_.setCameraProvider(camerasManager);
  minPitchRad_ = -kPi / 2;
  maxPitchRad_ = kPi / 2;
  if (focusPointFinder_) focusPointFinder_->onSceneInitialized(camerasManager, navigationRaycasting);
  emitCamera(state().cameraState.copyWith({.initialRotation = initialRotation}));
}

void Viewer3dControllerCubit::setCameraPose(const Eigen::Vector3d& position, std::optional<Rotation> rotation) {
  emitCamera(state().cameraState.copyWith({.position = position, .rotation = rotation}));
}

void Viewer3dControllerCubit::setCameraPosition(std::optional<double> x, std::optional<double> y, std::optional<double> z) {
  const V3& p = state().cameraState.position();
  setCameraPositionFromVector({x.value_or(p.x()), y.value_or(p.y()), z.value_or(p.z())});
}

void Viewer3dControllerCubit::setCameraPositionFromVector(const Eigen::Vector3d& position) {
  emitCamera(state().cameraState.copyWith({.position = position}));
}

void Viewer3dControllerCubit::setCameraRotation(std::optional<double> pitch, std::optional<double> yaw,
                                                std::optional<double> roll) {
  const Rotation& r = state().cameraState.rotation();
  setCameraRotationFromRotation(Rotation(pitch.value_or(r.pitch), yaw.value_or(r.yaw), roll.value_or(r.roll)));
}

void Viewer3dControllerCubit::setCameraRotationFromRotation(const Rotation& rotation) {
  emitCamera(state().cameraState.copyWith({.rotation = rotation}));
}

void Viewer3dControllerCubit::setCameraRotationFromQuaternion(const Quat& q, const Rotation& offset) {
  setCameraRotationFromRotation(rotationFromQuaternion(q) + offset);
}

void Viewer3dControllerCubit::updatePrimaryPerspectiveCameraFOV(double degrees) {
  emitCamera(state().cameraState.copyWith({.primaryPerspectiveCameraFOV = std::clamp(degrees, 10.0, 120.0)}));
}

void Viewer3dControllerCubit::changeLidarPointScale(double factor) {
  emit(state().copyWith({.size = std::clamp(state().size * factor, 0.1, 200.0)}));
}

void Viewer3dControllerCubit::enableCameraMove() { emit(state().copyWith({.allowCameraMove = true})); }

void Viewer3dControllerCubit::moveCamera(double forward, double left, double top) {
  const Rotation& r = state().cameraState.rotation();
  const V3 h = normalizedOrZero(V3(std::cos(r.yaw) * std::cos(r.pitch), std::sin(r.yaw) * std::cos(r.pitch), 0));
  const V3 l = turnAbout(h, V3::UnitZ(), kPi / 2);
  moveCameraWithDelta(h * forward + l * left + V3::UnitZ() * top);
}

void Viewer3dControllerCubit::moveCameraWithDelta(const Eigen::Vector3d& delta) {
  setCameraPositionFromVector(state().cameraState.position() + delta);
}

void Viewer3dControllerCubit::moveCameraInCameraDirection(const QPointF& screenPosition, double amount) {
  const auto& mode = state().cameraProjectionMode;
  if (const auto* poi = std::get_if<OrthographicCameraProjectionModeWithPoi>(&mode)) {
    poiZoomStep(*poi, amount);
  } else if (const auto* topDown = std::get_if<TopDownOrthographicCameraProjectionMode>(&mode)) {
    topDownZoomAboutAnchor(*topDown, screenPosition, std::nullopt, amount);
  } else {
    moveCameraWithDelta(getForwardLookingVector(state().cameraState.rotation()) * amount);
  }
}

void Viewer3dControllerCubit::moveCameraInPointDirection(const Eigen::Vector3d& point, double amount) {
  const auto& mode = state().cameraProjectionMode;
  if (const auto* poi = std::get_if<OrthographicCameraProjectionModeWithPoi>(&mode)) {
    poiZoomStep(*poi, amount);
    return;
  }
  if (const auto* topDown = std::get_if<TopDownOrthographicCameraProjectionMode>(&mode)) {
    topDownZoomAboutAnchor(*topDown, std::nullopt, point, amount);
    return;
  }
  const V3& position = state().cameraState.position();
  const V3 d = point - position;
  const V3 candidate = position + d * amount;
  if (amount >= 0) {
    // Never reach or pass the point, and stay put within one unit of it.
    if (d.squaredNorm() <= 1 || (point - candidate).dot(d) <= 0) return;
  }
  setCameraPositionFromVector(candidate);
}

double Viewer3dControllerCubit::minimumNavigationDistance(const Eigen::Vector3d& unitDirection) const {
  const double base = 0.01 * navigationProfile_->sceneRadius();
  if (camerasManager_) {
    const auto* perspective = dynamic_cast<const PerspectiveCamera*>(camerasManager_->getPrimaryViewCameraInfo()->camera.get());
    if (perspective && std::isfinite(perspective->near) && perspective->near > 0) {
      const double c = std::max(unitDirection.dot(getForwardLookingVector(state().cameraState.rotation())), 0.001);
      return std::max(base, 1.01 * perspective->near / c);
    }
  }
  return base;
}

void Viewer3dControllerCubit::scrollCamera(double amount, std::optional<Eigen::Vector3d> target,
                                           std::optional<QPointF> globalTouchPosition) {
  if (!navigationProfile_) return;
  const double f = CameraNavigationProfile::scrollFraction(amount);
  if (f == 0 || (target && !target->allFinite())) return;
  const auto& mode = state().cameraProjectionMode;
  if (const auto* poi = std::get_if<OrthographicCameraProjectionModeWithPoi>(&mode)) {
    emit(state().copyWith({.cameraProjectionMode = poi->copyWith(std::clamp(poi->zoom() / (1 - f), 0.01, 100000.0))}));
    return;
  }
  if (const auto* topDown = std::get_if<TopDownOrthographicCameraProjectionMode>(&mode)) {
    const double zoom = std::clamp(topDown->zoom() / (1 - f), 0.01, 100000.0);
    std::optional<V3> anchor = target;
    if (!anchor && !globalTouchPosition) anchor = navigationProfile_->target();
    topDownZoomAboutAnchor(*topDown, globalTouchPosition, anchor, zoom / topDown->zoom() - 1);
    return;
  }
  const V3& P = state().cameraState.position();
  const double reference = navigationProfile_->referenceDistance(P);
  const V3 T = target ? *target : V3(P + getForwardLookingVector(state().cameraState.rotation()) * reference);
  const V3 d = T - P;
  const double b = d.norm();
  if (!std::isfinite(b) || !(b > 0)) return;
  const double c = std::min(b, reference);
  double e = b - c * f;
  if (f > 0) {
    e = std::max(e, minimumNavigationDistance(d / b));
    if (e >= b) return;
  }
  const V3 next = T - d * (e / b);
  if (next.allFinite()) setCameraPositionFromVector(next);
}

void Viewer3dControllerCubit::panCameraInScreenSpace(const QPointF& pointerOffset, const QSizeF& viewportSize,
                                                     bool verticalOnly) {
  if (!navigationProfile_ || !std::isfinite(pointerOffset.x()) || !std::isfinite(pointerOffset.y())) return;
  const auto& camera = state().cameraState;
  const double h = viewportSize.height();
  double k = navigationProfile_->worldUnitsPerPixel(camera.position(), camera.primaryPerspectiveCameraFOV(), h);
  const auto& mode = state().cameraProjectionMode;
  if (std::isfinite(h) && h > 0) {
    if (const auto* poi = std::get_if<OrthographicCameraProjectionModeWithPoi>(&mode)) {
      k = (camera.position() - poi->position().cast<double>()).norm() * 2 *
          std::tan(camera.primaryPerspectiveCameraFOV() * kPi / 180 / 2) / (poi->zoom() * h);
    } else if (const auto* topDown = std::get_if<TopDownOrthographicCameraProjectionMode>(&mode)) {
      k = (topDown->top().cast<double>() - topDown->bottom().cast<double>()).norm() / (topDown->zoom() * h);
    }
    if (!std::holds_alternative<PerspectiveCameraProjectionMode>(mode) && camerasManager_) {
      if (const auto* ortho =
              dynamic_cast<const OrthographicCamera*>(camerasManager_->getPrimaryViewCameraInfo()->camera.get())) {
        k = (ortho->top - ortho->bottom) / (ortho->zoom * h);
      }
    }
  }
  const double m = std::isfinite(h) ? std::max(h / 2, 0.0) : 0.0;
  const double u = std::clamp(pointerOffset.x(), -m, m) * k;
  const double v = std::clamp(pointerOffset.y(), -m, m) * k;
  if (!std::isfinite(u) || !std::isfinite(v)) return;
  if (verticalOnly) {
    moveCamera(0, 0, v);
    return;
  }
  const Rotation& r = camera.rotation();
  const V3 L(-std::sin(r.yaw), std::cos(r.yaw), 0);
  const V3 U = normalizedOrZero(getForwardLookingVector(r).cross(L));
  moveCameraWithDelta(L * u + U * v);
}

void Viewer3dControllerCubit::onBeforeRotateCamera(const QPointF& screenPosition) {
  const auto& mode = state().cameraProjectionMode;
  if (const auto* poi = std::get_if<OrthographicCameraProjectionModeWithPoi>(&mode)) {
    rotationPivot_ = poi->position().cast<double>();
  } else {
    const auto focus = focusPointFinder_ ? focusPointFinder_->getFocusPoint(screenPosition) : std::nullopt;
    rotationPivot_ = focus ? std::optional<V3>(focus->cast<double>()) : std::nullopt;
  }
  if (navigationProfile_ && rotationPivot_ && std::holds_alternative<PerspectiveCameraProjectionMode>(mode)) {
    const V3& position = state().cameraState.position();
    const V3 d = *rotationPivot_ - position;
    const double a = d.norm();
    if (std::isfinite(a) && a > 0.01 * navigationProfile_->sceneRadius()) {
      rotationPivot_ = position + d * (std::min(a, navigationProfile_->referenceDistance(position)) / a);
    } else {
      rotationPivot_.reset();
    }
  }
  gestureStartState_ = state().cameraState;
  accumulatedRotation_ = Rotation();
  accumulatedScale_ = 1;
}

void Viewer3dControllerCubit::rotateCamera(double pitchDelta, double roll, double scaleDelta, double yaw) {
  const auto& mode = state().cameraProjectionMode;
  if (std::holds_alternative<TopDownOrthographicCameraProjectionMode>(mode)) {
    pitchDelta = 0;
    roll = 0;
  }
  if (rotationPivot_) {
    yaw = -yaw;
    pitchDelta = -pitchDelta;
    if (!navigationProfile_) {
      yaw *= 2.4;
      pitchDelta *= 2.4;
      roll *= 2.4;
    }
  }
  if (!state().cameraState.initialRotation()) return;
  Rotation total = accumulatedRotation_.value_or(Rotation()) + Rotation(pitchDelta, yaw, roll);
  const CameraState start = gestureStartState_.value_or(state().cameraState);
  const Rotation& startRotation = start.rotation();
  double pitch = startRotation.pitch + total.pitch;
  if (minPitchRad_ && maxPitchRad_ && (pitch < *minPitchRad_ || pitch > *maxPitchRad_)) {
    pitch = std::clamp(pitch, *minPitchRad_, *maxPitchRad_);
    total.pitch = pitch - startRotation.pitch;
  }
  Rotation newRotation(pitch, startRotation.yaw + total.yaw, startRotation.roll + total.roll);
  if (gestureStartState_) accumulatedRotation_ = total;
  if (!rotationPivot_) {
    emitCamera(state().cameraState.copyWith({.rotation = newRotation}));
    return;
  }
  V3 offset = start.position() - *rotationPivot_;
  if (accumulatedScale_) {
    accumulatedScale_ = *accumulatedScale_ * (1 + scaleDelta);
    offset *= *accumulatedScale_;
  }
  offset = turnAbout(offset, horizontalLeftVector(startRotation), -total.pitch);
  offset = turnAbout(offset, V3::UnitZ(), total.yaw);
  V3 newPosition = *rotationPivot_ + offset;

  if (const auto* poi = std::get_if<OrthographicCameraProjectionModeWithPoi>(&mode)) {
    const V3 poiPosition = poi->position().cast<double>();
    V3 d = newPosition - *rotationPivot_;
    V3 n = normalizedOrZero(d);
    bool snapped = false;
    for (const auto* axis : {&poi->poiForwardVector(), &poi->poiLeftVector(), &poi->poiUpVector()}) {
      const V3 a = axis->cast<double>();
      if (std::abs(a.dot(n)) < 0.0349) {
        newPosition -= a * (newPosition - poiPosition).dot(a);
        d = newPosition - poiPosition;
        n = normalizedOrZero(d);
        snapped = true;
      }
    }
    if (snapped) {
      newPosition = poiPosition + d;
      newRotation = lookAt(newPosition, poiPosition, state().cameraState.rotation().yaw, startRotation.roll);
    }
  }
  emitCamera(state().cameraState.copyWith({.position = newPosition, .rotation = newRotation}));
}

void Viewer3dControllerCubit::onAfterRotateCamera() {
  rotationPivot_.reset();
  gestureStartState_.reset();
  accumulatedRotation_.reset();
  accumulatedScale_.reset();
}

void Viewer3dControllerCubit::rotateAndDollyCamera(double pitchDelta, double scale, double yawDelta) {
  if (!navigationProfile_ || !std::isfinite(pitchDelta) || !std::isfinite(scale) || !std::isfinite(yawDelta) ||
      scale <= 0) {
    return;
  }
  const double s = std::log(scale) / 0.002;
  if (!rotationPivot_) {
    rotateCamera(pitchDelta, 0, 0, yawDelta);
    scrollCamera(s);
    return;
  }
  const V3& position = state().cameraState.position();
  const double d = (position - *rotationPivot_).norm();
  if (!std::isfinite(d) || !(d > 0)) return;
  const double f = CameraNavigationProfile::scrollFraction(s);
  const double e = std::min(d, navigationProfile_->referenceDistance(position));
  const double m = minimumNavigationDistance((*rotationPivot_ - position) / d);
  const double g = d - e * f;
  const double newDistance = f > 0 ? std::min(std::max(m, g), d) : g;
  rotateCamera(pitchDelta, 0, newDistance / d - 1, yawDelta);
}

void Viewer3dControllerCubit::followSensorChange(const ostrel_common::LidarSensor& previous,
                                                 const ostrel_common::LidarSensor& current) {
  const Rotation delta = rotationFromQuaternion(current.headingWithCalibrationDelta()) -
                         rotationFromQuaternion(previous.headingWithCalibrationDelta());
  const auto& camera = state().cameraState;
  V3 offset = camera.position() - previous.positionWithCalibrationDelta();
  offset = turnAbout(offset, horizontalLeftVector(camera.rotation()), -delta.pitch);
  offset = turnAbout(offset, V3::UnitZ(), delta.yaw);
  emitCamera(camera.copyWith({.position = current.positionWithCalibrationDelta() + offset,
                              .rotation = Rotation(camera.rotation().pitch + delta.pitch,
                                                   camera.rotation().yaw + delta.yaw, 0)}));
}

void Viewer3dControllerCubit::updateNavigationTarget(const Eigen::Vector3d& target) {
  if (!navigationProfile_) return;
  navigationProfile_ = CameraNavigationProfile(target, navigationProfile_->sceneRadius());
}

void Viewer3dControllerCubit::changeCameraProjectionMode(const CameraProjectionMode& mode) {
  const auto& camera = state().cameraState;
  CameraState next = camera;
  if (const auto* poi = std::get_if<OrthographicCameraProjectionModeWithPoi>(&mode)) {
    const V3 P = poi->position().cast<double>();
    const double D = (camera.position() - P).norm();
    next = camera.copyWith({.position = V3(P - getForwardLookingVector(camera.rotation()) * D)});
  } else if (const auto* topDown = std::get_if<TopDownOrthographicCameraProjectionMode>(&mode)) {
    const V3 mid = (topDown->top().cast<double>() + topDown->bottom().cast<double>()) / 2;
    next = camera.copyWith({.position = V3(mid.x(), mid.y(), camera.position().z()),
                            .rotation = camera.rotation().copyWith(-kPi / 2)});
  }
  emit(state().copyWith({.cameraProjectionMode = mode, .cameraState = next}));
}

void Viewer3dControllerCubit::poiZoomStep(const OrthographicCameraProjectionModeWithPoi& mode, double amount) {
  const double s = amount > 0 ? 1 : amount < 0 ? -1 : 0;
  emit(state().copyWith({.cameraProjectionMode = mode.copyWith(mode.zoom() * (1 + 0.1 * s))}));
}

void Viewer3dControllerCubit::topDownZoomAboutAnchor(const TopDownOrthographicCameraProjectionMode& mode,
                                                     std::optional<QPointF> screenPosition,
                                                     std::optional<Eigen::Vector3d> anchor, double factor) {
  if (!anchor && screenPosition && camerasManager_) {
    if (const auto hit = raycaster_.findIntersectionWithXY(*screenPosition, 1000)) anchor = hit->cast<double>();
  }
  const V3& position = state().cameraState.position();
  const V3 a = anchor.value_or(position);
  const double zoom = std::max(mode.zoom() * (1 + factor), 0.01);
  const V3 shift = V3(a.x() - position.x(), a.y() - position.y(), 0) * factor;
  emit(state().copyWith(
      {.cameraProjectionMode = mode.copyWith(zoom), .cameraState = state().cameraState.copyWith({.position = V3(position + shift)})}));
}

Rotation Viewer3dControllerCubit::lookAt(const Eigen::Vector3d& from, const Eigen::Vector3d& to,
                                         std::optional<double> previousYaw, double roll) {
  const V3 direction = normalizedOrZero(to - from);
  const double pitch = std::asin(direction.z());
  double yaw = std::atan2(direction.y(), direction.x());
  if (previousYaw && *previousYaw != yaw && (*previousYaw <= yaw - 0.2 || *previousYaw >= yaw + 0.2)) {
    yaw = *previousYaw;
  }
  return Rotation(pitch, yaw, roll);
}

Rotation Viewer3dControllerCubit::rotationFromQuaternion(const Quat& q) {
  const double x = q.x(), y = q.y(), z = q.z(), w = q.w();
  // Clamped so that quaternions slightly off unit length still give a pitch.
  return Rotation(std::asin(std::clamp(2 * (w * y - z * x), -1.0, 1.0)), std::atan2(2 * (w * z + x * y), 1 - 2 * (y * y + z * z)),
                  std::atan2(2 * (w * x + y * z), 1 - 2 * (x * x + y * y)));
}

// Colouring modes.

void Viewer3dControllerCubit::emitVisualization(VisualizationSettings settings) {
  emit(state().copyWith({.visualizationSettings = std::move(settings)}));
}

void Viewer3dControllerCubit::changeVisualizationMode(const VisualizationModePtr& mode) {
  const auto& settings = state().visualizationSettings;
  const auto& available = settings.availableVisualizationModes();
  const auto current = firstOfClass(available, mode->modeName());
  const auto modes = current && current->equals(*mode) ? available : replaceByClassOrAdd(available, mode);
  emitVisualization(settings.copyWith({.availableVisualizationModes = modes, .visualizationMode = mode}));
}

void Viewer3dControllerCubit::changeVisualizationModeByType(VisualizationModeName modeClass) {
  const auto& settings = state().visualizationSettings;
  if (const auto mode = firstOfClass(settings.availableVisualizationModes(), modeClass)) {
    emitVisualization(settings.copyWith({.visualizationMode = mode}));
    return;
  }
  if (modeClass == VisualizationModeName::imageProjection) return;
  std::string names;
  for (const auto& m : settings.availableVisualizationModes()) {
    if (!names.empty()) names += ", ";
    names += modeClassName(m->modeName());
  }
  ostrel_telemetry::debugPrint(std::string("Not found mode for type: ") + modeClassName(modeClass) +
                               ". Available types: " + names);
}

void Viewer3dControllerCubit::changeVisualizationModeByQueryParamsDefinition(
    const VisualizationModeQueryParamsDefinition& definition) {
  if ((definition.modeName == VisualizationModeName::intensity || definition.modeName == VisualizationModeName::rainbow) &&
      definition.settings) {
    if (const auto ranges = IntensityModeUserSettingSerializer::decodeRangesFromString(*definition.settings)) {
      changeIntensitySettings(*ranges);
    }
  }
  changeVisualizationModeByType(definition.modeName);
}

void Viewer3dControllerCubit::addAvailableVisualizationMode(const VisualizationModePtr& mode, bool makeCurrent) {
  const auto& settings = state().visualizationSettings;
  const bool current = makeCurrent || settings.visualizationMode()->modeName() == mode->modeName();
  emitVisualization(settings.copyWith({.availableVisualizationModes = replaceByClassOrAdd(settings.availableVisualizationModes(), mode),
                                       .visualizationMode = current ? mode : settings.visualizationMode()}));
}

void Viewer3dControllerCubit::removeAvailableVisualizationMode(const VisualizationModePtr& fallback) {
  if (fallback->modeName() == VisualizationModeName::recordedRgb) {
    throw std::invalid_argument("Invalid argument (fallback): must differ from the removed mode");
  }
  const auto& settings = state().visualizationSettings;
  std::vector<VisualizationModePtr> list;
  for (const auto& m : settings.availableVisualizationModes()) {
    if (m->modeName() != VisualizationModeName::recordedRgb) list.push_back(m);
  }
  const bool currentIsRgb = settings.visualizationMode()->modeName() == VisualizationModeName::recordedRgb;
  if (!currentIsRgb && list.size() == settings.availableVisualizationModes().size()) return;
  VisualizationModePtr current = settings.visualizationMode();
  if (currentIsRgb) {
    std::erase_if(list, [&fallback](const VisualizationModePtr& m) { return m->modeName() == fallback->modeName(); });
    list.push_back(fallback);
    current = fallback;
  }
  emitVisualization(settings.copyWith({.availableVisualizationModes = list, .visualizationMode = current}));
}

void Viewer3dControllerCubit::changePanopticFocusCategory(const std::optional<CategoryPalette>& categoryColors,
                                                          int focusedCategory) {
  const auto mode = std::make_shared<const PanopticVisualizationMode>(categoryColors, focusedCategory);
  const auto& settings = state().visualizationSettings;
  emitVisualization(settings.copyWith(
      {.availableVisualizationModes = replaceByClassOrAdd(settings.availableVisualizationModes(), mode), .visualizationMode = mode}));
}

void Viewer3dControllerCubit::changeIntensitySettings(const std::vector<LidarIntensityRange>& ranges) {
  const auto& settings = state().visualizationSettings;
  std::vector<VisualizationModePtr> modes;
  for (const auto& m : settings.availableVisualizationModes()) {
    const auto* usesRanges = dynamic_cast<const UsesIntensityRanges*>(m.get());
    modes.push_back(usesRanges ? usesRanges->copyWithNewRanges(ranges) : m);
  }
  // Only the last of several quick changes is written.
  pendingIntensityRanges_ = ranges;
  intensitySave_ = timers_.singleShot(std::chrono::milliseconds(500), [this] {
    if (!pendingIntensityRanges_) return;
    const auto toSave = std::move(*pendingIntensityRanges_);
    pendingIntensityRanges_.reset();
    settingsRepository_.saveIntensityModeSettings(toSave);
  });
  const auto current = firstOfClass(modes, settings.visualizationMode()->modeName());
  emitVisualization(settings.copyWith({.availableVisualizationModes = modes,
                                       .visualizationMode = current ? current : settings.visualizationMode()}));
}

void Viewer3dControllerCubit::enableSelectedFrameColorOverride(bool enabled) {
  emitVisualization(state().visualizationSettings.copyWith(
      {.selectedFrameColorOverride = enabled ? ostrel_common::Nullable<RendererColor>(RendererColor{1, 1, 1, 1})
                                             : ostrel_common::Nullable<RendererColor>(std::nullopt)}));
}

}  // namespace annotation_editor
