#pragma once
// Columns, rows and sort of the data table, and the rules that turn column widths into a
// table width and one width per column.
#include <QRectF>
#include <QString>
#include <Qt>
#include <algorithm>
#include <functional>
#include <numeric>
#include <type_traits>
#include <optional>
#include <variant>
#include <vector>

class QPainter;
class QWidget;

namespace ostrel_ui_kit {

struct OsTableFixedWidth {
  double width = 0;
  bool operator==(const OsTableFixedWidth&) const = default;
};

// A share of the free width, never narrower than `minWidth`.
struct OsTableFlexWidth {
  int flex = 1;
  double minWidth = 0;
  bool operator==(const OsTableFlexWidth&) const = default;
};

using OsTableColumnWidth = std::variant<OsTableFixedWidth, OsTableFlexWidth>;

// Width of the selection column at the start of a selectable table.
inline constexpr double kOsTableSelectionWidth = 40;
inline constexpr double kOsTableHeaderHeight = 40;
inline constexpr double kOsTableCellInset = 12;

// The narrowest the table can be: the selection column, the fixed widths and the flex minimums.
double osTableMinWidth(const std::vector<OsTableColumnWidth>& widths, bool selectable);

// The table's width for the width its parent offers (infinite when unbounded), and whether it
// then needs to scroll sideways.
struct OsTableExtent {
  double width = 0;
  bool scrolls = false;
  bool operator==(const OsTableExtent&) const = default;
};
OsTableExtent osTableExtentFor(double offered, double minWidth);

// One width per column for a table `tableWidth` wide (the selection column is not listed).
// Flex columns whose share falls below their minimum are settled at the minimum and the rest is
// shared again among the others.
std::vector<double> osTableResolveWidths(const std::vector<OsTableColumnWidth>& widths, bool selectable,
                                         double tableWidth);

struct OsTableSort {
  QString key;
  bool ascending = true;
  bool operator==(const OsTableSort&) const = default;

  OsTableSort toggled() const { return {key, !ascending}; }
  // "name", or "-created_at" when descending.
  QString toString() const { return ascending ? key : QStringLiteral("-") + key; }
};

// What a cell painter knows of the row it paints.
struct OsTableCellContext {
  const QWidget* widget = nullptr;  // the table body, for theme lookups
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool hovered = false;
  bool selected = false;
  bool focused = false;
  bool disabled = false;
};

template <class T>
using OsTableCellPainter = std::function<void(QPainter&, const QRectF&, const T&, const OsTableCellContext&)>;

template <class T>
struct OsTableColumn {
  QString label;  // may be empty (thumbnail and favourite columns)
  OsTableCellPainter<T> cellBuilder;
  OsTableColumnWidth width = OsTableFlexWidth{};
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  std::optional<QString> sortKey;
  std::optional<QString> semanticsLabel;
  bool padded = true;  // 12 px of inset left and right around the cell content
  // A control drawn in the cell (a favourite star): a click on the cell runs this instead of
  // activating the row.
  std::function<void(const T&)> onCellTap;
};

template <class T>
struct OsTableRow {
  QString key;  // unique within one table
  T item;
  std::function<void()> onTap;
  std::optional<QString> semanticsLabel;
  bool disabled = false;
};

// A cell painter showing one line of text from the row item, in the table's cell style, cut
// with an ellipsis and placed by the column's alignment.
void osTablePaintText(QPainter& painter, const QRectF& rect, const QString& text, const OsTableCellContext& ctx);
template <class T>
OsTableCellPainter<T> osTableTextCell(std::function<QString(const T&)> text) {
  return [text = std::move(text)](QPainter& p, const QRectF& r, const T& item, const OsTableCellContext& c) {
    osTablePaintText(p, r, text(item), c);
  };
}

namespace detail {
inline int osTableCompare(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive); }
template <class K>
int osTableCompare(const K& a, const K& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace detail

// Orders a page's rows by the key `key` takes from each item, keeping the order of equal keys.
// Each key is taken once and only row positions move while sorting, so large lists sort fast.
template <class T, class KeyFn>
void osTableSortRows(std::vector<OsTableRow<T>>& rows, KeyFn key, bool ascending) {
  using K = std::decay_t<decltype(key(rows.front().item))>;
  std::vector<K> keys;
  keys.reserve(rows.size());
  for (const auto& r : rows) keys.push_back(key(r.item));
  std::vector<size_t> order(rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int c = detail::osTableCompare(keys[a], keys[b]);
    if (c != 0) return ascending ? c < 0 : c > 0;
    return a < b;
  });
  std::vector<OsTableRow<T>> sorted;
  sorted.reserve(rows.size());
  for (size_t i : order) sorted.push_back(std::move(rows[i]));
  rows = std::move(sorted);
}

}  // namespace ostrel_ui_kit
