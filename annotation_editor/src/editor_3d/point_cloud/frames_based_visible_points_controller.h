#pragma once
// The visible points of a lidar sequence viewer: one layer per loaded frame, created as frames
// arrive from the repository and shown or hidden by the frame selection's visibility.
#include <set>

#include "annotation_editor/src/editor_3d/point_cloud/frames_repository.h"
#include "annotation_editor/src/editor_3d/point_cloud/visible_points_controller.h"
#include "ostrel_common/lidar/frame_selection_and_visibility_controller_cubit.h"
#include "platform/async/alive_guard.h"

namespace annotation_editor {

class FramePointsLayer : public PointsLayer<LidarPointRecord> {
 public:
  explicit FramePointsLayer(const LidarFrame& frame);
  const ostrel_common::LidarFrameKey& frameKey() const { return frameKey_; }

 private:
  ostrel_common::LidarFrameKey frameKey_;
};

class FramesBasedVisiblePointsController : public VisiblePointsController<LidarPointRecord> {
 public:
  // Loads every frame the repository holds now and every frame it announces later.
  explicit FramesBasedVisiblePointsController(FramesRepository& repository);

  // The storage keys of frames whose layers start hidden; append before they are created.
  std::vector<std::string>& initialHiddenFrameKeys() { return initiallyHiddenIdentifiers(); }

  // A layer is visible exactly when its frame's visibility is `visible`. Hiding is announced
  // before showing; a change that alters no layer announces nothing.
  void onFramesVisibilityChanged(
      const ostrel_common::FrameIndexInSequenceBasedList<ostrel_common::FrameVisibility>& visibility);

 private:
  void loadDataAndAddLayers(const std::vector<LidarFrameOverview>& overviews);
  QCoro::Task<> loadAndAddLayer(LidarFrameOverview overview);

  FramesRepository& repository_;
  std::set<LidarFrameOverview, LidarFrameOverviewOrder> knownOverviews_;
  platform::Subscription newFramesSub_;
  platform::AliveGuard alive_;
};

}  // namespace annotation_editor
