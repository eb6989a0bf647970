#pragma once
// The state holder of one 3D view: camera pose and field of view, projection, colouring modes,
// point size and keyboard speed. Camera controls and host pages call its operations; each
// emits a new immutable state that the renderer's cameras follow.
#include <QPointF>
#include <QSizeF>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/editor_3d/models/camera_pose.h"
#include "annotation_editor/src/editor_3d/models/visualization_mode.h"
#include "annotation_editor/src/editor_3d/navigation/navigation_raycasting.h"
#include "annotation_editor/src/editor_3d/user_settings/viewer3d_settings_repository.h"
#include "platform/async/timer_service.h"
#include "platform/state/cubit.h"

namespace ostrel_common {
class LidarSensor;
}

namespace annotation_editor {

struct Viewer3dControllerCubitState {
  CameraState cameraState;
  double size = 1;
  VisualizationSettings visualizationSettings;
  bool allowCameraMove = true;
  CameraProjectionMode cameraProjectionMode = PerspectiveCameraProjectionMode{};
  double cameraKeyboardBasedMovementSpeedWorldUnitsPerSec = 15;

  struct CopyArgs {
    std::optional<CameraProjectionMode> cameraProjectionMode;
    std::optional<CameraState> cameraState;
    std::optional<double> size;
    std::optional<VisualizationSettings> visualizationSettings;
    std::optional<bool> allowCameraMove;
  };
  Viewer3dControllerCubitState copyWith(const CopyArgs& a) const;
  bool operator==(const Viewer3dControllerCubitState&) const = default;
};

struct Viewer3dControllerOptions {
  double cameraKeyboardBasedMovementSpeedWorldUnitsPerSec = 15;
  std::optional<Rotation> initialCameraRotation;
  double initialLidarPointScale = 1;
  std::optional<CameraNavigationProfile> navigationProfile;
  platform::TimerService* timers = nullptr;  // the Qt timers when absent
};

class Viewer3dControllerCubit : public platform::Cubit<Viewer3dControllerCubitState> {
 public:
  using Options = Viewer3dControllerOptions;

  Viewer3dControllerCubit(std::vector<VisualizationModePtr> availableModes,
                          std::shared_ptr<CameraFocusPointFinder> focusPointFinder,
                          const Eigen::Vector3d& initialCameraPosition, Viewer3dSettingsRepository& settingsRepository,
                          VisualizationModePtr initialMode, Options options = {});
  ~Viewer3dControllerCubit() override;
  // Writes a pending intensity save at once, so a change made just before closing is kept.
  void close() override;

  const std::optional<CameraNavigationProfile>& navigationProfile() const { return navigationProfile_; }
  CamerasManager* camerasManager() const { return camerasManager_; }

  void onSceneInitialized(CamerasManager* camerasManager, const Rotation& initialRotation,
                          NavigationRaycasting* navigationRaycasting);
  void setCameraPose(const Eigen::Vector3d& position, std::optional<Rotation> rotation = std::nullopt);
  void setCameraPosition(std::optional<double> x, std::optional<double> y, std::optional<double> z);
  void setCameraPositionFromVector(const Eigen::Vector3d& position);
  void setCameraRotation(std::optional<double> pitch, std::optional<double> yaw, std::optional<double> roll);
  void setCameraRotationFromRotation(const Rotation& rotation);
  void setCameraRotationFromQuaternion(const Quat& q, const Rotation& offset = {});
  void updatePrimaryPerspectiveCameraFOV(double degrees);
  void changeLidarPointScale(double factor);
  void enableCameraMove();
  void moveCamera(double forward = 0, double left = 0, double top = 0);
  void moveCameraWithDelta(const Eigen::Vector3d& delta);
  void moveCameraInCameraDirection(const QPointF& screenPosition, double amount);
  void moveCameraInPointDirection(const Eigen::Vector3d& point, double amount);
  void scrollCamera(double amount, std::optional<Eigen::Vector3d> target = std::nullopt,
                    std::optional<QPointF> globalTouchPosition = std::nullopt);
  void panCameraInScreenSpace(const QPointF& pointerOffset, const QSizeF& viewportSize, bool verticalOnly = false);
  void onBeforeRotateCamera(const QPointF& screenPosition);
  void rotateCamera(double pitchDelta, double roll = 0, double scaleDelta = 0, double yaw = 0);
  void onAfterRotateCamera();
  void rotateAndDollyCamera(double pitchDelta, double scale, double yawDelta);
  void followSensorChange(const ostrel_common::LidarSensor& previous, const ostrel_common::LidarSensor& current);
  void updateNavigationTarget(const Eigen::Vector3d& target);
  void changeCameraProjectionMode(const CameraProjectionMode& mode);

