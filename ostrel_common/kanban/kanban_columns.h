#pragma once
// The sequence kanban board's data: fixed production-stage columns, or the statuses of the
// datasets' own workflow, and the swimlanes of the owner-wide board. Nothing here draws.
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
};

enum class KanbanGroupBy { none, datasetType, owner };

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

}  // namespace ostrel_common
