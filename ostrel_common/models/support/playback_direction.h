#pragma once

namespace ostrel_common {

// Direction of frame playback; the step is what playback adds to the frame index per frame.
enum class PlaybackDirection { forward = 0, backward = 1 };

constexpr int playbackStep(PlaybackDirection d) { return d == PlaybackDirection::forward ? 1 : -1; }

}  // namespace ostrel_common
