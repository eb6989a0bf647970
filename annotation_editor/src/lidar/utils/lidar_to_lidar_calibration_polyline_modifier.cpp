#include "annotation_editor/src/lidar/utils/lidar_to_lidar_calibration_polyline_modifier.h"

#include <algorithm>

namespace annotation_editor {

namespace {

bool sameFrame(const LidarFrame& a, const LidarFrame& b) {
  return a.key == b.key && a.data == b.data && a.lidarCalibrationData == b.lidarCalibrationData;
}

bool sameFigures(const std::vector<std::shared_ptr<const PointCloudPolylineFigure>>& a,
                 const std::vector<std::shared_ptr<const PointCloudPolylineFigure>>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x == y || static_cast<const ValueObject&>(*x) == static_cast<const ValueObject&>(*y);
  });
}

Eigen::Quaterniond rotationOf(const ostrel_common::LidarCalibrationValues& c) {
  return Eigen::Quaterniond(c.qw, c.qx, c.qy, c.qz).normalized();
}

}  // namespace

bool LidarToLidarCalibrationPolylineModifierState::operator==(const LidarToLidarCalibrationPolylineModifierState& o) const {
  const bool framesEqual = std::equal(frames.begin(), frames.end(), o.frames.begin(), o.frames.end(), sameFrame);
  const bool selectionEqual = selectedFrame.has_value() == o.selectedFrame.has_value() &&
                              (!selectedFrame || sameFrame(*selectedFrame, *o.selectedFrame));
  return active == o.active && framesEqual && selectionEqual && sameFigures(initialPolylines, o.initialPolylines) &&
         sameFigures(currentPolylines, o.currentPolylines) && pointsToTransform == o.pointsToTransform;
}

LidarToLidarCalibrationPolylineModifier::LidarToLidarCalibrationPolylineModifier(platform::TimerService* timers)
    : Cubit({}), timers_(timers ? *timers : platform::QtTimerService::instance()) {}

bool LidarToLidarCalibrationPolylineModifier::isControlPointAheadOfFrameSensor(const Eigen::Vector3d& point,
                                                                              const LidarFrame& frame,
                                                                              const std::optional<LidarFrame>& selected) {
  if (!frame.data) return false;
  Eigen::Vector3d sensor = frame.data->sensor().position();
  Eigen::Quaterniond rotation = frame.data->sensor().heading().normalized();
  if (selected && selected->lidarCalibrationData) {
    const auto& calibration = *selected->lidarCalibrationData;
    sensor += Eigen::Vector3d(calibration.dx, calibration.dy, calibration.dz);
    rotation = rotation * rotationOf(calibration);
  }
  return (rotation * (point - sensor)).x() > 0;
}

std::optional<LidarFrame> LidarToLidarCalibrationPolylineModifier::getClosestFrameSensorToPoint(
    const Eigen::Vector3d& point, const std::optional<LidarFrame>& selected) const {
  std::optional<LidarFrame> closest;
  double closestDistance = 0;
  for (const auto& frame : state().frames) {
    if (!frame.data) continue;
    if (frame.key.index != 0 && !isControlPointAheadOfFrameSensor(point, frame, selected)) continue;
    const double distance = (point - frame.data->sensor().position()).norm();
    // On equal distance the later frame wins.
    if (!closest || distance <= closestDistance) {
      closest = frame;
      closestDistance = distance;
    }
  }
  return closest;
}

void LidarToLidarCalibrationPolylineModifier::init(
    const std::vector<std::shared_ptr<const PointCloudPolylineFigure>>& polylines,
    const std::optional<LidarFrame>& selectedFrame) {
  initialPositions_.clear();
  nearestFrames_.clear();
  for (const auto& figure : polylines) {
    for (const auto& point : figure->polyline().points()) {
      const Eigen::Vector3d position(point.x(), point.y(), point.z());
      initialPositions_.insert(point.uid(), position);
      // The ahead test reads the selection being set up.
      nearestFrames_.insert(point.uid(), getClosestFrameSensorToPoint(position, selectedFrame));
    }
  }
  auto next = state();
  next.active = true;
  next.initialPolylines = polylines;
  next.currentPolylines = polylines;
  next.selectedFrame = selectedFrame;
  emit(std::move(next));
}

