#include "ostrel_ui_kit/components/platform_specific/web/table/os_table_column.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

namespace {
double fixedTotal(const std::vector<OsTableColumnWidth>& widths, bool selectable) {
  double total = selectable ? kOsTableSelectionWidth : 0;
  for (const auto& w : widths) {
    if (const auto* f = std::get_if<OsTableFixedWidth>(&w)) total += f->width;
  }
  return total;
}
}  // namespace

double osTableMinWidth(const std::vector<OsTableColumnWidth>& widths, bool selectable) {
  double total = fixedTotal(widths, selectable);
  for (const auto& w : widths) {
    if (const auto* f = std::get_if<OsTableFlexWidth>(&w)) total += f->minWidth;
  }
  return total;
}

OsTableExtent osTableExtentFor(double offered, double minWidth) {
  if (std::isinf(offered)) return {minWidth, false};
  if (offered >= minWidth) return {offered, false};
  return {minWidth, true};
}

std::vector<double> osTableResolveWidths(const std::vector<OsTableColumnWidth>& widths, bool selectable,
                                         double tableWidth) {
  const double fixed = fixedTotal(widths, selectable);
  const double minimum = osTableMinWidth(widths, selectable);
  const double w = tableWidth < minimum ? minimum : tableWidth;

  std::vector<double> out(widths.size(), 0);
  std::vector<bool> settled(widths.size(), false);
  for (size_t i = 0; i < widths.size(); ++i) {
    if (const auto* f = std::get_if<OsTableFixedWidth>(&widths[i])) {
      out[i] = f->width;
      settled[i] = true;
    }
  }
  double settledFlex = 0;
  // Each pass that settles something settles at least one more column, so this ends.
  for (;;) {
    const double free = w - fixed - settledFlex;
    long long totalFlex = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
      if (!settled[i]) totalFlex += std::get<OsTableFlexWidth>(widths[i]).flex;
    }
    std::vector<size_t> toSettle;
    for (size_t i = 0; i < widths.size(); ++i) {
      if (settled[i]) continue;
      const auto& f = std::get<OsTableFlexWidth>(widths[i]);
      const double share = totalFlex == 0 ? f.minWidth : f.flex * free / static_cast<double>(totalFlex);
      out[i] = share;
      if (share < f.minWidth) toSettle.push_back(i);
    }
    if (toSettle.empty()) break;
    for (size_t i : toSettle) {
      out[i] = std::get<OsTableFlexWidth>(widths[i]).minWidth;
      settled[i] = true;
      settledFlex += out[i];
    }
  }
  return out;
}

void osTablePaintText(QPainter& painter, const QRectF& rect, const QString& text, const OsTableCellContext& ctx) {
  const OsTextStyle& style = UIKitTheme::osTableCellText();
  const QFont font = style.toFont();
  painter.setFont(font);
  const QRgb color = style.color ? *style.color : UIKitColor::getForeground1(ctx.widget);
  painter.setPen(QColor::fromRgba(ctx.disabled ? osWithAlpha(color, 0.5) : color));
  const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
  painter.drawText(rect, static_cast<int>(ctx.alignment) | Qt::TextSingleLine, shown);
}

}  // namespace ostrel_ui_kit
