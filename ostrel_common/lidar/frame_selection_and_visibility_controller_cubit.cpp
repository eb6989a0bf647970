#include "ostrel_common/lidar/frame_selection_and_visibility_controller_cubit.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

namespace {

using VisibilityList = FrameIndexInSequenceBasedList<FrameVisibility>;

int positionOf(const LidarTimelineFrames& frames, std::optional<std::int64_t> sequenceIndex) {
  if (!frames || !sequenceIndex) return -1;
  for (std::size_t i = 0; i < frames->size(); ++i) {
    if ((*frames)[i].index == *sequenceIndex) return static_cast<int>(i);
  }
  return -1;
}

void setEach(VisibilityList& list, const std::function<std::optional<FrameVisibility>(std::int64_t, FrameVisibility)>& f) {
  const auto& range = list.indicesRangeInSequence();
  for (std::int64_t s = range.start(); s <= range.end(); ++s) {
    const auto current = list.getAtFrameIndex(s).value_or(FrameVisibility::frameNotLoaded);
    if (auto next = f(s, current)) list.setAtFrameIndex(s, *next);
  }
}

}  // namespace

LidarFrameVisibilityControllerState::LidarFrameVisibilityControllerState(VisibilityList list)
    : visibilityByFrame(std::move(list)) {
  visibilityByFrame.forEach([this](std::int64_t, const std::optional<FrameVisibility>& v) {
    if (v == FrameVisibility::visible) ++visibleFramesCount;
    if (v == FrameVisibility::hidden) hasHiddenFrames = true;
  });
}

std::vector<std::int64_t> LidarFrameVisibilityControllerState::hiddenFramesSequenceIndices() const {
  std::vector<std::int64_t> out;
  visibilityByFrame.forEach([&](std::int64_t s, const std::optional<FrameVisibility>& v) {
    if (v == FrameVisibility::hidden) out.push_back(s);
  });
  return out;
}

bool LidarFrameVisibilityControllerState::operator==(const LidarFrameVisibilityControllerState& o) const {
  return visibleFramesCount == o.visibleFramesCount && hasHiddenFrames == o.hasHiddenFrames &&
         visibilityByFrame.count() == o.visibilityByFrame.count() && visibilityByFrame.equals(o.visibilityByFrame);
}

SelectedFrameState SelectedFrameState::make(LidarTimelineFrames sequence, std::optional<LidarFrameKey> frame,
                                            std::optional<int> known) {
  SelectedFrameState s;
  s.frame = std::move(frame);
  s.lidarSequence = std::move(sequence);
  if (!s.frame) return s;
  if (known) {
    s.currentFrameIndexInTimeline = known;
    return s;
  }
  const int position = positionOf(s.lidarSequence, s.frame->index);
  if (position < 0) {
    ostrel_telemetry::debugPrintException(std::runtime_error("Selected frame was not yet loaded"));
  } else {
    s.currentFrameIndexInTimeline = position;
  }
  return s;
}

bool SelectedFrameState::isLastFrame() const {
  const int count = lidarSequence ? static_cast<int>(lidarSequence->size()) : 0;
  return currentFrameIndexInTimeline == count - 1;
}

FrameNavigationStrategyType typeOf(const FrameNavigationStrategy& strategy) {
  return static_cast<FrameNavigationStrategyType>(strategy.index());
}

FrameSelectionAndVisibilityControllerCubit::FrameSelectionAndVisibilityControllerCubit(
    const std::vector<LidarFrameKey>& keysToShow, IndicesInclusiveRange range)
    : Cubit([&] {
        VisibilityList list(range, FrameVisibility::frameNotLoaded);
        for (const auto& key : keysToShow) {
          if (key.index >= range.start() && key.index <= range.end()) list.setAtFrameIndex(key.index, FrameVisibility::visible);
        }
        return FrameSelectionAndVisibilityControllerState{LidarFrameVisibilityControllerState(std::move(list)),
                                                           SelectedFrameState{}, ResetOthersFramesNavigationStrategy{},
                                                           false};
      }()) {}

int FrameSelectionAndVisibilityControllerCubit::timelineIndexForSequenceIndex(std::optional<std::int64_t> s) const {
  return positionOf(state().selectedFrameState.lidarSequence, s);
}

