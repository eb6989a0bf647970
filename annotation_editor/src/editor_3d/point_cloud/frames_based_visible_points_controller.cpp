#include "annotation_editor/src/editor_3d/point_cloud/frames_based_visible_points_controller.h"

#include "platform/async/detached.h"

namespace annotation_editor {

namespace {
PointsLayer<LidarPointRecord>::Data layerData(const LidarFrame& frame) {
  const auto& d = *frame.data;
  return {d.pointArray(), d.pointArrayFloat32(), d.recordedRgb(), d.sensor(), d.cameraImages(), frame.cameraCalibrationData};
}
}  // namespace

FramePointsLayer::FramePointsLayer(const LidarFrame& frame)
    : PointsLayer(frame.key.key, layerData(frame)), frameKey_(frame.key) {}

FramesBasedVisiblePointsController::FramesBasedVisiblePointsController(FramesRepository& repository)
    : repository_(repository) {
  const auto available = repository_.getAvailableFrames();
  knownOverviews_.insert(available.begin(), available.end());
  loadDataAndAddLayers({knownOverviews_.begin(), knownOverviews_.end()});
  newFramesSub_ = repository_.newFramesStream().listen([this](const std::vector<LidarFrameOverview>& overviews) {
    std::vector<LidarFrameOverview> fresh;
    for (const auto& overview : overviews)
      if (knownOverviews_.insert(overview).second) fresh.push_back(overview);
    if (!fresh.empty()) loadDataAndAddLayers(fresh);
  });
}

void FramesBasedVisiblePointsController::loadDataAndAddLayers(const std::vector<LidarFrameOverview>& overviews) {
  // All requests at once; each layer is announced as its frame arrives.
  for (const auto& overview : overviews) platform::runDetached(loadAndAddLayer(overview));
}

QCoro::Task<> FramesBasedVisiblePointsController::loadAndAddLayer(LidarFrameOverview overview) {
  auto alive = alive_.token();
  auto request = repository_.getFrame(std::move(overview));
  auto frame = co_await std::move(request);
  if (!alive || !frame.data) co_return;
  showLayerAndNotify(std::make_shared<FramePointsLayer>(frame));
}

void FramesBasedVisiblePointsController::onFramesVisibilityChanged(
    const ostrel_common::FrameIndexInSequenceBasedList<ostrel_common::FrameVisibility>& visibility) {
  const auto& range = visibility.indicesRangeInSequence();
  PointsLayers<LidarPointRecord> toHide;
  PointsLayers<LidarPointRecord> toShow;
  for (const auto& layer : layers()) {
    const auto* frameLayer = dynamic_cast<const FramePointsLayer*>(layer.get());
    if (!frameLayer) continue;
    const auto index = frameLayer->frameKey().index;
    // A frame outside the list's range has no visibility: it counts as not loaded.
    const bool shouldShow = index >= range.start() && index <= range.end() &&
                            visibility.getAtFrameIndex(index) == ostrel_common::FrameVisibility::visible;
    if (shouldShow == layer->visible()) continue;
    (shouldShow ? toShow : toHide).push_back(layer);
  }
  hideLayersAndNotify(toHide);
  showLayersAndNotify(toShow);
}

}  // namespace annotation_editor
