#pragma once
// Where a lidar scene gets its frames: the frames known now, each frame on request, and a
// broadcast of the overviews of frames loaded later.
#include <QDateTime>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include <Eigen/Core>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ostrel_common/models/lidar_data/lidar_data.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "platform/state/stream.h"

namespace annotation_editor {

// One loaded frame of a lidar sequence; its index in the sequence is its key's index.
struct LidarFrame {
  ostrel_common::LidarFrameKey key;
  std::shared_ptr<const ostrel_common::LidarData> data;
  std::optional<QVariantMap> cameraCalibrationData;
  // The sequence's lidar calibration of the frame, when it has one.
  std::optional<ostrel_common::LidarCalibrationValues> lidarCalibrationData;
};

struct LidarFrameOverview {
  ostrel_common::LidarFrameKey key;
  Eigen::Vector3d sensorPosition = Eigen::Vector3d::Zero();  // calibrated
  QDateTime timestamp;

  static LidarFrameOverview of(const LidarFrame& frame);
  bool operator==(const LidarFrameOverview& o) const {
    return key == o.key && sensorPosition == o.sensorPosition && timestamp == o.timestamp;
  }
};

// Timeline order: by timestamp, then by frame index.
struct LidarFrameOverviewOrder {
  bool operator()(const LidarFrameOverview& a, const LidarFrameOverview& b) const {
    if (a.timestamp != b.timestamp) return a.timestamp < b.timestamp;
    return a.key.index < b.key.index;
  }
};

class FramesRepository {
 public:
  virtual ~FramesRepository() = default;

  platform::Stream<std::vector<LidarFrameOverview>> newFramesStream() const { return newFrames_.stream(); }
  virtual std::vector<LidarFrameOverview> getAvailableFrames() const = 0;
  virtual QCoro::Task<LidarFrame> getFrame(LidarFrameOverview overview) = 0;
  virtual QCoro::Task<> processNewFrameData(LidarFrame frame) = 0;
  // Takes in every frame, then announces all their overviews at once.
  QCoro::Task<> onNewFramesLoaded(std::vector<LidarFrame> frames);

 private:
  platform::StreamController<std::vector<LidarFrameOverview>> newFrames_;
};

// The frames a viewer has loaded, kept in memory in insertion order.
class InMemoryLidarFramesRepository : public FramesRepository {
 public:
  explicit InMemoryLidarFramesRepository(const std::vector<LidarFrame>& frames);

  std::vector<LidarFrameOverview> getAvailableFrames() const override;
  // Fails with std::logic_error for an overview the repository does not hold.
  QCoro::Task<LidarFrame> getFrame(LidarFrameOverview overview) override;
  // An equal overview already held keeps its place and gets the new frame. Announces nothing.
  QCoro::Task<> processNewFrameData(LidarFrame frame) override;

 private:
  void put(LidarFrame frame);
  std::vector<std::pair<LidarFrameOverview, LidarFrame>> frames_;
};

}  // namespace annotation_editor
