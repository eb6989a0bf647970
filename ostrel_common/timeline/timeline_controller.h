#pragma once
// The shared nanosecond timeline: its state (range, playhead, clock flags, buffering, loaded
// ranges, viewport), the controller that runs the 16 ms playback clock, the time/pixel mapping
// and the helpers around it.
#include <Eigen/Geometry>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/timer_service.h"
#include "platform/state/cubit.h"

namespace ostrel_common {

using TimeNs = std::int64_t;
using TimeRangeNs = std::pair<TimeNs, TimeNs>;

struct TimelineViewport {
  TimeNs startTime = 0;
  TimeNs endTime = 0;
  bool operator==(const TimelineViewport&) const = default;
};

struct TimelineState {
  TimeNs startTime = 0;
  TimeNs endTime = 0;
  TimeNs currentTime = 0;
  bool isPlaying = false;
  double speed = 1.0;
  bool isLooping = false;
  bool isBuffering = false;
  TimeNs bufferedStartTime = 0;
  TimeNs bufferedTime = 0;
  TimelineViewport viewport;
  std::vector<TimeRangeNs> loadedRanges;

  bool hasRange() const { return endTime - startTime > 0; }
  bool operator==(const TimelineState&) const = default;
};

class TimelineController : public platform::Cubit<TimelineState> {
 public:
  static constexpr std::chrono::milliseconds kTickInterval{16};

  TimelineController(platform::TimerService& timers, const platform::Clock& clock);
  ~TimelineController() override;

  virtual void play();
  virtual void pause();
  void togglePlayPause();
  virtual void stop();
  virtual void tick();
  virtual void seek(TimeNs time);
  void seekWithin(TimeNs time, TimeNs lower, TimeNs upper);
  virtual void scrub(TimeNs time) { seek(time); }
  virtual void setRange(TimeNs start, TimeNs end);
  void setSpeed(double speed);
  void toggleLoop();
  void startBuffering();
  void stopBuffering();
  void setBufferedRange(TimeNs start, TimeNs end);
  void setLoadedRanges(std::vector<TimeRangeNs> ranges);
  void zoomBy(double factor, std::optional<TimeNs> aroundTimeNs = std::nullopt);
  void panBy(TimeNs delta);
  void setVisibleRange(TimeNs start, TimeNs end);
  void resetViewport();
  virtual TimeRangeNs playbackWindow() const { return {state().startTime, state().endTime}; }
  virtual bool loopAtWindowEnd() const { return state().isLooping; }
  virtual void onDiscontinuity() {}
  void close() override;

  bool clockRunning() const { return timer_.isActive(); }

 protected:
  void publish(TimelineState next) { emit(std::move(next)); }

 private:
  void stopTimer();
  void notifyDiscontinuity() {
    if (!isClosed()) onDiscontinuity();
  }

  platform::TimerService& timers_;
  const platform::Clock& clock_;
  platform::TimerHandle timer_;
  std::optional<std::chrono::microseconds> lastTickAt_;
  bool wasPlayingBeforeBuffering_ = false;
};

// Time and pixels of one timeline track.
struct TimelineGeometry {
  TimeNs rangeStartNs = 0;
  TimeNs rangeEndNs = 0;
  TimeNs visibleStartNs = 0;
  TimeNs visibleEndNs = 0;
  double gutterWidth = 0;
  double trackWidth = 0;

  double xForTime(TimeNs time) const;
  TimeNs timeForX(double x) const;
  double pixelsPerNs() const;
  bool operator==(const TimelineGeometry&) const = default;
};

// The gaps of [start, end) that the loaded spans (ascending by start) leave.
std::vector<TimeRangeNs> notLoadedRanges(TimeNs start, TimeNs end, const std::vector<TimeRangeNs>& loaded);
// "mm:ss.mmm", or "hh:mm:ss.mmm" from one hour on.
QString defaultTimeFormatter(TimeNs time);

struct InterpolablePose {
  Eigen::Vector3f position = Eigen::Vector3f::Zero();
  Eigen::Quaternionf orientation = Eigen::Quaternionf::Identity();
  std::optional<Eigen::Vector3f> direction;

  InterpolablePose interpolateTo(const InterpolablePose& other, double t) const;
};

}  // namespace ostrel_common
