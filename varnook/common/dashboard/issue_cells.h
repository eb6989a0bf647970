#pragma once
// Cells of the issue lists: an issue's priority and status, each after its coloured mark. A text
// that is not a priority (nor "critical") or not a status paints nothing.
#include <QString>
#include <QWidget>
#include <optional>

#include "ostrel_ui_kit/components/platform_specific/web/table/os_table_column.h"

namespace ostrel_ui_kit {
class UIKitTooltip;
}

class QPainter;
class QRectF;

namespace varnook::common::dashboard {

void paintIssuePriorityCell(QPainter& painter, const QRectF& rect, const QString& priority,
                            const ostrel_ui_kit::OsTableCellContext& ctx);
void paintIssueStatusCell(QPainter& painter, const QRectF& rect, const QString& status,
                          const ostrel_ui_kit::OsTableCellContext& ctx);

// An issue's description on one line, cut with an ellipsis, with the whole text in a tooltip
// (at most 500 wide, on the canvas colour with a border); nothing without a description.
class IssueDescriptionCell : public QWidget {
 public:
  explicit IssueDescriptionCell(std::optional<QString> description, QWidget* parent = nullptr);
  ostrel_ui_kit::UIKitTooltip* tooltip() const { return tooltip_; }

 private:
  ostrel_ui_kit::UIKitTooltip* tooltip_ = nullptr;
};

}  // namespace varnook::common::dashboard
