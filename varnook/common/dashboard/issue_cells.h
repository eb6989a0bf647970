#pragma once
// Cells of the issue lists: an issue's priority and status, each after its coloured mark. A text
// that is not a priority (nor "critical") or not a status paints nothing.
#include <QString>

#include "ostrel_ui_kit/components/platform_specific/web/table/os_table_column.h"

class QPainter;
class QRectF;

namespace varnook::common::dashboard {

void paintIssuePriorityCell(QPainter& painter, const QRectF& rect, const QString& priority,
                            const ostrel_ui_kit::OsTableCellContext& ctx);
void paintIssueStatusCell(QPainter& painter, const QRectF& rect, const QString& status,
                          const ostrel_ui_kit::OsTableCellContext& ctx);

}  // namespace varnook::common::dashboard
