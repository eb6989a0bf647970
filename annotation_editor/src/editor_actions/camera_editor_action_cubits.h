#pragma once
// Editor actions of the 3D lidar editor that act on the viewer camera: switch between perspective
// and orthographic projection, and fly to the cuboid being edited. Each action's state carries the
// requested change; its provider applies it to the viewer.
//
// The viewer side is reached through small interfaces the 3D viewer implements: its projection
// modes, the camera control of its state holder, and the tool states that expose a cuboid.
#include <QVector3D>
#include <memory>
#include <optional>
#include <utility>

#include "annotation_editor/src/editor_actions/editor_action_config.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"

namespace annotation_editor {

// A projection mode of the 3D viewer camera; value-equal.
class CameraProjectionMode : public ValueObject {
 public:
  virtual bool isPerspective() const = 0;
};

// Builds the viewer's modes. The viewer binds the orthographic modes to its active cameras and
// the point cloud they look at.
class CameraProjectionModes {
 public:
  virtual ~CameraProjectionModes() = default;
  virtual Value<CameraProjectionMode> perspective() const = 0;
  // Orthographic, framing one cuboid.
  virtual Value<CameraProjectionMode> orthographicForCuboid(const ostrel_common::PointCloudCuboid& cuboid) const = 0;
  // Top-down orthographic over the ground seen by the first active camera.
  virtual Value<CameraProjectionMode> topDownFromActiveCamera() const = 0;
};

// A camera rotation in radians.
struct CameraRotation {
  double pitch = 0;
  double yaw = 0;
  double roll = 0;
  friend bool operator==(const CameraRotation&, const CameraRotation&) = default;
};

// The camera side of the viewer's state holder.
class Viewer3dCameraControl {
 public:
  virtual ~Viewer3dCameraControl() = default;
  virtual void changeCameraProjectionMode(const Value<CameraProjectionMode>& mode) = 0;
  virtual void setCameraPositionFromVector(const QVector3D& position) = 0;
  virtual void setCameraRotationFromRotation(const CameraRotation& rotation) = 0;
};

// Implemented by the cuboid tool's editing state: the cuboid of the edited track at the active
// frame, none when the track has none there.
class EditingCuboidTrackToolState {
 public:
  virtual ~EditingCuboidTrackToolState() = default;
  virtual std::optional<ostrel_common::PointCloudCuboid> activeFrameCuboid() const = 0;
};

// Implemented by the point cloud polyline tool's states that edit one selected polyline.
class SelectedPointCloudPolylineToolState {
 public:
  virtual ~SelectedPointCloudPolylineToolState() = default;
};

// The cuboid being edited at the active frame, or none.
std::optional<ostrel_common::PointCloudCuboid> currentEditedCuboid(const EditorCubitState& state);

class SwitchProjectionModeEditorActionCubitState : public EditorActionCubitState {
 public:
  static constexpr const char* kId = "SwitchProjectionModeEditorActionCubitState";
  SwitchProjectionModeEditorActionCubitState(bool isAvailable, Value<CameraProjectionMode> mode)
      : EditorActionCubitState(kId, isAvailable), cameraProjectionMode_(std::move(mode)) {}
  const Value<CameraProjectionMode>& cameraProjectionMode() const { return cameraProjectionMode_; }

 protected:
  std::shared_ptr<EditorActionCubitState> clone() const override {
    return std::make_shared<SwitchProjectionModeEditorActionCubitState>(*this);
  }
  bool sameFields(const ValueObject& other) const override {
    return EditorActionCubitState::sameFields(other) &&
           cameraProjectionMode_ == sameClass<SwitchProjectionModeEditorActionCubitState>(other).cameraProjectionMode_;
  }

