#pragma once
// Point layers for tests of the point cloud managers: frame layers from half-float points and a
// streamed layer whose points can be replaced.
#include <memory>
#include <string>
#include <vector>

#include "annotation_editor/src/editor_3d/point_cloud/frames_based_visible_points_controller.h"
#include "ostrel_binary/half_float.h"

namespace annotation_editor::testing {

inline std::shared_ptr<ostrel_binary::Float16LikeArray> halfPoints(const std::vector<float>& xyz) {
  auto array = std::make_shared<ostrel_binary::Float16LikeArray>(xyz.size());
  for (std::size_t i = 0; i < xyz.size(); ++i) (*array)[i] = ostrel_binary::HalfFloatUtils::toHalfFloat(xyz[i]);
  return array;
}

// n points on the x axis at 0, 1, 2, ...
inline std::vector<float> pointsAlongX(int n) {
  std::vector<float> xyz;
  for (int i = 0; i < n; ++i) xyz.insert(xyz.end(), {static_cast<float>(i), 0.0f, 0.0f});
  return xyz;
}

inline ostrel_common::LidarSensor sensorAt(const Eigen::Vector3d& position,
                                           const Eigen::Quaterniond& heading = Eigen::Quaterniond::Identity()) {
  return ostrel_common::LidarSensor(position, heading, position, heading);
}

inline LidarFrame lidarFrame(const ostrel_common::LidarFrameKey& key, const std::vector<float>& xyz,
                             const ostrel_common::LidarSensor& sensor = sensorAt(Eigen::Vector3d::Zero()),
                             std::shared_ptr<ostrel_binary::Uint8Array> colors = nullptr) {
  auto data = std::make_shared<ostrel_common::LidarData>(halfPoints(xyz), nullptr, std::move(colors), sensor,
                                                         std::vector<ostrel_common::LidarCameraImage>{}, QDateTime());
  return {key, data, std::nullopt};
}

inline std::shared_ptr<FramePointsLayer> frameLayer(const ostrel_common::LidarFrameKey& key, const std::vector<float>& xyz,
                                                    const ostrel_common::LidarSensor& sensor = sensorAt(Eigen::Vector3d::Zero())) {
  return std::make_shared<FramePointsLayer>(lidarFrame(key, xyz, sensor));
}

// One layer that a recording stream refills with every sweep.
class StreamedPointsLayer : public PointsLayer<LidarPointRecord> {
 public:
  StreamedPointsLayer(std::string id, const std::vector<float>& xyz)
      : PointsLayer(std::move(id), Data{halfPoints(xyz), nullptr, nullptr, sensorAt(Eigen::Vector3d::Zero()), {}, std::nullopt}) {}
  void refill(const std::vector<float>& xyz) {
    Data next = data();
    next.pointArray = halfPoints(xyz);
    replaceData(std::move(next));
  }
  void setData(Data next) { replaceData(std::move(next)); }
};

// A controller whose stream refills a layer and tells the listeners.
class TestPointsController : public VisiblePointsController<LidarPointRecord> {
 public:
  using VisiblePointsController::VisiblePointsController;
  void notifyPointsChanged(const std::shared_ptr<PointsLayer<LidarPointRecord>>& layer) {
    const auto listeners = this->listeners();
    for (const auto& listener : listeners)
      if (listener.onLayerUpdated) listener.onLayerUpdated(layer);
  }
};

}  // namespace annotation_editor::testing
