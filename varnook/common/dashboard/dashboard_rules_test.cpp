#include "varnook/common/dashboard/dashboard_rules.h"

#include <gtest/gtest.h>

namespace varnook::common::dashboard {
namespace {

TEST(DashboardRules, DistributionTotalsAndPercents) {
  const std::vector<DistributionInputItem> items{{"car", 3}, {"bus", 1}};
  const double total = distributionTotal(items);
  EXPECT_EQ(distributionOutOfText(total), "out of 4.0");
  EXPECT_EQ(distributionPercentText(3, total), "(75.00%)");
  EXPECT_EQ(distributionPercentText(1, total), "(25.00%)");
  EXPECT_EQ(distributionPercentText(1, 3.0), "(33.33%)");

  EXPECT_EQ(distributionOutOfText(distributionTotal({})), "out of 0.0");
  EXPECT_EQ(distributionTotalText(12.0), "12.0");
  // All counts zero: shares read 0.00%, not nan or inf.
  EXPECT_EQ(distributionPercentText(0, distributionTotal({{"a", 0}, {"b", 0}})), "(0.00%)");
}

TEST(DashboardRules, EqualLabelsGetDistinctRowKeys) {
  const DistributionInputItem item{"car", 2};
  EXPECT_EQ(distributionRowKey(item, 0), "car-0");
  EXPECT_EQ(distributionRowKey(item, 1), "car-1");
}

TEST(DashboardRules, PriorityTexts) {
  struct Case {
    const char* text;
    std::optional<PriorityMark> mark;
  };
  const Case cases[] = {
      {"High", PriorityMark{0xF077, 0xFFD93636}},    {"HIGH", PriorityMark{0xF077, 0xFFD93636}},
      {"lowest", PriorityMark{0xF322, 0xFF6FC1E0}},  {"Low", PriorityMark{0xF078, 0xFF6FC1E0}},
      {"medium", PriorityMark{U'=', 0xFFF7B100}},    {"highest", PriorityMark{0xF325, 0xFFD93636}},
      {"Critical", PriorityMark{0xF071, 0xFFD93636}}, {"urgent", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(issuePriorityMark(c.text), c.mark) << c.text;
  EXPECT_EQ(parseIssuePriority("HIGH"), AnnotationIssuePriority::high);
  EXPECT_FALSE(parseIssuePriority("critical").has_value());
}

TEST(DashboardRules, StatusTexts) {
  EXPECT_EQ(parseIssueStatus("In Review"), AnnotationIssueStatus::inReview);
  EXPECT_EQ(parseIssueStatus("CAN'T REPRODUCE"), AnnotationIssueStatus::cantReproduce);
  EXPECT_EQ(parseIssueStatus("no action taken"), AnnotationIssueStatus::noActionTaken);
  EXPECT_FALSE(parseIssueStatus("in_review").has_value());
  EXPECT_FALSE(issueStatusColor("in_review").has_value());
  EXPECT_EQ(issueStatusColor("Open"), QRgb(0xFFCB950D));
  EXPECT_EQ(issueStatusColor("Awaiting feedback"), QRgb(0xFFD93636));
}

}  // namespace
}  // namespace varnook::common::dashboard
