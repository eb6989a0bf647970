#pragma once
// Rules behind the metrics dashboard pieces: the totals and percentages of a distribution table,
// its row keys, and how the issue list cells read an issue's priority and status texts.
#include <QRgb>
#include <QString>
#include <optional>
#include <vector>

namespace varnook::common::dashboard {

// One slice of a distribution.
struct DistributionInputItem {
  QString label;
  int count = 0;
  bool operator==(const DistributionInputItem&) const = default;
};

// The sum of all counts, as a real number.
double distributionTotal(const std::vector<DistributionInputItem>& items);

// The total as a real number that always keeps its decimals: 12 reads "12.0".
QString distributionTotalText(double total);

// "out of " followed by the total.
QString distributionOutOfText(double total);

// "(75.00%)". With a total of 0 every share is 0.00%, never a division by zero.
QString distributionPercentText(int count, double total);

// Label, "-", index: distinct even for equal labels.
QString distributionRowKey(const DistributionInputItem& item, int index);

enum class AnnotationIssuePriority { lowest, low, medium, high, highest };
enum class AnnotationIssueStatus {
  open,
  relabeling,
  inReview,
  completed,
  cantReproduce,
  awaitingFeedback,
  noActionTaken
};

// Case-insensitive; anything else is no priority / no status.
std::optional<AnnotationIssuePriority> parseIssuePriority(const QString& text);
std::optional<AnnotationIssueStatus> parseIssueStatus(const QString& text);

// The icon a priority cell shows before its text.
struct PriorityMark {
  char32_t glyph = 0;
  QRgb color = 0;
  bool operator==(const PriorityMark&) const = default;
};

// "critical" in any case is marked as a warning though it is not a priority; texts that are
// neither show nothing.
std::optional<PriorityMark> issuePriorityMark(const QString& text);

// The dot colour of a status cell; nothing for a text that is not a status.
std::optional<QRgb> issueStatusColor(const QString& text);

}  // namespace varnook::common::dashboard
