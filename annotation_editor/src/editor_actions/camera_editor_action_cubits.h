#pragma once
// Editor actions of the 3D lidar editor that act on the viewer camera: switch between perspective
// and orthographic projection, and fly to the cuboid being edited. Each action's state carries the
// requested change; its provider applies it to the viewer's state holder. The tools are reached
// through the small interfaces their states implement.
#include <Eigen/Core>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "annotation_editor/src/editor_3d/models/camera_pose.h"
#include "annotation_editor/src/editor_actions/editor_action_config.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"

namespace annotation_editor {

class Viewer3dControllerCubit;

// The top-down orthographic mode over the ground seen by the viewer's first active camera, at the
// height of the scene's point cloud; the lidar editor binds it to its cameras and point layers.
using TopDownProjectionFromActiveCamera = std::function<TopDownOrthographicCameraProjectionMode()>;

// Every state of the cuboid track tool, as the editor's actions and listeners read it.
class CuboidToolStateView {
 public:
  virtual ~CuboidToolStateView() = default;
  // The cuboid of the active frame of the track being edited or viewed; none otherwise.
  virtual std::optional<ostrel_common::PointCloudCuboid> activeFrameCuboid() const = 0;
  // Whether a track is being edited (not only viewed).
  virtual bool editsTrack() const { return false; }
  // The cuboid fitted to the selected points during an initial placement from the cloud.
  virtual std::optional<ostrel_common::PointCloudCuboid> selectionPreviewCuboid() const { return std::nullopt; }
  virtual bool handleInteractionInProgress() const { return false; }
};
// The name the camera actions knew it by.
using EditingCuboidTrackToolState = CuboidToolStateView;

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
  SwitchProjectionModeEditorActionCubitState(bool isAvailable = false,
                                             CameraProjectionMode mode = PerspectiveCameraProjectionMode{})
      : EditorActionCubitState(kId, isAvailable), cameraProjectionMode_(std::move(mode)) {}
  const CameraProjectionMode& cameraProjectionMode() const { return cameraProjectionMode_; }

 protected:
  std::shared_ptr<EditorActionCubitState> clone() const override {
    return std::make_shared<SwitchProjectionModeEditorActionCubitState>(*this);
  }
  bool sameFields(const ValueObject& other) const override {
    return EditorActionCubitState::sameFields(other) &&
           cameraProjectionMode_ == sameClass<SwitchProjectionModeEditorActionCubitState>(other).cameraProjectionMode_;
  }

 private:
  CameraProjectionMode cameraProjectionMode_;
};

// Whether the projection may be switched: a cuboid is being edited, the editor edits point cloud
// polylines only, or a point cloud polyline is selected.
bool checkIfProjectionChangeAvailable(const EditorCubitState& state,
                                      std::optional<FigureType> pointCloudPolylineFigureType);

class SwitchProjectionModeEditorActionCubit : public EditorActionCubit {
 public:
  SwitchProjectionModeEditorActionCubit(TopDownProjectionFromActiveCamera topDown,
                                        std::optional<FigureType> pointCloudPolylineFigureType);
  // From either orthographic mode to perspective; from perspective to the orthographic mode of
  // the edited cuboid, else to top-down.
  QCoro::Task<> onTriggered() override;
  const SwitchProjectionModeEditorActionCubitState& projectionState() const {
    return stateAs<SwitchProjectionModeEditorActionCubitState>(state());
  }

 private:
  TopDownProjectionFromActiveCamera topDown_;
};

// Owns the projection action and tells the viewer every requested mode.
class SwitchCameraProjectionModeCubitProvider {
 public:
  SwitchCameraProjectionModeCubitProvider(TopDownProjectionFromActiveCamera topDown,
                                          std::optional<FigureType> pointCloudPolylineFigureType,
                                          Viewer3dControllerCubit& viewer);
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
std::pair<Eigen::Vector3d, Rotation> cameraLookingAtCenter(const Eigen::Vector3d& center, double distance);

// Owns the navigate action and moves the viewer camera to each cuboid it asks for.
class NavigateToSelectedCuboidCubitProvider {
 public:
  explicit NavigateToSelectedCuboidCubitProvider(Viewer3dControllerCubit& viewer);
  ~NavigateToSelectedCuboidCubitProvider();
  const std::shared_ptr<NavigateToSelectedCuboidEditorActionCubit>& cubit() const { return cubit_; }
  // Location-arrow icon "Navigate to selected cuboid".
  EditorActionConfig buildNavigateToSelectedCuboidButtonConfig() const;

 private:
  std::shared_ptr<NavigateToSelectedCuboidEditorActionCubit> cubit_;
  platform::Subscription subscription_;
};

}  // namespace annotation_editor
