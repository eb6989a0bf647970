#include "ostrel_common/timeline/timeline_controller.h"

#include <algorithm>
#include <cmath>

namespace ostrel_common {

namespace {

// Nearest integer, halves away from zero.
TimeNs roundNs(double v) { return static_cast<TimeNs>(std::llround(v)); }

std::chrono::microseconds wallNowUs(const platform::Clock& clock) {
  return std::chrono::milliseconds(clock.nowEpochMs());
}

}  // namespace

TimelineController::TimelineController(platform::TimerService& timers, const platform::Clock& clock)
    : Cubit(TimelineState{}), timers_(timers), clock_(clock) {}

TimelineController::~TimelineController() { stopTimer(); }

void TimelineController::stopTimer() {
  timer_.cancel();
  lastTickAt_.reset();
}

void TimelineController::play() {
  const auto& s = state();
  if (!s.hasRange() || timer_.isActive()) return;
  TimelineState next = s;
  const auto [windowStart, windowEnd] = playbackWindow();
  if (next.currentTime < windowStart || next.currentTime >= windowEnd) {
    notifyDiscontinuity();
    next.currentTime = windowStart;
  }
  lastTickAt_ = wallNowUs(clock_);
  timer_ = timers_.periodic(kTickInterval, [this] { tick(); });
  next.isPlaying = true;
  publish(std::move(next));
}

void TimelineController::pause() {
  wasPlayingBeforeBuffering_ = false;
  stopTimer();
  TimelineState next = state();
  next.isPlaying = false;
  publish(std::move(next));
}

void TimelineController::togglePlayPause() {
  if (state().isPlaying) {
    pause();
  } else {
    play();
  }
}

void TimelineController::stop() {
  wasPlayingBeforeBuffering_ = false;
  stopTimer();
  notifyDiscontinuity();
  TimelineState next = state();
  next.isPlaying = false;
  next.currentTime = next.startTime;
  publish(std::move(next));
}

void TimelineController::tick() {
  if (!state().isPlaying || !lastTickAt_) return;
  const auto now = wallNowUs(clock_);
  const auto elapsed = std::clamp<std::int64_t>((now - *lastTickAt_).count(), 0, 32'000);
  lastTickAt_ = now;
  const TimeNs delta = roundNs(static_cast<double>(elapsed) / 1'000'000.0 * state().speed * 1'000'000'000.0);
  TimeNs t = state().currentTime + delta;
  const auto [windowStart, windowEnd] = playbackWindow();
  if (t >= windowEnd) {
    if (!loopAtWindowEnd()) {
      wasPlayingBeforeBuffering_ = false;
      stopTimer();
      TimelineState next = state();
      next.currentTime = windowEnd;
      next.isPlaying = false;
      publish(std::move(next));
      return;
    }
    const TimeNs length = windowEnd - windowStart;
    t = windowStart + (((t - windowEnd) % length) + length) % length;
    notifyDiscontinuity();
  }
  TimelineState next = state();
  next.currentTime = t;
  publish(std::move(next));
}

void TimelineController::seek(TimeNs time) { seekWithin(time, state().startTime, state().endTime); }

void TimelineController::seekWithin(TimeNs time, TimeNs lower, TimeNs upper) {
  const TimeNs clamped = std::clamp(time, lower, std::max(lower, upper));
  notifyDiscontinuity();
  TimelineState next = state();
  next.currentTime = clamped;
  publish(std::move(next));
}

void TimelineController::setRange(TimeNs start, TimeNs end) {
  wasPlayingBeforeBuffering_ = false;
  stopTimer();
  notifyDiscontinuity();
  TimelineState next;
  next.startTime = start;
  next.endTime = end;
  next.currentTime = start;
  next.bufferedStartTime = start;
  next.bufferedTime = start;
  next.viewport = {start, end};
  publish(std::move(next));
}

void TimelineController::setSpeed(double speed) {
  TimelineState next = state();
  next.speed = speed;
  publish(std::move(next));
}

void TimelineController::toggleLoop() {
  TimelineState next = state();
  next.isLooping = !next.isLooping;
  publish(std::move(next));
}

void TimelineController::startBuffering() {
  if (state().isBuffering && !state().isPlaying) return;
  wasPlayingBeforeBuffering_ = state().isPlaying;
  stopTimer();
  TimelineState next = state();
  next.isPlaying = false;
  next.isBuffering = true;
  publish(std::move(next));
}

void TimelineController::stopBuffering() {
  if (!state().isBuffering) return;
  const bool resume = std::exchange(wasPlayingBeforeBuffering_, false);
  TimelineState next = state();
  next.isBuffering = false;
  publish(std::move(next));
  if (resume) play();
}

void TimelineController::setBufferedRange(TimeNs start, TimeNs end) {
  const auto& s = state();
  const TimeNs lo = s.startTime, hi = std::max(s.startTime, s.endTime);
  const TimeNs a = std::clamp(start, lo, hi), b = std::clamp(end, lo, hi);
  TimelineState next = s;
  next.bufferedStartTime = std::min(a, b);
  next.bufferedTime = b;
  publish(std::move(next));
}

void TimelineController::setLoadedRanges(std::vector<TimeRangeNs> ranges) {
  TimelineState next = state();
  next.loadedRanges = std::move(ranges);
  publish(std::move(next));
}

void TimelineController::zoomBy(double factor, std::optional<TimeNs> aroundTimeNs) {
  const auto& s = state();
  if (!s.hasRange() || !(factor > 0)) return;
  const TimeNs vs = s.viewport.startTime, ve = s.viewport.endTime, span = ve - vs;
  if (span <= 0) {
    setVisibleRange(s.startTime, s.endTime);
    return;
  }
  const TimeNs anchor = std::clamp(aroundTimeNs.value_or(vs + span / 2), s.startTime, s.endTime);
  const TimeNs range = s.endTime - s.startTime;
  const TimeNs newSpan = std::clamp<TimeNs>(roundNs(static_cast<double>(span) * factor), std::min<TimeNs>(1000, range), range);
  const TimeNs offset = roundNs(static_cast<double>(anchor - vs) / static_cast<double>(span) * static_cast<double>(newSpan));
  const TimeNs newStart = std::max(anchor - offset, s.startTime);
  TimelineState next = s;
  next.viewport = newStart + newSpan > s.endTime ? TimelineViewport{s.endTime - newSpan, s.endTime}
                                                 : TimelineViewport{newStart, newStart + newSpan};
  publish(std::move(next));
}

void TimelineController::panBy(TimeNs delta) {
  const auto& s = state();
  const TimeNs span = s.viewport.endTime - s.viewport.startTime;
  if (!s.hasRange() || span <= 0) return;
  TimeNs start = std::max(s.viewport.startTime + delta, s.startTime);
  start = std::min(start, s.endTime - span);
  TimelineState next = s;
  next.viewport = {start, start + span};
  publish(std::move(next));
}

void TimelineController::setVisibleRange(TimeNs start, TimeNs end) {
  const auto& s = state();
  if (!s.hasRange()) return;
  TimeNs a = std::clamp(start, s.startTime, s.endTime), b = std::clamp(end, s.startTime, s.endTime);
  if (a >= b) {
    a = s.startTime;
    b = s.endTime;
  }
  TimelineState next = s;
  next.viewport = {a, b};
  publish(std::move(next));
}

void TimelineController::resetViewport() {
  const auto& s = state();
  if (!s.hasRange()) return;
  TimelineState next = s;
  next.viewport = {s.startTime, s.endTime};
  publish(std::move(next));
}

void TimelineController::close() {
  stopTimer();
  Cubit::close();
}

double TimelineGeometry::xForTime(TimeNs time) const {
  const TimeNs span = visibleEndNs - visibleStartNs;
  if (span < 1) return 0.0;
  return static_cast<double>(time - visibleStartNs) * trackWidth / static_cast<double>(span);
}

TimeNs TimelineGeometry::timeForX(double x) const {
  if (!(trackWidth > 0)) return visibleStartNs;
  return visibleStartNs + roundNs(x / trackWidth * static_cast<double>(visibleEndNs - visibleStartNs));
}

double TimelineGeometry::pixelsPerNs() const {
  const TimeNs span = visibleEndNs - visibleStartNs;
  return span > 0 && trackWidth > 0 ? trackWidth / static_cast<double>(span) : 0.0;
}

std::vector<TimeRangeNs> notLoadedRanges(TimeNs start, TimeNs end, const std::vector<TimeRangeNs>& loaded) {
  if (start >= end) return {};
  if (loaded.empty()) return {{start, end}};
  std::vector<TimeRangeNs> gaps;
  TimeNs cursor = start;
  for (const auto& [ls, le] : loaded) {
    const TimeNs cs = std::clamp(ls, start, end), ce = std::clamp(le, start, end);
    if (cursor < cs) gaps.emplace_back(cursor, cs);
    if (cursor < ce) cursor = ce;
  }
  if (cursor < end) gaps.emplace_back(cursor, end);
  return gaps;
}

QString defaultTimeFormatter(TimeNs time) {
  const QString sign = time < 0 ? QStringLiteral("-") : QString();
  // The magnitude of the most negative value does not fit a signed integer.
  const auto m = time < 0 ? static_cast<std::uint64_t>(-(time + 1)) + 1 : static_cast<std::uint64_t>(time);
  const auto hours = m / 3'600'000'000'000ULL;
  const auto minutes = (m / 60'000'000'000ULL) % 60;
  const auto seconds = (m / 1'000'000'000ULL) % 60;
  const auto millis = (m / 1'000'000ULL) % 1000;
  const QString rest = QStringLiteral("%1:%2.%3")
                           .arg(minutes, 2, 10, QLatin1Char('0'))
                           .arg(seconds, 2, 10, QLatin1Char('0'))
                           .arg(millis, 3, 10, QLatin1Char('0'));
  if (hours == 0) return sign + rest;
  return sign + QStringLiteral("%1:").arg(hours, 2, 10, QLatin1Char('0')) + rest;
}

InterpolablePose InterpolablePose::interpolateTo(const InterpolablePose& other, double t) const {
  InterpolablePose out;
  const Eigen::Vector3f& p0 = position;
  const Eigen::Vector3f& p1 = other.position;
  const float tf = static_cast<float>(t);
  const Eigen::Vector3f line = p0 + (p1 - p0) * tf;
  out.position = line;
  if (direction && other.direction) {
    const double d2 = static_cast<double>((p1 - p0).squaredNorm());
    if (d2 >= 1e-12) {
      const float d = static_cast<float>(std::sqrt(d2));
      const Eigen::Vector3f m0 = *direction * d, m1 = *other.direction * d;
      const double t2 = t * t, t3 = t2 * t;
      const auto h00 = static_cast<float>(2 * t3 - 3 * t2 + 1), h10 = static_cast<float>(t3 - 2 * t2 + t);
      const auto h01 = static_cast<float>(-2 * t3 + 3 * t2), h11 = static_cast<float>(t3 - t2);
      out.position = h00 * p0 + h10 * m0 + h01 * p1 + h11 * m1;
    }
  }
  // Orientation: the shorter arc.
  Eigen::Quaternionf q1 = other.orientation;
  float dot = orientation.dot(q1);
  if (dot < 0) {
    q1.coeffs() = -q1.coeffs();
    dot = -dot;
  }
  if (dot >= 1.0f - 1e-7f) {
    out.orientation = orientation;
  } else {
    const double theta = std::acos(std::clamp(static_cast<double>(dot), -1.0, 1.0));
    const double sinTheta = std::sin(theta);
    if (std::abs(sinTheta) < 1e-9) {
      Eigen::Quaternionf blend;
      blend.coeffs() = orientation.coeffs() * (1 - tf) + q1.coeffs() * tf;
      out.orientation = blend.normalized();
    } else {
      const auto a = static_cast<float>(std::sin((1 - t) * theta) / sinTheta);
      const auto b = static_cast<float>(std::sin(t * theta) / sinTheta);
      out.orientation.coeffs() = orientation.coeffs() * a + q1.coeffs() * b;
    }
  }
  if (t <= 0) {
    out.direction = direction;
  } else if (t >= 1) {
    out.direction = other.direction;
  } else if (direction && other.direction) {
    const Eigen::Vector3f blend = *direction * (1 - tf) + *other.direction * tf;
    if (blend.norm() > 1e-9f) out.direction = blend.normalized();
  }
  return out;
}

}  // namespace ostrel_common
