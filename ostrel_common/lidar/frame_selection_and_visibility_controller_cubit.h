#pragma once
// Which lidar frame is selected, which frames are shown, hidden or not loaded yet, map mode, and
// the navigation strategy that decides what happens to the other shown frames when the
// selection moves. Selection moves along the timeline (the loaded frames in order); visibility
// is kept per sequence index.
#include <QString>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "platform/state/cubit.h"

namespace ostrel_common {

enum class FrameVisibility { frameNotLoaded, visible, hidden };

// The loaded frames of a sequence, in timeline order.
using LidarTimelineFrames = std::shared_ptr<const std::vector<LidarFrameKey>>;

struct LidarFrameVisibilityControllerState {
  explicit LidarFrameVisibilityControllerState(FrameIndexInSequenceBasedList<FrameVisibility> list);
  FrameIndexInSequenceBasedList<FrameVisibility> visibilityByFrame;
  int visibleFramesCount = 0;
  bool hasHiddenFrames = false;
  std::vector<std::int64_t> hiddenFramesSequenceIndices() const;
  FrameVisibility at(std::int64_t sequenceIndex) const {
    return visibilityByFrame.getAtFrameIndex(sequenceIndex).value_or(FrameVisibility::frameNotLoaded);
  }
  bool operator==(const LidarFrameVisibilityControllerState& o) const;
};

struct SelectedFrameState {
  // Without a known timeline index the position of the frame among the loaded ones.
  static SelectedFrameState make(LidarTimelineFrames sequence, std::optional<LidarFrameKey> frame = std::nullopt,
                                 std::optional<int> currentFrameIndexInTimelineForOptimization = std::nullopt);
  std::optional<LidarFrameKey> frame;
  LidarTimelineFrames lidarSequence;
  std::optional<int> currentFrameIndexInTimeline;
  bool isFirstFrame() const { return currentFrameIndexInTimeline == 0; }
  bool isLastFrame() const;
  bool operator==(const SelectedFrameState& o) const {
    return frame == o.frame && currentFrameIndexInTimeline == o.currentFrameIndexInTimeline;
  }
};

enum class FrameNavigationStrategyType { reset, relative, absolute };

struct ResetOthersFramesNavigationStrategy {
  bool operator==(const ResetOthersFramesNavigationStrategy&) const = default;
};
struct RelativeLockFramesNavigationStrategy {
  std::vector<int> relativeTimelineIndices;
  bool operator==(const RelativeLockFramesNavigationStrategy&) const = default;
};
struct AbsoluteLockFramesNavigationStrategy {
  std::vector<std::int64_t> visibleSequenceIndices;
  bool operator==(const AbsoluteLockFramesNavigationStrategy&) const = default;
};
using FrameNavigationStrategy = std::variant<ResetOthersFramesNavigationStrategy, RelativeLockFramesNavigationStrategy,
                                             AbsoluteLockFramesNavigationStrategy>;
FrameNavigationStrategyType typeOf(const FrameNavigationStrategy& strategy);

struct FrameSelectionAndVisibilityControllerState {
  LidarFrameVisibilityControllerState frameVisibilityState;
  SelectedFrameState selectedFrameState;
  FrameNavigationStrategy strategy;
  bool isMapMode = false;
  bool operator==(const FrameSelectionAndVisibilityControllerState&) const = default;
};

class FrameSelectionAndVisibilityControllerCubit : public platform::Cubit<FrameSelectionAndVisibilityControllerState> {
 public:
  FrameSelectionAndVisibilityControllerCubit(const std::vector<LidarFrameKey>& keysToShow, IndicesInclusiveRange range);

  void goToFrame(const LidarFrameKey& frame, std::optional<int> currentFrameIndexInTimelineForOptimization = std::nullopt);
  void goToFrameAtTimelineIndex(int index);
  void goToFrameWithIndexInSequence(std::int64_t sequenceIndex);
  void goToFrameWithKey(const LidarFrameKey& key) { goToFrameWithIndexInSequence(key.index); }
  void goToFirstFrame();
  void goToLastFrame();
  void goToNextFrame();
  void goToPreviousFrame();
  void clear();

  void hideFrame(const LidarFrameKey& key);
  void showFrame(const LidarFrameKey& key);
  void showAllFrames();
  void toggleMapMode();
  void onLoadedFramesChanged(LidarTimelineFrames sequence, std::optional<LidarFrameKey> keepShown = std::nullopt);
  void setStrategy(FrameNavigationStrategyType type);

 private:
  int timelineIndexForSequenceIndex(std::optional<std::int64_t> sequenceIndex) const;
  // Every loaded entry but the selected one follows the strategy; the selected one is shown.
  FrameIndexInSequenceBasedList<FrameVisibility> applyStrategy(const FrameIndexInSequenceBasedList<FrameVisibility>& list,
                                                               std::int64_t selected, int timelineIndex) const;
  FrameNavigationStrategy createStrategy(FrameNavigationStrategyType type,
                                         const FrameIndexInSequenceBasedList<FrameVisibility>& list,
                                         const SelectedFrameState& selection) const;
  void emitWith(FrameIndexInSequenceBasedList<FrameVisibility> list, bool resyncStrategy, std::optional<bool> mapMode = {});
};

}  // namespace ostrel_common