VisibilityList FrameSelectionAndVisibilityControllerCubit::applyStrategy(const VisibilityList& source,
                                                                         std::int64_t selected, int t) const {
  VisibilityList list = source;
  const auto& frames = state().selectedFrameState.lidarSequence;
  std::unordered_map<std::int64_t, int> positions;
  if (frames) {
    for (std::size_t i = 0; i < frames->size(); ++i) positions.emplace((*frames)[i].index, static_cast<int>(i));
  }
  std::optional<std::unordered_set<int>> shifted;
  const auto& strategy = state().strategy;
  setEach(list, [&](std::int64_t s, FrameVisibility v) -> std::optional<FrameVisibility> {
    if (s == selected) return FrameVisibility::visible;
    if (v == FrameVisibility::frameNotLoaded) return std::nullopt;
    if (const auto* relative = std::get_if<RelativeLockFramesNavigationStrategy>(&strategy)) {
      if (!shifted) {
        shifted.emplace();
        for (int offset : relative->relativeTimelineIndices) shifted->insert(offset + t);
      }
      const auto it = positions.find(s);
      return it != positions.end() && shifted->count(it->second) ? FrameVisibility::visible : FrameVisibility::hidden;
    }
    if (const auto* absolute = std::get_if<AbsoluteLockFramesNavigationStrategy>(&strategy)) {
      const auto& keep = absolute->visibleSequenceIndices;
      return std::find(keep.begin(), keep.end(), s) != keep.end() ? FrameVisibility::visible : FrameVisibility::hidden;
    }
    return FrameVisibility::hidden;
  });
  return list;
}

FrameNavigationStrategy FrameSelectionAndVisibilityControllerCubit::createStrategy(
    FrameNavigationStrategyType type, const VisibilityList& list, const SelectedFrameState& selection) const {
  const auto& selected = selection.frame;
  const auto& frames = selection.lidarSequence;
  switch (type) {
    case FrameNavigationStrategyType::reset:
      return ResetOthersFramesNavigationStrategy{};
    case FrameNavigationStrategyType::relative: {
      RelativeLockFramesNavigationStrategy relative;
      const int c = positionOf(frames, selected ? std::optional(selected->index) : std::nullopt);
      if (c < 0) return relative;
      list.forEach([&](std::int64_t s, const std::optional<FrameVisibility>& v) {
        if (v != FrameVisibility::visible) return;
        const int t = positionOf(frames, s);
        if (t >= 0) relative.relativeTimelineIndices.push_back(t - c);
      });
      return relative;
    }
    case FrameNavigationStrategyType::absolute: {
      AbsoluteLockFramesNavigationStrategy absolute;
      list.forEach([&](std::int64_t s, const std::optional<FrameVisibility>& v) {
        if (v == FrameVisibility::visible && !(selected && selected->index == s)) absolute.visibleSequenceIndices.push_back(s);
      });
      return absolute;
    }
  }
  throw std::invalid_argument("Strategy option is not supported: " + std::to_string(static_cast<int>(type)));
}

void FrameSelectionAndVisibilityControllerCubit::emitWith(VisibilityList list, bool resyncStrategy,
                                                           std::optional<bool> mapMode) {
  auto next = state();
  if (resyncStrategy) next.strategy = createStrategy(typeOf(state().strategy), list, state().selectedFrameState);
  next.frameVisibilityState = LidarFrameVisibilityControllerState(std::move(list));
  if (mapMode) next.isMapMode = *mapMode;
  emit(std::move(next));
}

void FrameSelectionAndVisibilityControllerCubit::goToFrame(const LidarFrameKey& frame, std::optional<int> known) {
  const auto& current = state().selectedFrameState.frame;
  if (current && current->index == frame.index) return;
  const int t = known ? *known : timelineIndexForSequenceIndex(frame.index);
  auto next = state();
  next.selectedFrameState = SelectedFrameState::make(state().selectedFrameState.lidarSequence, frame, t);
  if (!state().isMapMode) {
    next.frameVisibilityState =
        LidarFrameVisibilityControllerState(applyStrategy(state().frameVisibilityState.visibilityByFrame, frame.index, t));
  }
  emit(std::move(next));
}

void FrameSelectionAndVisibilityControllerCubit::goToFrameAtTimelineIndex(int index) {
  const auto& frames = state().selectedFrameState.lidarSequence;
  if (!frames || index < 0 || index >= static_cast<int>(frames->size())) return;
  if (state().selectedFrameState.currentFrameIndexInTimeline == index) return;
  goToFrame((*frames)[static_cast<std::size_t>(index)], index);
}

