#pragma once
// What the lidar editor needs to create the point-cloud polyline tool.
#include <QUuid>
#include <vector>

#include "ostrel_common/models/drawing_config/polygon_paint_config.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"

namespace ostrel_common {

struct PointCloudPolylineToolCreationInfo {
  QUuid sequenceUid;
  // The object classification pipeline of the point-cloud polyline task.
  std::vector<ObjectClassificationPipelineConfiguration> classificationPipeline;
  std::vector<LidarFrameKey> frameKeys;
};

}  // namespace ostrel_common