  // Colouring modes.
  void changeVisualizationMode(const VisualizationModePtr& mode);
  void changeVisualizationModeByType(VisualizationModeName modeClass);
  void changeVisualizationModeByQueryParamsDefinition(const VisualizationModeQueryParamsDefinition& definition);
  void addAvailableVisualizationMode(const VisualizationModePtr& mode, bool makeCurrent);
  // Throws std::invalid_argument when the fallback is itself the recorded-RGB mode.
  void removeAvailableVisualizationMode(const VisualizationModePtr& fallback);
  void changePanopticFocusCategory(const std::optional<CategoryPalette>& categoryColors, int focusedCategory);
  void changeIntensitySettings(const std::vector<LidarIntensityRange>& ranges);
  void enableSelectedFrameColorOverride(bool enabled);

  static Eigen::Vector3d getForwardLookingVectorFromPitchYaw(double pitch, double yaw) { return forwardVector(pitch, yaw); }
  static Eigen::Vector3d getForwardLookingVector(const Rotation& r) { return forwardVector(r.pitch, r.yaw); }
  static Eigen::Vector3d getLeftLookingVector(const Rotation& r) { return leftVector(r); }
  static Rotation lookAt(const Eigen::Vector3d& from, const Eigen::Vector3d& to, std::optional<double> previousYaw = {},
                         double roll = 0);
  static Rotation rotationFromQuaternion(const Quat& q);
  static double pitchFromThreeQuaternion(const Quat& q) { return rotationFromQuaternion(q).pitch; }
  static double yawFromThreeQuaternion(const Quat& q) { return rotationFromQuaternion(q).yaw; }
  static double rollFromThreeQuaternion(const Quat& q) { return rotationFromQuaternion(q).roll; }

 private:
  void emitCamera(const CameraState& cameraState);
  double minimumNavigationDistance(const Eigen::Vector3d& unitDirection) const;
  void poiZoomStep(const OrthographicCameraProjectionModeWithPoi& mode, double amount);
  void topDownZoomAboutAnchor(const TopDownOrthographicCameraProjectionMode& mode, std::optional<QPointF> screenPosition,
                              std::optional<Eigen::Vector3d> anchor, double factor);
  void emitVisualization(VisualizationSettings settings);

  Viewer3dSettingsRepository& settingsRepository_;
  std::optional<CameraNavigationProfile> navigationProfile_;
  std::shared_ptr<CameraFocusPointFinder> focusPointFinder_;
  CamerasManager* camerasManager_ = nullptr;
  EditorRaycaster raycaster_;
  std::optional<double> minPitchRad_, maxPitchRad_;
  std::optional<Eigen::Vector3d> rotationPivot_;
  std::optional<CameraState> gestureStartState_;
  std::optional<Rotation> accumulatedRotation_;
  std::optional<double> accumulatedScale_;
  platform::TimerService& timers_;
  platform::TimerHandle intensitySave_;
  std::optional<std::vector<LidarIntensityRange>> pendingIntensityRanges_;
};

}  // namespace annotation_editor
