#include "varnook/common/dashboard/dashboard_rules.h"

#include <array>
#include <utility>

namespace varnook::common::dashboard {

double distributionTotal(const std::vector<DistributionInputItem>& items) {
  double total = 0.0;
  for (const auto& item : items) total += item.count;
  return total;
}

QString distributionTotalText(double total) {
  QString text = QString::number(total, 'g', 15);
  if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
  return text;
}

QString distributionOutOfText(double total) { return QStringLiteral("out of ") + distributionTotalText(total); }

QString distributionPercentText(int count, double total) {
  const double share = total > 0.0 ? count / total * 100.0 : 0.0;
  return QStringLiteral("(") + QString::number(share, 'f', 2) + QStringLiteral("%)");
}

QString distributionRowKey(const DistributionInputItem& item, int index) {
  return item.label + QStringLiteral("-") + QString::number(index);
}

namespace {

template <typename E, std::size_t N>
std::optional<E> parseByName(const QString& text, const std::array<std::pair<const char*, E>, N>& names) {
  const QString lower = text.toLower();
  for (const auto& entry : names) {
    if (lower == QLatin1String(entry.first)) return entry.second;
  }
  return std::nullopt;
}

}  // namespace

std::optional<AnnotationIssuePriority> parseIssuePriority(const QString& text) {
  using P = AnnotationIssuePriority;
  static constexpr std::array<std::pair<const char*, P>, 5> kNames{{
      {"lowest", P::lowest}, {"low", P::low}, {"medium", P::medium}, {"high", P::high}, {"highest", P::highest}}};
  return parseByName(text, kNames);
}

std::optional<AnnotationIssueStatus> parseIssueStatus(const QString& text) {
  using S = AnnotationIssueStatus;
  static constexpr std::array<std::pair<const char*, S>, 7> kNames{{{"open", S::open},
                                                                    {"relabeling", S::relabeling},
                                                                    {"in review", S::inReview},
                                                                    {"completed", S::completed},
                                                                    {"can't reproduce", S::cantReproduce},
                                                                    {"awaiting feedback", S::awaitingFeedback},
                                                                    {"no action taken", S::noActionTaken}}};
  return parseByName(text, kNames);
}

std::optional<PriorityMark> issuePriorityMark(const QString& text) {
  if (text.compare(QStringLiteral("critical"), Qt::CaseInsensitive) == 0) return PriorityMark{0xF071, 0xFFD93636};
  const auto priority = parseIssuePriority(text);
  if (!priority) return std::nullopt;
  switch (*priority) {
    case AnnotationIssuePriority::lowest: return PriorityMark{0xF322, 0xFF6FC1E0};
    case AnnotationIssuePriority::low: return PriorityMark{0xF078, 0xFF6FC1E0};
    case AnnotationIssuePriority::medium: return PriorityMark{U'=', 0xFFF7B100};
    case AnnotationIssuePriority::high: return PriorityMark{0xF077, 0xFFD93636};
    case AnnotationIssuePriority::highest: return PriorityMark{0xF325, 0xFFD93636};
  }
  return std::nullopt;
}

std::optional<QRgb> issueStatusColor(const QString& text) {
  const auto status = parseIssueStatus(text);
  if (!status) return std::nullopt;
  switch (*status) {
    case AnnotationIssueStatus::open: return 0xFFCB950D;
    case AnnotationIssueStatus::relabeling: return 0xFF6FC1E0;
    case AnnotationIssueStatus::inReview: return 0xFFB24E2D;
    case AnnotationIssueStatus::completed: return 0xFF227016;
    case AnnotationIssueStatus::cantReproduce: return 0xFFBC2929;
    case AnnotationIssueStatus::awaitingFeedback: return 0xFFD93636;
    case AnnotationIssueStatus::noActionTaken: return 0xFFFFD9D9;
  }
  return std::nullopt;
}

}  // namespace varnook::common::dashboard
