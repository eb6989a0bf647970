#include "ostrel_common/data_collection/hand_coverage.h"

namespace ostrel_common {

namespace {

bool covered(const HandPresenceReading& r) {
  return r.handCount >= HandCoverageConfig::requiredHands && r.minConfidence &&
         *r.minConfidence >= HandCoverageConfig::minConfidence;
}

QString seconds(std::int64_t ns, int decimals) { return QString::number(static_cast<double>(ns) / 1e9, 'f', decimals); }

int creditedHands(const HandPresenceReading& r) {
  if (r.handCount <= 0) return 0;
  const bool confident = r.maxConfidence >= HandCoverageConfig::minConfidence;
  if (r.handCount == 1) return confident ? 1 : 0;
  if (r.minConfidence && *r.minConfidence >= HandCoverageConfig::minConfidence) return r.handCount;
  return confident ? 1 : 0;
}

}  // namespace

QString HandCoverageSpan::toString() const {
  return QStringLiteral("HandCoverageSpan(%1s → %2s)").arg(seconds(startNs, 2), seconds(endNs, 2));
}

QString HandCoverageGap::toString() const {
  return QStringLiteral("HandCoverageGap(%1s → %2s)").arg(seconds(startNs, 2), seconds(endNs, 2));
}

QString HandCoverageSummary::toString() const {
  if (observedNs < 1) {
    return QStringLiteral("HandCoverageSummary(not measured: %1)")
        .arg(unmeasuredReason == HandCoverageUnmeasuredReason::noObservation ? "noObservation" : "minConfidenceAbsent");
  }
  return QStringLiteral("HandCoverageSummary(%1% missing over %2s, %3 gaps)")
      .arg(QString::number(*missingFraction() * 100, 'f', 1), seconds(observedNs, 1))
      .arg(gaps.size());
}

void HandCoverageTally::closeSpan(std::int64_t at) {
  if (spanStart_ && *spanStart_ < at) spans_.push_back({*spanStart_, at});
  spanStart_.reset();
}

void HandCoverageTally::onSample(const HandPresenceReading& r) {
  if (!r.detectionActive) return;
  if (r.handCount >= HandCoverageConfig::requiredHands && !r.minConfidence) minConfidenceAbsent_ = true;
  const std::int64_t t = r.timestampNs;
  const auto previous = last_;
  last_ = t;
  if (!previous || t - *previous < 0 || t - *previous > HandCoverageConfig::maxGapNs) {
    if (previous) closeSpan(*previous);
    spanStart_ = t;
    openGap_.reset();
    return;
  }
  const std::int64_t dt = t - *previous;
  observedNs_ += dt;
  if (covered(r)) {
    openGap_.reset();
    return;
  }
  missingNs_ += dt;
  if (!openGap_) {
    gaps_.push_back({*previous, t});
    openGap_ = gaps_.size() - 1;
  } else {
    gaps_[*openGap_].endNs = t;
  }
}

HandCoverageSummary HandCoverageTally::summary() const {
  HandCoverageSummary s;
  if (minConfidenceAbsent_) {
    s.unmeasuredReason = HandCoverageUnmeasuredReason::minConfidenceAbsent;
    return s;
  }
  s.observedSpans = spans_;
  if (spanStart_ && last_ && *spanStart_ < *last_) s.observedSpans.push_back({*spanStart_, *last_});
  s.observedNs = observedNs_;
  s.missingNs = missingNs_;
  s.gaps = gaps_;
  return s;
}

std::vector<HandCoverageBandSegment> handCoverageBandSegments(const std::vector<HandPresenceReading>& readings) {
  for (const auto& r : readings) {
    if (r.detectionActive && r.handCount >= HandCoverageConfig::requiredHands && !r.minConfidence) return {};
  }
  std::vector<HandCoverageBandSegment> out;
  std::optional<std::int64_t> previous;
  for (const auto& r : readings) {
    if (!r.detectionActive) continue;
    const std::int64_t t = r.timestampNs;
    if (previous && t - *previous >= 0 && t - *previous <= HandCoverageConfig::maxGapNs) {
      const int hands = creditedHands(r);
      const auto state = hands >= 2 ? HandCoverageState::present
                         : hands == 1 ? HandCoverageState::partial
                                      : HandCoverageState::missing;
      if (!out.empty() && out.back().state == state && out.back().endNs == *previous) {
        out.back().endNs = t;
      } else {
        out.push_back({*previous, t, state});
      }
    }
    previous = t;
  }
  return out;
}

}  // namespace ostrel_common
