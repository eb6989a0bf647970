#pragma once
// What the lidar-to-lidar calibration editor edits, as the scene sees it: per frame index a
// position delta and a rotation correction of the frame's lidar, and reference objects (planes
// given per frame) drawn in the colour of their uid.
#include <QRgb>
#include <QUuid>
#include <Eigen/Core>
#include <memory>
#include <string>
#include <vector>

#include "ostrel_common/models/lidar_data/lidar_data.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"

namespace annotation_editor {

// A plane through `point` with the (not necessarily unit) normal `normal`.
struct PlaneFigureData {
  Eigen::Vector3d point = Eigen::Vector3d::Zero();
  Eigen::Vector3d normal = Eigen::Vector3d::UnitZ();
  bool operator==(const PlaneFigureData&) const = default;
};

class LidarToLidarReferenceFigure {
 public:
  LidarToLidarReferenceFigure(std::string uid, ostrel_common::FrameIndexInSequenceBasedList<PlaneFigureData> planes,
                              std::int64_t version);
  const std::string& uid() const { return uid_; }
  const ostrel_common::FrameIndexInSequenceBasedList<PlaneFigureData>& planes() const { return planes_; }
  std::int64_t version() const { return version_; }
  // Derived from the uid once.
  QRgb color() const { return color_; }

 private:
  std::string uid_;
  ostrel_common::FrameIndexInSequenceBasedList<PlaneFigureData> planes_;
  std::int64_t version_;
  QRgb color_;
};

struct LidarToLidarCalibrationFigureData {
  // None for frames without parameters.
  ostrel_common::FrameIndexInSequenceBasedList<ostrel_common::LidarToLidarFrameCalibrationParams> frameParams;
  std::vector<std::shared_ptr<const LidarToLidarReferenceFigure>> referenceFigures;

  // The parameters of a frame; none for a frame without any or outside the sequence's range.
  std::optional<ostrel_common::LidarToLidarFrameCalibrationParams> paramsAt(std::int64_t frameIndex) const;
};

}  // namespace annotation_editor