void FrameSelectionAndVisibilityControllerCubit::goToFrameWithIndexInSequence(std::int64_t sequenceIndex) {
  const int t = timelineIndexForSequenceIndex(sequenceIndex);
  if (t >= 0) goToFrameAtTimelineIndex(t);
}

void FrameSelectionAndVisibilityControllerCubit::goToFirstFrame() {
  if (state().selectedFrameState.lidarSequence) goToFrameAtTimelineIndex(0);
}

void FrameSelectionAndVisibilityControllerCubit::goToLastFrame() {
  if (const auto& frames = state().selectedFrameState.lidarSequence) goToFrameAtTimelineIndex(static_cast<int>(frames->size()) - 1);
}

void FrameSelectionAndVisibilityControllerCubit::goToNextFrame() {
  if (const auto t = state().selectedFrameState.currentFrameIndexInTimeline) goToFrameAtTimelineIndex(*t + 1);
}

void FrameSelectionAndVisibilityControllerCubit::goToPreviousFrame() {
  if (const auto t = state().selectedFrameState.currentFrameIndexInTimeline) goToFrameAtTimelineIndex(*t - 1);
}

void FrameSelectionAndVisibilityControllerCubit::clear() {
  auto next = state();
  next.selectedFrameState = SelectedFrameState::make(state().selectedFrameState.lidarSequence);
  emit(std::move(next));
}

void FrameSelectionAndVisibilityControllerCubit::hideFrame(const LidarFrameKey& key) {
  auto list = state().frameVisibilityState.visibilityByFrame;
  list.setAtFrameIndex(key.index, FrameVisibility::hidden);
  emitWith(std::move(list), true, false);
}

void FrameSelectionAndVisibilityControllerCubit::showFrame(const LidarFrameKey& key) {
  auto list = state().frameVisibilityState.visibilityByFrame;
  list.setAtFrameIndex(key.index, FrameVisibility::visible);
  emitWith(std::move(list), true);
}

void FrameSelectionAndVisibilityControllerCubit::showAllFrames() {
  auto list = state().frameVisibilityState.visibilityByFrame;
  setEach(list, [](std::int64_t, FrameVisibility v) -> std::optional<FrameVisibility> {
    return v == FrameVisibility::hidden ? std::optional(FrameVisibility::visible) : std::nullopt;
  });
  emitWith(std::move(list), true);
}

void FrameSelectionAndVisibilityControllerCubit::toggleMapMode() {
  auto list = state().frameVisibilityState.visibilityByFrame;
  if (!state().isMapMode) {
    setEach(list, [](std::int64_t, FrameVisibility v) -> std::optional<FrameVisibility> {
      return v == FrameVisibility::hidden ? std::optional(FrameVisibility::visible) : std::nullopt;
    });
    emitWith(std::move(list), false, true);
    return;
  }
  const auto& selected = state().selectedFrameState.frame;
  if (selected) {
    const int c = timelineIndexForSequenceIndex(selected->index);
    list = applyStrategy(list, selected->index, c);
  }
  emitWith(std::move(list), true, false);
}

void FrameSelectionAndVisibilityControllerCubit::onLoadedFramesChanged(LidarTimelineFrames sequence,
                                                                       std::optional<LidarFrameKey> keepShown) {
  auto list = state().frameVisibilityState.visibilityByFrame;
  const auto& range = list.indicesRangeInSequence();
  if (sequence) {
    for (const auto& key : *sequence) {
      if (key.index < range.start() || key.index > range.end()) continue;
      if (list.getAtFrameIndex(key.index).value_or(FrameVisibility::frameNotLoaded) != FrameVisibility::frameNotLoaded) continue;
      const bool show = state().isMapMode || !keepShown || key == *keepShown;
      list.setAtFrameIndex(key.index, show ? FrameVisibility::visible : FrameVisibility::hidden);
    }
  }
  auto next = state();
  next.selectedFrameState = SelectedFrameState::make(sequence, state().selectedFrameState.frame);
  next.strategy = createStrategy(typeOf(state().strategy), list, next.selectedFrameState);
  next.frameVisibilityState = LidarFrameVisibilityControllerState(std::move(list));
  emit(std::move(next));
}

void FrameSelectionAndVisibilityControllerCubit::setStrategy(FrameNavigationStrategyType type) {
  auto next = state();
  next.strategy = createStrategy(type, state().frameVisibilityState.visibilityByFrame, state().selectedFrameState);
  emit(std::move(next));
}

}  // namespace ostrel_common
