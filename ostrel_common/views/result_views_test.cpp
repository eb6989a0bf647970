#include "ostrel_common/views/result_views.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ostrel_common/models/common_user/common_user.h"

namespace ostrel_common {
namespace {

class StaffUser final : public CommonUser {
 public:
  explicit StaffUser(bool staff) : staff_(staff) {}
  std::string uid() const override { return "u"; }
  TrainingResults trainingResults() const override { return {}; }
  bool shouldSeeNotEditedAnnotations() const override { return false; }
  std::optional<bool> isStaff() const override { return staff_; }
  bool isCoworker() const override { return false; }

 private:
  bool staff_;
};

TEST(ErrorTextViewTest, DebugDetailsOnlyForStaff) {
  for (const auto& [staff, shown] : {std::pair{true, true}, std::pair{false, false}}) {
    QWidget host;
    CommonUserProvider::install(&host, [staff = staff](const QWidget*) { return std::make_shared<StaffUser>(staff); });
    auto* view = new ErrorTextView("Could not load", "HTTP 500\nline 2\nline 3", 2, &host);
    host.show();
    EXPECT_EQ(view->debugLine()->isVisible(), shown);
    if (shown) EXPECT_EQ(view->debugLine()->text(), "Debug info: HTTP 500\nline 2");
  }
  ErrorTextView signedOut("Could not load", "details", 4);
  signedOut.show();
  EXPECT_FALSE(signedOut.debugLine()->isVisible());
}

TEST(ResultCountsTest, OrderBarAndDots) {
  const auto counts = orderItemsAndAddMissing({{ResultStatus::rejected, 2}, {ResultStatus::accepted, 5}});
  ASSERT_EQ(counts.size(), 5u);
  EXPECT_EQ(counts[0], std::make_pair(ResultStatus::accepted, 5));
  EXPECT_EQ(counts[4], std::make_pair(ResultStatus::rejected, 2));
  ResultCountDots dots(counts);
  EXPECT_EQ(dots.shown(), (std::vector<ResultStatus>{ResultStatus::accepted, ResultStatus::rejected}));

  ResultCountBarWithLegend bar({{ResultStatus::accepted, 1}, {ResultStatus::pending, 0}, {ResultStatus::rejected, 3}});
  const auto segments = bar.segments(405);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_DOUBLE_EQ(segments[0].width, 100);
  EXPECT_DOUBLE_EQ(segments[1].x, 105);
  EXPECT_DOUBLE_EQ(segments[1].width, 300);
}

TEST(ResultsPieChartTest, ArcsAreSeparatedByOneGap) {
  const auto arcs = ringArcs({{0xFF00FF00, 0.25}, {0xFFFF0000, 0.75}, {0xFF0000FF, 0}, {0xFF000000, std::nan("")}}, 64);
  ASSERT_EQ(arcs.size(), 2u);
  const double gap = 20.0 / 64;
  EXPECT_NEAR(arcs[0].startRadians, -M_PI / 2 + gap / 2, 1e-12);
  EXPECT_NEAR(arcs[0].sweepRadians, M_PI / 2 - gap, 1e-12);
  EXPECT_NEAR(arcs[1].startRadians - (arcs[0].startRadians + arcs[0].sweepRadians), gap, 1e-12);
  const auto single = ringArcs({{0xFF00FF00, 3}}, 64);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_TRUE(single[0].fullCircle);
  EXPECT_TRUE(ringArcs({}, 64).empty());
}

}  // namespace
}  // namespace ostrel_common
