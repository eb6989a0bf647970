#pragma once
// How much of a capture's observed time lacked both hands: the tally of hand-presence readings
// into a summary (observed and missing time, gaps, observed spans) and the coloured band of
// present, partial and missing stretches.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace ostrel_common {

struct HandPresenceReading {
  std::int64_t timestampNs = 0;
  int handCount = 0;
  double maxConfidence = 0;
  std::optional<double> minConfidence;  // absent in recordings made before the detector wrote it
  bool detectionActive = true;
  bool leftVisible = false;
  bool rightVisible = false;
};

struct HandCoverageConfig {
  static constexpr double minConfidence = 0.4;
  static constexpr int requiredHands = 2;
  static constexpr std::int64_t maxGapNs = 1'500'000'000;
};

struct HandCoverageSpan {
  std::int64_t startNs = 0, endNs = 0;
  bool operator==(const HandCoverageSpan&) const = default;
  QString toString() const;
};

struct HandCoverageGap {
  std::int64_t startNs = 0, endNs = 0;
  bool operator==(const HandCoverageGap&) const = default;
  QString toString() const;
};

enum class HandCoverageState { present, partial, missing };

struct HandCoverageBandSegment {
  std::int64_t startNs = 0, endNs = 0;
  HandCoverageState state = HandCoverageState::missing;
  bool operator==(const HandCoverageBandSegment&) const = default;
};

enum class HandCoverageUnmeasuredReason { noObservation, minConfidenceAbsent };

struct HandCoverageSummary {
  std::int64_t observedNs = 0;
  std::int64_t missingNs = 0;
  std::vector<HandCoverageGap> gaps;
  std::vector<HandCoverageSpan> observedSpans;
  HandCoverageUnmeasuredReason unmeasuredReason = HandCoverageUnmeasuredReason::noObservation;
  std::optional<double> missingFraction() const {
    if (observedNs < 1) return std::nullopt;
    return static_cast<double>(missingNs) / static_cast<double>(observedNs);
  }
  bool operator==(const HandCoverageSummary&) const = default;
  QString toString() const;
};

class HandCoverageTally {
 public:
  void onSample(const HandPresenceReading& reading);
  HandCoverageSummary summary() const;

 private:
  void closeSpan(std::int64_t at);
  std::int64_t observedNs_ = 0, missingNs_ = 0;
  std::vector<HandCoverageGap> gaps_;
  std::vector<HandCoverageSpan> spans_;
  std::optional<std::int64_t> spanStart_, last_;
  std::optional<std::size_t> openGap_;
  bool minConfidenceAbsent_ = false;
};

// Readings in time order; empty when the recording cannot tell whether two hands were seen.
std::vector<HandCoverageBandSegment> handCoverageBandSegments(const std::vector<HandPresenceReading>& readings);

}  // namespace ostrel_common
