#include "ostrel_common/data_collection/hand_coverage.h"

#include <gtest/gtest.h>

namespace ostrel_common {
namespace {

constexpr std::int64_t kS = 1'000'000'000;

HandPresenceReading both(std::int64_t t, double minConfidence = 0.9, double maxConfidence = 0.9) {
  return {t, 2, maxConfidence, minConfidence, true};
}
HandPresenceReading one(std::int64_t t, double confidence = 0.9) { return {t, 1, confidence, std::nullopt, true}; }

HandCoverageSummary tally(const std::vector<HandPresenceReading>& readings) {
  HandCoverageTally t;
  for (const auto& r : readings) t.onSample(r);
  return t.summary();
}

TEST(HandCoverageTest, SummariesAndBands) {
  {
    const std::vector readings{both(0), both(1 * kS), both(2 * kS)};
    const auto s = tally(readings);
    EXPECT_EQ(s.observedNs, 2 * kS);
    EXPECT_EQ(s.missingNs, 0);
    EXPECT_TRUE(s.gaps.empty());
    EXPECT_EQ(s.observedSpans, (std::vector<HandCoverageSpan>{{0, 2 * kS}}));
    EXPECT_EQ(handCoverageBandSegments(readings),
              (std::vector<HandCoverageBandSegment>{{0, 2 * kS, HandCoverageState::present}}));
  }
  {  // a 2 s hole is neither observed nor missing
    const std::vector readings{both(0), both(1 * kS), both(3 * kS)};
    const auto s = tally(readings);
    EXPECT_EQ(s.observedNs, 1 * kS);
    EXPECT_EQ(s.observedSpans, (std::vector<HandCoverageSpan>{{0, 1 * kS}}));
    EXPECT_EQ(handCoverageBandSegments(readings),
              (std::vector<HandCoverageBandSegment>{{0, 1 * kS, HandCoverageState::present}}));
  }
  {  // one hand: missing in the summary, partial in the band
    const std::vector readings{one(0), one(kS / 2), one(1 * kS)};
    const auto s = tally(readings);
    EXPECT_EQ(s.missingNs, 1 * kS);
    EXPECT_EQ(s.gaps, (std::vector<HandCoverageGap>{{0, 1 * kS}}));
    EXPECT_EQ(s.missingFraction(), 1.0);
    EXPECT_EQ(handCoverageBandSegments(readings),
              (std::vector<HandCoverageBandSegment>{{0, 1 * kS, HandCoverageState::partial}}));
  }
  {  // two hands seen without confidence
    const std::vector readings{both(0, 0.3, 0.8), both(1 * kS, 0.3, 0.8)};
    EXPECT_EQ(tally(readings).missingNs, 1 * kS);
    EXPECT_EQ(handCoverageBandSegments(readings)[0].state, HandCoverageState::partial);
  }
}

TEST(HandCoverageTest, UnmeasuredRecordingsAndInactiveReadings) {
  HandPresenceReading legacy{0, 2, 0.9, std::nullopt, true};
  HandPresenceReading later = legacy;
  later.timestampNs = kS;
  const auto s = tally({legacy, later});
  EXPECT_EQ(s.unmeasuredReason, HandCoverageUnmeasuredReason::minConfidenceAbsent);
  EXPECT_EQ(s.toString(), "HandCoverageSummary(not measured: minConfidenceAbsent)");
  EXPECT_TRUE(handCoverageBandSegments({legacy, later}).empty());
  EXPECT_FALSE(HandCoverageSummary{}.missingFraction());

  HandPresenceReading off = both(kS / 2);
  off.detectionActive = false;
  const auto withOff = tally({both(0), off, one(1 * kS)});
  EXPECT_EQ(withOff.observedNs, 1 * kS);
  EXPECT_EQ(withOff.toString(), "HandCoverageSummary(100.0% missing over 1.0s, 1 gaps)");
  EXPECT_EQ(HandCoverageGap({0, 1'500'000'000}).toString(), QString::fromUtf8("HandCoverageGap(0.00s → 1.50s)"));
}

}  // namespace
}  // namespace ostrel_common
