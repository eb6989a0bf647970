#pragma once
// Listeners the lidar editor screen attaches to its editor: the cuboid selection reported to the
// host, the cross-frame move notice of the 3D polyline tool, and the tracking of the current
// figures a host reads when it saves.
#include <QUuid>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/editor/bloc/editor_cubit_listeners.h"
#include "annotation_editor/src/editor_actions/camera_editor_action_cubits.h"
#include "annotation_editor/src/lidar/lidar_figures.h"

namespace annotation_editor {

// The 3D viewer as the orthographic framing and the cuboid side views use it.
class CuboidProjectionViews {
 public:
  virtual ~CuboidProjectionViews() = default;
  virtual bool isOrthographicWithPoi() const = 0;
  // Orthographic projection with the cuboid as point of interest.
  virtual void frameOrthographicOnCuboid(const ostrel_common::PointCloudCuboid& cuboid) = 0;
  virtual void showCuboidSideViews(const std::optional<ostrel_common::PointCloudCuboid>& cuboid, bool show) = 0;
};

// 3D polyline tool states that may ask for a notice after moving a vertex shared by other frames.
class CrossFrameToastToolState {
 public:
  virtual ~CrossFrameToastToolState() = default;
  virtual std::optional<std::string> pendingCrossFrameToast() const = 0;
};

std::optional<ostrel_common::PointCloudCuboid> getActiveFrameCuboid(const EditorCubitState& state);

// Tells the host the tracking uid of the active frame's cuboid whenever it changes.
class UpdateCuboidSelectionListener : public EditorCubitListener {
 public:
  explicit UpdateCuboidSelectionListener(std::function<void(const std::optional<QUuid>&)> onSelectedCuboidTrackingUidChanged)
      : onChanged_(std::move(onSelectedCuboidTrackingUidChanged)) {}
  bool listenWhen(const EditorCubitState& previous, const EditorCubitState& current) const override;
  void listen(const EditorCubitState& state) override;

 private:
  std::function<void(const std::optional<QUuid>&)> onChanged_;
};

// Reframes the orthographic camera on the edited cuboid while the viewer is orthographic. The
// first state only records where it is; a handle drag never moves the camera.
class UpdateCuboidOrthographicProjectionParamsListener : public EditorCubitListener {
 public:
  explicit UpdateCuboidOrthographicProjectionParamsListener(CuboidProjectionViews& viewer) : viewer_(viewer) {}
  void listen(const EditorCubitState& state) override;

 private:
  CuboidProjectionViews& viewer_;
  bool started_ = false;
  std::optional<ostrel_common::PointCloudCuboid> lastMode_;
};

// Shows the side views of the cuboid being edited, or of a box around the polyline being edited.
class UpdateProjectionViewsListener : public EditorCubitListener {
 public:
  // `afterNextFrame` runs the first update with `initialState` once the screen has been drawn.
  UpdateProjectionViewsListener(const EditorCubitState& initialState, CuboidProjectionViews& viewer,
                                const std::function<void(std::function<void()>)>& afterNextFrame);
  ~UpdateProjectionViewsListener() override { *alive_ = false; }
  void listen(const EditorCubitState& state) override;

 private:
  CuboidProjectionViews& viewer_;
  std::optional<ostrel_common::PointCloudCuboid> lastCuboid_;
  std::optional<bool> lastShow_;
  // The scheduled first run is dropped once the listener is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Switches the camera back to perspective when switching the projection stops being available
// (for example when the edited cuboid is left) while an orthographic projection is shown.
class SwitchBackToProjectionModeListener : public EditorCubitListener {
 public:
  SwitchBackToProjectionModeListener(SwitchProjectionModeEditorActionCubit& projection,
                                     std::optional<FigureType> pointCloudPolylineFigureType)
      : projection_(projection), pointCloudPolylineFigureType_(pointCloudPolylineFigureType) {}
  bool listenWhen(const EditorCubitState& previous, const EditorCubitState& current) const override;
  void listen(const EditorCubitState& state) override;

 private:
  SwitchProjectionModeEditorActionCubit& projection_;
  std::optional<FigureType> pointCloudPolylineFigureType_;
};

// The lidar-to-lidar calibration data as the scene layers take it (the calibration tool's type).
struct LidarToLidarCalibrationFigureData;
using CalibrationData = std::shared_ptr<const LidarToLidarCalibrationFigureData>;

// A calibration tool state or calibration figure: its data and the data's version, raised by
// one on every calibration edit.
class CalibrationDataHolder {
 public:
  virtual ~CalibrationDataHolder() = default;
  virtual CalibrationData calibrationData() const = 0;
  virtual std::int64_t calibrationVersion() const = 0;
};

// A scene layer that moves with the calibration.
class CalibrationSceneLayer {
 public:
  virtual ~CalibrationSceneLayer() = default;
  virtual void updateLidarToLidarCalibration(const CalibrationData& data, const CalibrationData& initialData) = 0;
};

// Pushes every calibration edit (and the calibration tool's activation and deactivation) into the
// scene layers, with the calibration the screen started from.
class CalibrationChangesListener : public EditorCubitListener {
 public:
  CalibrationChangesListener(CalibrationData initialData, std::vector<CalibrationSceneLayer*> layers)
      : initialData_(std::move(initialData)), layers_(std::move(layers)) {}
  void listen(const EditorCubitState& state) override;

 private:
  CalibrationData initialData_;
  std::vector<CalibrationSceneLayer*> layers_;
  std::optional<std::int64_t> lastToolVersion_;
};

// Shows the 3D polyline tool's cross-frame notice once per new text.
class CrossFrameMoveToastListener : public EditorCubitListener {
 public:
  explicit CrossFrameMoveToastListener(std::function<void(const std::string&)> showInfo) : showInfo_(std::move(showInfo)) {}
  bool listenWhen(const EditorCubitState& previous, const EditorCubitState& current) const override;
  void listen(const EditorCubitState& state) override;

 private:
  std::function<void(const std::string&)> showInfo_;
};

// Keeps the editor's current figures (the figures, then the one being edited) for a host that
// saves them itself.
class CurrentFiguresTrackingEditorCubitListener : public EditorCubitListener {
 public:
  void listen(const EditorCubitState& state) override;
  const std::optional<std::vector<Value<Figure>>>& currentFigures() const { return currentFigures_; }

 private:
  std::optional<std::vector<Value<Figure>>> currentFigures_;
};

}  // namespace annotation_editor
