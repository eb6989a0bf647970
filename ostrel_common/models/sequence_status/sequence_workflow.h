#pragma once
// A dataset's own status workflow and a sequence's deliverables, as the sequence serializer
// builds them from the API records. Both keep their lists sorted from construction on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_common/models/sequence_status/sequence_status.h"

namespace ostrel_common {

class SequenceWorkflow {
 public:
  // Copies and sorts the statuses: by order (absent as 2^30), then by id.
  SequenceWorkflow(std::optional<std::string> workflowRevisionUid, std::string initialStatus, std::string terminalStatus,
                   std::vector<SequenceStatus> statuses);

  // Equal revisions (both absent counts as equal) are the same workflow.
  const std::optional<std::string>& workflowRevisionUid() const { return workflowRevisionUid_; }
  const std::string& initialStatus() const { return initialStatus_; }
  const std::string& terminalStatus() const { return terminalStatus_; }
  const std::vector<SequenceStatus>& statuses() const { return statuses_; }

  // The first listed status with the id, else the built-in (or humanised) status of the id.
  SequenceStatus statusForId(const std::string& id) const;
  // With the same revision: this workflow's statuses plus those of `other` it lacks; with a
  // different revision: this workflow unchanged.
  SequenceWorkflow merge(const SequenceWorkflow& other) const;

  bool operator==(const SequenceWorkflow&) const = default;

 private:
  std::optional<std::string> workflowRevisionUid_;
  std::string initialStatus_;
  std::string terminalStatus_;
  std::vector<SequenceStatus> statuses_;
};

struct SequenceDeliverableStateDefinition {
  std::string id;
  std::string label;
  std::int64_t order = 0;
  bool isTerminal = false;
  std::optional<std::string> outcome;
  bool operator==(const SequenceDeliverableStateDefinition&) const = default;
};

// One deliverable of a sequence. The state definitions are sorted by order at construction.
class SequenceDeliverable {
 public:
  struct Fields {
    std::string id;
    std::string label;
    std::int64_t order = 0;
    std::string annotationScope;
    bool required = false;
    bool isUnlocked = false;
    std::string workflowStateId;
    std::string approvalStateId;
    std::string approvalOutcome;
    std::vector<SequenceDeliverableStateDefinition> workflowStates;
    std::vector<SequenceDeliverableStateDefinition> approvalStates;
    bool operator==(const Fields&) const = default;
  };

  explicit SequenceDeliverable(Fields fields);
  const Fields& fields() const { return f_; }
  const std::string& id() const { return f_.id; }
  std::int64_t order() const { return f_.order; }
  // The definition of the current approval state; an id without a definition stands for itself
  // (as id and label), ordered last and not terminal.
  SequenceDeliverableStateDefinition approvalState() const;

  bool operator==(const SequenceDeliverable&) const = default;

 private:
  Fields f_;
};

class SequenceDeliverableWorkflow {
 public:
  // Copies and sorts the deliverables by ascending order.
  SequenceDeliverableWorkflow(std::string workflowRevisionUid, bool isComplete,
                              std::vector<SequenceDeliverable> deliverables);

  const std::string& workflowRevisionUid() const { return workflowRevisionUid_; }
  bool isComplete() const { return isComplete_; }
  const std::vector<SequenceDeliverable>& deliverables() const { return deliverables_; }

  bool operator==(const SequenceDeliverableWorkflow&) const = default;

 private:
  std::string workflowRevisionUid_;
  bool isComplete_;
  std::vector<SequenceDeliverable> deliverables_;
};

}  // namespace ostrel_common