 private:
  Value<CameraProjectionMode> cameraProjectionMode_;
};

// Whether the projection may be switched: a cuboid is being edited, the editor edits point cloud
// polylines only, or a point cloud polyline is selected.
bool checkIfProjectionChangeAvailable(const EditorCubitState& state,
                                      std::optional<FigureType> pointCloudPolylineFigureType);

class SwitchProjectionModeEditorActionCubit : public EditorActionCubit {
 public:
  SwitchProjectionModeEditorActionCubit(std::shared_ptr<const CameraProjectionModes> modes,
                                        std::optional<FigureType> pointCloudPolylineFigureType);
  // From either orthographic mode to perspective; from perspective to the orthographic mode of
  // the edited cuboid, else to top-down.
  QCoro::Task<> onTriggered() override;
  const SwitchProjectionModeEditorActionCubitState& projectionState() const {
    return stateAs<SwitchProjectionModeEditorActionCubitState>(state());
  }

 private:
  std::shared_ptr<const CameraProjectionModes> modes_;
};

// Owns the projection action and tells the viewer every requested mode.
class SwitchCameraProjectionModeCubitProvider {
 public:
  SwitchCameraProjectionModeCubitProvider(std::shared_ptr<const CameraProjectionModes> modes,
                                          std::optional<FigureType> pointCloudPolylineFigureType,
                                          Viewer3dCameraControl& viewer);
  ~SwitchCameraProjectionModeCubitProvider();
  const std::shared_ptr<SwitchProjectionModeEditorActionCubit>& cubit() const { return cubit_; }
  // Cubes icon: amber "Change to Orthographic Camera" in perspective, else "Change to Perspective
  // Camera"; the tooltip opens below.
  EditorActionConfig buildSwitchProjectionModeButtonConfig() const;

 private:
  std::shared_ptr<SwitchProjectionModeEditorActionCubit> cubit_;
  platform::Subscription subscription_;
};

class NavigateToSelectedCuboidEditorActionCubitState : public EditorActionCubitState {
 public:
  static constexpr const char* kId = "NavigateToSelectedCuboidEditorActionCubitState";
  NavigateToSelectedCuboidEditorActionCubitState(bool isAvailable = false,
                                                 std::optional<ostrel_common::PointCloudCuboid> cuboid = std::nullopt,
                                                 bool isNavigating = false)
      : EditorActionCubitState(kId, isAvailable), cuboid_(std::move(cuboid)), isNavigating_(isNavigating) {}
  const std::optional<ostrel_common::PointCloudCuboid>& cuboid() const { return cuboid_; }
  bool isNavigating() const { return isNavigating_; }

 protected:
  std::shared_ptr<EditorActionCubitState> clone() const override {
    return std::make_shared<NavigateToSelectedCuboidEditorActionCubitState>(*this);
  }
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<NavigateToSelectedCuboidEditorActionCubitState>(other);
    return EditorActionCubitState::sameFields(other) && cuboid_ == o.cuboid_ && isNavigating_ == o.isNavigating_;
  }

 private:
  std::optional<ostrel_common::PointCloudCuboid> cuboid_;
  bool isNavigating_;
};

class NavigateToSelectedCuboidEditorActionCubit : public EditorActionCubit {
 public:
  NavigateToSelectedCuboidEditorActionCubit();
  QCoro::Task<> onTriggered() override;
};

// Where the camera stands to look at `center` from `distance`: 22.5° down, facing +x.
std::pair<QVector3D, CameraRotation> cameraLookingAtCenter(const QVector3D& center, double distance);

// Owns the navigate action and moves the viewer camera to each cuboid it asks for.
class NavigateToSelectedCuboidCubitProvider {
 public:
  explicit NavigateToSelectedCuboidCubitProvider(Viewer3dCameraControl& viewer);
  ~NavigateToSelectedCuboidCubitProvider();
  const std::shared_ptr<NavigateToSelectedCuboidEditorActionCubit>& cubit() const { return cubit_; }
  // Location-arrow icon "Navigate to selected cuboid".
  EditorActionConfig buildNavigateToSelectedCuboidButtonConfig() const;

 private:
  std::shared_ptr<NavigateToSelectedCuboidEditorActionCubit> cubit_;
  platform::Subscription subscription_;
};

}  // namespace annotation_editor
