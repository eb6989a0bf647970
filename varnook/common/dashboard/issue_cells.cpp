#include "varnook/common/dashboard/issue_cells.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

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

IssueDescriptionCell::IssueDescriptionCell(std::optional<QString> description, QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!description) {
    setFixedSize(0, 0);
    return;
  }
  using ostrel_ui_kit::UIKitColor;
  const QRgb textColor = UIKitColor::getTextColor(this);
  auto style = ostrel_ui_kit::UIKitTheme::osTableCellText();
  auto* line = new ostrel_ui_kit::OsTextLine(*description, style, textColor, this);
  line->setMinimumWidth(0);
  layout->addWidget(line, 1);
  style.color = textColor;
  tooltip_ = ostrel_ui_kit::UIKitTooltip::attach(line, {.message = *description,
                                                        .background = UIKitColor::getAppCanvasColor(this),
                                                        .borderColor = UIKitColor::getWebBorderColor(this),
                                                        .textStyle = style,
                                                        .maxWidth = 500});
}

}  // namespace varnook::common::dashboard
