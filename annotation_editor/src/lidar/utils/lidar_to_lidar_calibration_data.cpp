#include "annotation_editor/src/lidar/utils/lidar_to_lidar_calibration_data.h"

#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"

namespace annotation_editor {

LidarToLidarReferenceFigure::LidarToLidarReferenceFigure(std::string uid,
                                                         ostrel_common::FrameIndexInSequenceBasedList<PlaneFigureData> planes,
                                                         std::int64_t version)
    : uid_(std::move(uid)),
      planes_(std::move(planes)),
      version_(version),
      color_(ostrel_ui_kit::UIKitColorsForObjects::getRandomColorUsingHash(QString::fromStdString(uid_))) {}

std::optional<ostrel_common::LidarToLidarFrameCalibrationParams> LidarToLidarCalibrationFigureData::paramsAt(
    std::int64_t frameIndex) const {
  const auto& range = frameParams.indicesRangeInSequence();
  if (frameIndex < range.start() || frameIndex > range.end()) return std::nullopt;
  return frameParams.getAtFrameIndex(frameIndex);
}

}  // namespace annotation_editor