void LidarToLidarCalibrationPolylineModifier::onFramesLoaded(std::vector<LidarFrame> frames) {
  auto next = state();
  next.frames = std::move(frames);
  emit(std::move(next));
}

void LidarToLidarCalibrationPolylineModifier::setSelectedFrame(const std::optional<LidarFrame>& frame) {
  QSet<QUuid> points;
  if (frame) {
    for (auto it = nearestFrames_.cbegin(); it != nearestFrames_.cend(); ++it) {
      if (it.value() && it.value()->key.index == frame->key.index) points.insert(it.key());
    }
  }
  auto next = state();
  next.selectedFrame = frame;
  next.pointsToTransform = std::move(points);
  emit(std::move(next));
}

void LidarToLidarCalibrationPolylineModifier::onLidarToLidarCalibrationChanged(CalibrationData current,
                                                                              CalibrationData initial) {
  if (isClosed()) return;
  pending_ = QueuedCalibration{std::move(current), std::move(initial)};
  timer_ = timers_.singleShot(kApplyDelay, [this] {
    if (!pending_) return;
    const auto change = std::move(*pending_);
    pending_.reset();
    applyCalibrationChange(change);
  });
}

Eigen::Vector3d LidarToLidarCalibrationPolylineModifier::newPosition(const QUuid& uid,
                                                                    const ostrel_common::PointCloudPolylinePoint& point,
                                                                    const QueuedCalibration& change) const {
  const Eigen::Vector3d current(point.x(), point.y(), point.z());
  const auto nearest = nearestFrames_.value(uid);
  const auto initialIt = initialPositions_.constFind(uid);
  // Points added after the start have no initial position, and some points no nearest frame.
  if (!nearest || !nearest->data || initialIt == initialPositions_.cend()) return current;
  const std::int64_t frameIndex = nearest->key.index;
  const auto p0 = (change.initial ? change.initial->paramsAt(frameIndex) : std::nullopt)
                      .value_or(ostrel_common::LidarToLidarFrameCalibrationParams::emptyParams());
  const auto p1 = (change.current ? change.current->paramsAt(frameIndex) : std::nullopt).value_or(p0);
  const Eigen::Vector3d translation = p1.positionDelta - p0.positionDelta;
  const Eigen::Quaterniond rotation = p1.rotation * p0.rotation.inverse();
  const Eigen::Vector3d sensor = nearest->data->sensor().position();
  return rotation * (initialIt.value() - sensor) + sensor + translation;
}

void LidarToLidarCalibrationPolylineModifier::applyCalibrationChange(const QueuedCalibration& change) {
  std::vector<std::shared_ptr<const PointCloudPolylineFigure>> moved;
  for (const auto& figure : state().currentPolylines) {
    auto points = std::make_shared<ostrel_common::PointCloudPolyline::Points>();
    for (const auto& point : figure->polyline().points()) {
      const Eigen::Vector3d p = newPosition(point.uid(), point, change);
      points->emplace_back(point.pointIndexInPolyline(), p.x(), p.y(), p.z(), point.uid());
    }
    auto polyline = figure->data().polyline->copyWith({.points = points});
    moved.push_back(std::make_shared<const PointCloudPolylineFigure>(
        figure->uid(), PointCloudPolylineFigureData{polyline, figure->data().selectedPoint},
        figure->classificationResults(), figure->attributes()));
  }
  auto next = state();
  next.currentPolylines = std::move(moved);
  emit(std::move(next));
}

void LidarToLidarCalibrationPolylineModifier::close() {
  timer_.cancel();
  pending_.reset();
  Cubit::close();
}

void showCalibrationPolylines(const LidarToLidarCalibrationPolylineModifierState& state,
                              PolylineAnnotations3dObjectsManager& polylines) {
  if (!state.active) return;
  PolylineRecords records;
  for (const auto& figure : state.currentPolylines) records.push_back({figure, false});
  polylines.replaceNonSelectedPolylines(records, state.pointsToTransform, true);
}

}  // namespace annotation_editor
