#pragma once
// The data table of the list pages: a header with optional sorting, an optional selection
// column, fixed-height painted rows over a model (only the visible rows are painted), arrow-key
// movement between rows, sideways scrolling when the columns do not fit, and an empty view.
// The table keeps no data of its own: the page hands it columns and rows and takes the user's
// sort requests, selection changes and row activations through callbacks.
#include <QMargins>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/components/platform_specific/web/table/os_table_column.h"

class QScrollArea;
class QScrollBar;

namespace ostrel_ui_kit {

class OsTableHeaderRow;
class OsTableHeaderCell;
class OsTableBody;
class OsTableModel;

// The part of the table that does not depend on the row item type.
class OsTableBase : public QWidget {
  Q_OBJECT
 public:
  struct ColumnDef {
    QString label;
    OsTableColumnWidth width;
    Qt::Alignment alignment;
    std::optional<QString> sortKey;
    std::optional<QString> semanticsLabel;
    bool padded = true;
    bool tappable = false;  // the cell holds a control of its own
  };
  struct RowDef {
    QString key;
    bool tappable = false;
    bool disabled = false;
    std::optional<QString> semanticsLabel;
    bool interactive() const { return tappable && !disabled; }
  };
  struct Shape {
    std::vector<ColumnDef> columns;
    std::vector<RowDef> rows;
    std::optional<OsTableSort> sort;
    std::function<void(const OsTableSort&)> onSort;
    bool selectable = false;
    std::optional<QSet<QString>> selectedKeys;
    std::function<void(const QString& key, bool selected)> onSelectionChanged;
    double rowHeight = 44;
    bool shrinkWrap = false;
    std::optional<QMargins> bodyInsets;
  };

  explicit OsTableBase(QWidget* parent = nullptr);
  ~OsTableBase() override;

  // Shown centred instead of the body while there are no rows (owned by the table).
  void setEmptyView(QWidget* view);
  QWidget* emptyView() const { return emptyView_; }

  const Shape& shape() const { return shape_; }
  double tableWidth() const { return tableWidth_; }
  bool scrollsHorizontally() const { return scrolls_; }
  const std::vector<double>& columnWidths() const { return widths_; }
  double minTableWidth() const;

  // The row whose focus is in the table (the row itself or its selection mark), or -1.
  int focusedRow() const;
  QString focusedKey() const;
  bool selectionMarkFocused() const;
  // Gives the keyboard focus to a row (its mark when `mark` and the row can toggle it).
  void focusRow(int row, bool mark = false);

  OsTableBody* body() const { return body_; }
  OsTableHeaderRow* header() const { return header_; }
  OsTableHeaderCell* headerCell(int column) const;
  // The row's rectangle in the body's viewport.
  QRect rowRect(int row) const;
  // The first row shown at the top of the body.
  int firstVisibleRow() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Row-level actions as the body and header run them.
  void activateRow(int row);
  void toggleSelection(int row);
  // The column under body x, or -1 (the selection column and empty space count as none).
  int columnAt(double x) const;
  bool tapCellControl(int row, int column);
  void requestSort(int column);
  bool isSelected(int row) const;
  bool canToggleSelection() const { return shape_.selectable && static_cast<bool>(shape_.onSelectionChanged); }

  virtual void paintCell(QPainter& painter, int row, int column, const QRectF& rect,
                         const OsTableCellContext& context) const = 0;

 protected:
  void apply(Shape shape);
  virtual void tapRow(int row) = 0;
  virtual void tapCell(int row, int column) = 0;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void changeEvent(QEvent*) override;

 private:
  void relayout();
  void rebuildHeader();
  void updateEmptyState();

  Shape shape_;
  std::vector<double> widths_;
  double tableWidth_ = 0;
  bool scrolls_ = false;
  QScrollArea* scroll_ = nullptr;
  QWidget* inner_ = nullptr;
  OsTableHeaderRow* header_ = nullptr;
  OsTableBody* body_ = nullptr;
  OsTableModel* model_ = nullptr;
  QPointer<QWidget> emptyView_;
  QWidget* emptyBox_ = nullptr;
  QScrollBar* vbar_ = nullptr;  // drawn over the rows so the columns keep the full width
};

// The table over rows of item type T; cells are painted by each column's `cellBuilder`.
template <class T>
class OsTable : public OsTableBase {
 public:
  struct Config {
    std::vector<OsTableColumn<T>> columns;
    std::vector<OsTableRow<T>> rows;
    std::optional<OsTableSort> sort;
    std::function<void(const OsTableSort&)> onSort;  // without it no column sorts
    bool selectable = false;
    std::optional<QSet<QString>> selectedKeys;
    std::function<void(const QString& key, bool selected)> onSelectionChanged;
    double rowHeight = 44;
    bool shrinkWrap = false;
    std::optional<QMargins> bodyInsets;  // only top and bottom are used
  };

  explicit OsTable(Config config, QWidget* parent = nullptr) : OsTableBase(parent) { setConfig(std::move(config)); }

  // Rebuilds the table with new members; rows keep their focus while their key stays.
  void setConfig(Config config) {
    config_ = std::move(config);
    Shape s;
    s.columns.reserve(config_.columns.size());
    for (const auto& c : config_.columns) {
      s.columns.push_back({c.label, c.width, c.alignment, c.sortKey, c.semanticsLabel, c.padded,
                           static_cast<bool>(c.onCellTap)});
    }
    s.rows.reserve(config_.rows.size());
    for (const auto& r : config_.rows) {
      s.rows.push_back({r.key, static_cast<bool>(r.onTap), r.disabled, r.semanticsLabel});
    }
    s.sort = config_.sort;
    s.onSort = config_.onSort;
    s.selectable = config_.selectable;
    s.selectedKeys = config_.selectedKeys;
    s.onSelectionChanged = config_.onSelectionChanged;
    s.rowHeight = config_.rowHeight;
    s.shrinkWrap = config_.shrinkWrap;
    s.bodyInsets = config_.bodyInsets;
    apply(std::move(s));
  }
  const Config& config() const { return config_; }

  void paintCell(QPainter& painter, int row, int column, const QRectF& rect,
                 const OsTableCellContext& context) const override {
    const auto& builder = config_.columns[static_cast<size_t>(column)].cellBuilder;
    if (builder) builder(painter, rect, config_.rows[static_cast<size_t>(row)].item, context);
  }

 protected:
  void tapCell(int row, int column) override {
    auto tap = config_.columns[static_cast<size_t>(column)].onCellTap;
    if (tap) tap(config_.rows[static_cast<size_t>(row)].item);
  }

  void tapRow(int row) override {
    // A copy: the page may rebuild the table from inside its callback.
    auto tap = config_.rows[static_cast<size_t>(row)].onTap;
    if (tap) tap();
  }

 private:
  Config config_;
};

}  // namespace ostrel_ui_kit
