#include "ostrel_common/models/sequence_status/sequence_workflow.h"

#include <QString>
#include <algorithm>
#include <unordered_map>

namespace ostrel_common {

namespace {

constexpr std::int64_t kAbsentOrder = std::int64_t{1} << 30;

bool statusLess(const SequenceStatus& a, const SequenceStatus& b) {
  const std::int64_t oa = a.order.value_or(kAbsentOrder);
  const std::int64_t ob = b.order.value_or(kAbsentOrder);
  if (oa != ob) return oa < ob;
  // Ids compare by UTF-16 code units, as the server's clients do.
  return QString::fromStdString(a.id).compare(QString::fromStdString(b.id)) < 0;
}

template <class T, class Less>
std::vector<T> sorted(std::vector<T> list, Less less) {
  std::stable_sort(list.begin(), list.end(), less);
  return list;
}

}  // namespace

SequenceWorkflow::SequenceWorkflow(std::optional<std::string> workflowRevisionUid, std::string initialStatus,
                                   std::string terminalStatus, std::vector<SequenceStatus> statuses)
    : workflowRevisionUid_(std::move(workflowRevisionUid)),
      initialStatus_(std::move(initialStatus)),
      terminalStatus_(std::move(terminalStatus)),
      statuses_(sorted(std::move(statuses), statusLess)) {}

SequenceStatus SequenceWorkflow::statusForId(const std::string& id) const {
  for (const SequenceStatus& s : statuses_) {
    if (s.id == id) return s;
  }
  return SequenceStatus::fromId(id);
}

SequenceWorkflow SequenceWorkflow::merge(const SequenceWorkflow& other) const {
  if (workflowRevisionUid_ != other.workflowRevisionUid_) return *this;
  // Keyed by id in first-seen position; a repeated id in this workflow keeps its last version.
  std::vector<SequenceStatus> combined;
  std::unordered_map<std::string, std::size_t> positionById;
  for (const SequenceStatus& s : statuses_) {
    const auto [it, inserted] = positionById.emplace(s.id, combined.size());
    if (inserted) {
      combined.push_back(s);
    } else {
      combined[it->second] = s;
    }
  }
  for (const SequenceStatus& s : other.statuses_) {
    if (positionById.emplace(s.id, combined.size()).second) combined.push_back(s);
  }
  return SequenceWorkflow(workflowRevisionUid_, initialStatus_, terminalStatus_, std::move(combined));
}

SequenceDeliverable::SequenceDeliverable(Fields fields) : f_(std::move(fields)) {
  auto byOrder = [](const SequenceDeliverableStateDefinition& a, const SequenceDeliverableStateDefinition& b) {
    return a.order < b.order;
  };
  f_.workflowStates = sorted(std::move(f_.workflowStates), byOrder);
  f_.approvalStates = sorted(std::move(f_.approvalStates), byOrder);
}

SequenceDeliverableStateDefinition SequenceDeliverable::approvalState() const {
  for (const auto& state : f_.approvalStates) {
    if (state.id == f_.approvalStateId) return state;
  }
  return {f_.approvalStateId, f_.approvalStateId, 1LL << 30, false, std::nullopt};
}

SequenceDeliverableWorkflow::SequenceDeliverableWorkflow(std::string workflowRevisionUid, bool isComplete,
                                                         std::vector<SequenceDeliverable> deliverables)
    : workflowRevisionUid_(std::move(workflowRevisionUid)),
      isComplete_(isComplete),
      deliverables_(sorted(std::move(deliverables),
                           [](const SequenceDeliverable& a, const SequenceDeliverable& b) { return a.order() < b.order(); })) {}

}  // namespace ostrel_common
