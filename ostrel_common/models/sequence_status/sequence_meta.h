#pragma once
// The rows in which sequence lists and the kanban board carry a sequence with its status and
// workflows, and the small holders of the status drop-down and the status history.
#include <QUuid>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_api/generated/models_05.h"
#include "ostrel_common/models/sequence_status/sequence_workflow.h"
#include "ostrel_common/utils/async_resource.h"

namespace ostrel_common {

// A preset camera view of a sequence list row.
struct SequenceView {
  std::string key;
  std::string load;
  bool operator==(const SequenceView&) const = default;
};

// A dataset's owner name and slug.
struct DatasetId {
  std::string owner;
  std::string slug;
  bool operator==(const DatasetId&) const = default;
};

struct SequenceMeta {
  QUuid uid;
  // The storage key, a path.
  std::string key;
  SequenceStatus status;
  std::int64_t numberOfFrames = 0;
  std::optional<std::string> featuredImage;
  std::vector<SequenceView> views;
  bool cropDataAvailable = false;
  std::optional<SequenceWorkflow> workflow;
  std::optional<SequenceDeliverableWorkflow> deliverableWorkflow;

  bool operator==(const SequenceMeta&) const = default;
};

struct SequenceMetaExtensions {
  // The part of the key after its last "/" (the whole key without one).
  static std::string extractNameFromKey(const SequenceMeta& meta);
};

// A kanban row across datasets.
struct SequenceMetaWithDatasetInfo {
  SequenceMeta sequenceMeta;
  std::string datasetName;
  DatasetId datasetId;
  std::optional<SequenceWorkflow> workflow;
  std::optional<SequenceDeliverableWorkflow> deliverableWorkflow;

  bool operator==(const SequenceMetaWithDatasetInfo&) const = default;
};

// The statuses a sequence may move to; the revision is present when the dataset has its own
// workflow.
struct AvailableSequenceStatusTransitions {
  std::vector<SequenceStatus> statuses;
  std::optional<std::string> workflowRevisionUid;
};

struct SequenceStatusHistoryState {
  AsyncResource<std::vector<ostrel_api::SequenceStatusHistoryItem>> history;
};

}  // namespace ostrel_common
