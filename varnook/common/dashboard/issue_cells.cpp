#include "varnook/common/dashboard/issue_cells.h"

#include <QPainter>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "varnook/common/dashboard/dashboard_rules.h"

namespace varnook::common::dashboard {

namespace {

constexpr double kIconSize = 12.8;
constexpr double kIconGap = 8;

void paintMarkedText(QPainter& painter, const QRectF& rect, char32_t glyph, QRgb color, const QString& text,
                     const ostrel_ui_kit::OsTableCellContext& ctx) {
  const QRectF iconRect(rect.left(), rect.center().y() - kIconSize / 2, kIconSize, kIconSize);
  ostrel_ui_kit::paintUIKitIcon(painter, iconRect,
                                ostrel_ui_kit::UIKitIcon::fromCodePoint(glyph, ostrel_ui_kit::UIKitIconFamily::solid),
                                color);
  ostrel_ui_kit::osTablePaintText(painter, rect.adjusted(kIconSize + kIconGap, 0, 0, 0), text, ctx);
}

}  // namespace

void paintIssuePriorityCell(QPainter& painter, const QRectF& rect, const QString& priority,
                            const ostrel_ui_kit::OsTableCellContext& ctx) {
  const auto mark = issuePriorityMark(priority);
  if (!mark) return;
  paintMarkedText(painter, rect, mark->glyph, mark->color, priority, ctx);
}

void paintIssueStatusCell(QPainter& painter, const QRectF& rect, const QString& status,
                          const ostrel_ui_kit::OsTableCellContext& ctx) {
  const auto color = issueStatusColor(status);
  if (!color) return;
  paintMarkedText(painter, rect, 0xF111, *color, status, ctx);
}

}  // namespace varnook::common::dashboard
