#pragma once
// Keeps the sequence's polylines in step with a lidar-to-lidar calibration being edited: every
// polyline point moves with the calibration change of the frame whose sensor is nearest to it
// (among those it lies ahead of), by the same rotation about that sensor and the same
// translation that move the frame's points. Changes arrive at pointer rate and are applied once
// per quiet period, always from the positions the points had at the start.
#include <QHash>
#include <QSet>
#include <QUuid>
#include <Eigen/Core>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/editor_3d/point_cloud/frames_repository.h"
#include "annotation_editor/src/lidar/lidar_figures.h"
#include "annotation_editor/src/lidar/utils/lidar_to_lidar_calibration_data.h"
#include "annotation_editor/src/lidar/utils/polyline_annotations_3d_objects_manager.h"
#include "platform/async/timer_service.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

using CalibrationData = std::shared_ptr<const LidarToLidarCalibrationFigureData>;

struct LidarToLidarCalibrationPolylineModifierState {
  bool active = false;
  std::vector<LidarFrame> frames;
  std::optional<LidarFrame> selectedFrame;
  std::vector<std::shared_ptr<const PointCloudPolylineFigure>> initialPolylines;
  std::vector<std::shared_ptr<const PointCloudPolylineFigure>> currentPolylines;
  QSet<QUuid> pointsToTransform;

  // Frames by key and data; figures by value.
  bool operator==(const LidarToLidarCalibrationPolylineModifierState& o) const;
};

class LidarToLidarCalibrationPolylineModifier : public platform::Cubit<LidarToLidarCalibrationPolylineModifierState> {
 public:
  static constexpr std::chrono::milliseconds kApplyDelay{100};

  // `timers` defaults to the Qt timers.
  explicit LidarToLidarCalibrationPolylineModifier(platform::TimerService* timers = nullptr);

  // Records every point's position and nearest frame sensor, among the frames known now.
  void init(const std::vector<std::shared_ptr<const PointCloudPolylineFigure>>& polylines,
            const std::optional<LidarFrame>& selectedFrame);
  void onFramesLoaded(std::vector<LidarFrame> frames);
  void setSelectedFrame(const std::optional<LidarFrame>& frame);
  // Only the last change of a burst is applied, kApplyDelay after it.
  void onLidarToLidarCalibrationChanged(CalibrationData current, CalibrationData initial);
  // A change still waiting is dropped.
  void close() override;

  // Whether the point lies ahead of the frame's sensor (the selected frame's lidar calibration,
  // when it has one, moves and turns the sensor first).
  bool isControlPointAheadOfFrameSensor(const Eigen::Vector3d& point, const LidarFrame& frame) const {
    return isControlPointAheadOfFrameSensor(point, frame, state().selectedFrame);
  }
  std::optional<LidarFrame> getClosestFrameSensorToPoint(const Eigen::Vector3d& point) const {
    return getClosestFrameSensorToPoint(point, state().selectedFrame);
  }

 private:
  struct QueuedCalibration {
    CalibrationData current;
    CalibrationData initial;
  };
  static bool isControlPointAheadOfFrameSensor(const Eigen::Vector3d& point, const LidarFrame& frame,
                                               const std::optional<LidarFrame>& selected);
  std::optional<LidarFrame> getClosestFrameSensorToPoint(const Eigen::Vector3d& point,
                                                         const std::optional<LidarFrame>& selected) const;
  void applyCalibrationChange(const QueuedCalibration& change);
  Eigen::Vector3d newPosition(const QUuid& uid, const ostrel_common::PointCloudPolylinePoint& point,
                              const QueuedCalibration& change) const;

  platform::TimerService& timers_;
  QHash<QUuid, Eigen::Vector3d> initialPositions_;
  QHash<QUuid, std::optional<LidarFrame>> nearestFrames_;
  std::optional<QueuedCalibration> pending_;
  platform::TimerHandle timer_;
};

// While the modifier is active, its current polylines replace the scene's polylines: none can be
// picked for editing, their points are shown and those that follow the selected frame stand out.
void showCalibrationPolylines(const LidarToLidarCalibrationPolylineModifierState& state,
                              PolylineAnnotations3dObjectsManager& polylines);

}  // namespace annotation_editor
