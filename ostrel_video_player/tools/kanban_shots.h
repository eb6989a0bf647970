#pragma once
// The kanban pictures of the shared views: a fixed-column board with cards in both densities,
// deliverable swimlanes (one collapsed) under the toolbar.
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include "ostrel_common/kanban/kanban_board_views.h"

namespace kanban_shots {

using namespace ostrel_common;

inline SequenceMetaWithDatasetInfo sequence(int n, const std::string& status, const std::string& dataset,
                                            std::optional<SequenceDeliverableWorkflow> deliverables = {}) {
  SequenceMetaWithDatasetInfo e;
  e.sequenceMeta.uid = QUuid::fromString(QString("%1e4567-e89b-12d3-a456-426614174000").arg(100 + n));
  e.sequenceMeta.key = "drives/2024/run_" + std::to_string(n);
  e.sequenceMeta.status = SequenceStatus::fromId(status);
  e.datasetName = dataset;
  e.datasetId = {"acme", dataset};
  e.deliverableWorkflow = std::move(deliverables);
  return e;
}

inline std::vector<SequenceMetaWithDatasetInfo> fixedBoardSequences() {
  const char* statuses[] = {"backlog", "in_calibration", "labeling_4d", "review_2d", "qc_audit", "rework",
                            "export_in_progress", "rework_requested", "customer_review", "customer_approved",
                            "blocked_paused", "lidar_touch_up", "labeling_2d", "final_review"};
  std::vector<SequenceMetaWithDatasetInfo> out;
  int n = 0;
  for (const char* s : statuses) {
    ++n;
    out.push_back(sequence(n, s, n % 3 ? "city-lanes" : "highway-tli"));
  }
  return out;
}

inline SequenceDeliverableWorkflow deliverables(const std::string& labelingState, const std::string& approval) {
  const std::vector<SequenceDeliverableStateDefinition> states = {
      {"todo", "To do", 1}, {"labeling_2d", "Labeling", 2}, {"review_2d", "Review", 3}, {"done", "Done", 4, true}};
  SequenceDeliverable::Fields lidar{.id = "lidar", .label = "Lidar boxes", .order = 1, .workflowStateId = labelingState,
                                    .approvalStateId = approval, .workflowStates = states,
                                    .approvalStates = {{"approved", "Approved", 1}}};
  SequenceDeliverable::Fields cams = lidar;
  cams.id = "cams";
  cams.label = "Camera polygons";
  cams.order = 2;
  return SequenceDeliverableWorkflow("rev", false, {SequenceDeliverable(lidar), SequenceDeliverable(cams)});
}

// A board of fixed columns in the given density, as the dataset page shows it.
inline QWidget* board(KanbanDensity density) {
  auto* host = new QWidget;
  auto* column = new QVBoxLayout(host);
  column->setContentsMargins(0, 0, 0, 0);
  const auto list = fixedBoardSequences();
  column->addWidget(new KanbanToolbar({.density = density, .sequenceCount = static_cast<int>(list.size()),
                                       .showGroupBy = true}));
  column->addWidget(new KanbanBoardView(KanbanBoardColumn::columnsFromSequenceMetaList(host, list), {}, {}, density), 1);
  host->resize(2200, 560);
  return host;
}

// The owner board with deliverable swimlanes; the second dataset's lane is collapsed.
inline QWidget* swimlanes() {
  std::vector<SequenceMetaWithDatasetInfo> list = {
      sequence(1, "backlog", "city-lanes", deliverables("todo", "approved")),
      sequence(2, "backlog", "city-lanes", deliverables("labeling_2d", "pending_customer")),
      sequence(3, "backlog", "city-lanes", deliverables("review_2d", "approved")),
      sequence(4, "backlog", "highway-tli"),
  };
  auto* host = new QWidget;
  auto* column = new QVBoxLayout(host);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new KanbanToolbar({.sequenceCount = 4, .showGroupBy = false}));
  auto* view = new KanbanBoardWithSwimlanesView(createDeliverableWorkflowSwimlanes(host, list), {}, {},
                                                KanbanDensity::comfortable);
  view->toggleSwimlane("acme/city-lanes:cams");
  column->addWidget(view, 1);
  host->resize(1300, 900);
  return host;
}

}  // namespace kanban_shots
