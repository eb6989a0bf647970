#include "annotation_editor/src/editor_3d/point_cloud/frames_repository.h"

#include <algorithm>
#include <stdexcept>

namespace annotation_editor {

LidarFrameOverview LidarFrameOverview::of(const LidarFrame& frame) {
  LidarFrameOverview overview;
  overview.key = frame.key;
  if (frame.data) {
    overview.sensorPosition = frame.data->sensor().positionWithCalibrationDelta();
    overview.timestamp = frame.data->timestamp();
  }
  return overview;
}

QCoro::Task<> FramesRepository::onNewFramesLoaded(std::vector<LidarFrame> frames) {
  std::vector<QCoro::Task<>> processing;
  processing.reserve(frames.size());
  for (const auto& frame : frames) processing.push_back(processNewFrameData(frame));
  for (auto& task : processing) co_await std::move(task);
  std::vector<LidarFrameOverview> overviews;
  overviews.reserve(frames.size());
  for (const auto& frame : frames) overviews.push_back(LidarFrameOverview::of(frame));
  newFrames_.add(std::move(overviews));
}

InMemoryLidarFramesRepository::InMemoryLidarFramesRepository(const std::vector<LidarFrame>& frames) {
  for (const auto& frame : frames) put(frame);
}

std::vector<LidarFrameOverview> InMemoryLidarFramesRepository::getAvailableFrames() const {
  std::vector<LidarFrameOverview> overviews;
  overviews.reserve(frames_.size());
  for (const auto& entry : frames_) overviews.push_back(entry.first);
  return overviews;
}

QCoro::Task<LidarFrame> InMemoryLidarFramesRepository::getFrame(LidarFrameOverview overview) {
  const auto it = std::find_if(frames_.begin(), frames_.end(), [&overview](const auto& e) { return e.first == overview; });
  if (it == frames_.end()) throw std::logic_error("InMemoryLidarFramesRepository: no frame for " + overview.key.key);
  LidarFrame frame = it->second;
  co_return frame;
}

QCoro::Task<> InMemoryLidarFramesRepository::processNewFrameData(LidarFrame frame) {
  put(std::move(frame));
  co_return;
}

void InMemoryLidarFramesRepository::put(LidarFrame frame) {
  auto overview = LidarFrameOverview::of(frame);
  const auto it = std::find_if(frames_.begin(), frames_.end(), [&overview](const auto& e) { return e.first == overview; });
  if (it != frames_.end()) {
    it->second = std::move(frame);
  } else {
    frames_.emplace_back(std::move(overview), std::move(frame));
  }
}

}  // namespace annotation_editor
