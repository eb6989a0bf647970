#pragma once
// Small lidar figures for tests: polylines of a few points, frame keys, 3D polyline tracks.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/lidar/lidar_figures.h"

namespace annotation_editor::testing {

inline const QUuid kSequence("aaaaaaaa-0000-4000-8000-000000000001");

inline LidarFrameKey frameKey(int index) { return {"frame-" + std::to_string(index), index}; }

inline AnnotationObject lane() { return AnnotationObject::fromNames("lane", "lanes"); }

// A straight polyline through `xs` (y = z = 0), edges between neighbours.
inline ostrel_common::PointCloudPolyline::Ptr polyline(std::vector<double> xs, QUuid trackingUid,
                                                       std::optional<std::int64_t> frameIndex = std::nullopt) {
  auto points = std::make_shared<ostrel_common::PointCloudPolyline::Points>();
  auto connections = std::make_shared<ostrel_common::PointCloudPolyline::Connections>();
  for (std::size_t i = 0; i < xs.size(); ++i) {
    points->emplace_back(static_cast<std::int64_t>(i), xs[i], 0.0, 0.0);
    if (i > 0) {
      connections->push_back(static_cast<std::int64_t>(i - 1));
      connections->push_back(static_cast<std::int64_t>(i));
    }
  }
  return ostrel_common::PointCloudPolyline::create(connections, 1, lane(), points, kSequence, trackingUid,
                                                   ostrel_common::ResultQcStatus::inProgress, frameIndex);
}

inline Value<Figure> pcPolylineFigure(std::string uid, ostrel_common::PointCloudPolyline::Ptr line,
                                      ClassificationList results = {}) {
  return makeValue<PointCloudPolylineFigure>(std::move(uid), PointCloudPolylineFigureData{std::move(line), std::nullopt},
                                             std::move(results));
}

inline Value<Figure> track3d(std::string uid, FrameMap<FramePolylineData> frames, ClassificationList results) {
  return makeValue<Polyline3dInstanceFigure>(std::move(uid), Polyline3dInstanceFigureData{std::move(frames), lane()},
                                             std::move(results));
}

}  // namespace annotation_editor::testing
