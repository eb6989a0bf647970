#pragma once
// Small cuboids for the cuboid scene tests: placed in world space by centre, yaw and size.
#include <QUuid>
#include <cmath>
#include <optional>
#include <string>

#include "annotation_editor/src/lidar/lidar_figures.h"
#include "ostrel_common/models/point_cloud_cuboid/lidar_frame_cuboid_data.h"

namespace annotation_editor::testing {

inline QUuid uid(int n) { return QUuid(QString("00000000-0000-0000-0000-%1").arg(n, 12, 10, QChar('0'))); }

struct SceneCuboidSpec {
  QUuid track = uid(1);
  std::optional<std::string> label = std::string("car");
  double x = 0, y = 0, z = 0;
  double yaw = 0;
  double dx = 1, dy = 1, dz = 1;
  bool offsetFace = false;
};

inline ostrel_common::PointCloudCuboid cuboid(const SceneCuboidSpec& s) {
  ostrel_common::PointCloudCuboid::Fields f;
  f.label = s.label;
  f.objectId = s.track;
  f.frameBasedPx = s.x;
  f.frameBasedPy = s.y;
  f.frameBasedPz = s.z;
  f.dx = s.dx;
  f.dy = s.dy;
  f.dz = s.dz;
  f.frameBasedQz = std::sin(s.yaw / 2);
  f.frameBasedQw = std::cos(s.yaw / 2);
  f.offsetFace = s.offsetFace;
  return ostrel_common::PointCloudCuboid(f);
}

inline ostrel_common::LidarFrameKey frame(int index) { return {"frame-" + std::to_string(index), index}; }

// An answer `value` to the classification `name`; frame-scoped when a frame key is given.
inline FigureClassificationResult answer(const std::string& name, const std::string& value,
                                         std::optional<std::string> frameKey = std::nullopt,
                                         ClassificationForest children = {}) {
  auto label = std::make_shared<const FigureClassificationLabel>(FigureClassificationLabel{QUuid::createUuid(), value});
  auto by = std::make_shared<FigureClassificationBy>();
  by->classificationByName = name;
  by->labelsConfig = {label};
  auto station = std::make_shared<const FigureClassificationStationConfig>(
      by, frameKey ? AnnotationScope::frame : AnnotationScope::sequence, std::vector<LabelRef>{}, std::vector<StationRef>{});
  return {label, std::move(children), std::move(frameKey), station};
}

// A track of the given cuboids (one per frame, in order), its object class and answers.
inline std::shared_ptr<const LidarCuboidInstanceFigure> track(
    std::vector<std::pair<ostrel_common::LidarFrameKey, ostrel_common::PointCloudCuboid>> cuboids,
    std::optional<std::string> objectName = std::nullopt, ClassificationForest results = {}) {
  LidarCuboidInstanceFigureData data;
  for (auto& [key, c] : cuboids) data.framesToCuboids.emplace_back(key, ostrel_common::LidarFrameCuboidData(c));
  if (objectName) data.annotationObject = ostrel_common::AnnotationObject::fromNames(*objectName, *objectName + "s");
  return std::make_shared<const LidarCuboidInstanceFigure>("figure-" + (cuboids.empty() ? std::string("empty") : cuboids.front().second.objectId().toString().toStdString()),
                                                           std::move(data), makeClassificationList(std::move(results)));
}

}  // namespace annotation_editor::testing
