#pragma once
// The sequence kanban board's data: fixed production-stage columns, the statuses of the
// datasets' own workflow, or the states of one deliverable, and the swimlanes of the owner-wide
// board. Nothing here draws.
#include <QRgb>
#include <QString>
#include <optional>
#include <vector>

#include "ostrel_common/models/sequence_status/sequence_meta.h"

class QWidget;

namespace ostrel_common {

enum class SequenceKanbanColumn { backlog, inCalibration, labeling, inReview, rework, delivered, approved, blocked };
QString title(SequenceKanbanColumn column);
// The status ids each fixed column gathers.
const std::vector<std::pair<SequenceKanbanColumn, std::vector<std::string>>>& sequenceStatusPerKanbanColumn();

struct KanbanBoardItemInfo {
  SequenceMeta sequenceMeta;
  DatasetId datasetId;
  std::string datasetName;
  // Set only on the boards of a deliverable's swimlane.
  std::optional<SequenceDeliverable> deliverable;
};

struct KanbanBoardColumn {
  std::optional<SequenceKanbanColumn> kanbanColumn;
  std::optional<SequenceStatus> status;
  QRgb color = 0;
  QString title;
  std::vector<KanbanBoardItemInfo> items;

  // `context` only chooses the colours of the current brightness.
  static std::vector<KanbanBoardColumn> columnsFromSequenceMetaList(const QWidget* context,
                                                                   const std::vector<SequenceMetaWithDatasetInfo>& list);
  static std::vector<KanbanBoardColumn> columnsFromItems(const QWidget* context, const std::vector<KanbanBoardItemInfo>& items);
  static std::vector<KanbanBoardColumn> workflowColumnsFromSequenceMetaList(const QWidget* context,
                                                                           const std::vector<SequenceMetaWithDatasetInfo>& list);
  // One column per workflow state of the deliverable `deliverableId`; entries without that
  // deliverable are left out.
  static std::vector<KanbanBoardColumn> deliverableColumnsFromSequenceMetaList(
      const QWidget* context, const std::vector<SequenceMetaWithDatasetInfo>& list, const std::string& deliverableId);
};

enum class KanbanGroupBy { none, datasetType, owner };
enum class KanbanDensity { comfortable, compact };

struct KanbanSwimlane {
  QString id;
  QString title;
};

struct KanbanSwimlaneData {
  KanbanSwimlane swimlane;
  std::vector<KanbanBoardColumn> columns;
  std::size_t totalItemCount() const;
};

QString extractDatasetType(const QString& datasetName);
std::vector<KanbanSwimlaneData> createSwimlanesFromSequences(const QWidget* context,
                                                             const std::vector<SequenceMetaWithDatasetInfo>& list,
                                                             KanbanGroupBy groupBy);
std::vector<KanbanSwimlaneData> createDatasetWorkflowSwimlanes(const QWidget* context,
                                                               const std::vector<SequenceMetaWithDatasetInfo>& list);
// Per dataset (in order of first appearance) one swimlane per deliverable, or the dataset's
// workflow board when its sequences have no deliverables.
std::vector<KanbanSwimlaneData> createDeliverableWorkflowSwimlanes(const QWidget* context,
                                                                   const std::vector<SequenceMetaWithDatasetInfo>& list);

}  // namespace ostrel_common
