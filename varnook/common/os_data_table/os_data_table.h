#pragma once
// The read-only data table: rows of typed cells under sortable, resizable, movable columns, in
// the design system's look. Handing it new rows or new column presentations with the same
// columns keeps the user's sort, column widths and column order; another set or order of
// columns starts a fresh grid.
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QTableView;
class QSortFilterProxyModel;

namespace varnook::common {

struct OsDataColumn {
  enum class Type { text, number, date, select };
  QString title;
  QString field;
  Type type = Type::text;
  // Items of a select column; such columns filter by their items.
  std::vector<QString> selectItems;
  bool filterEnabled = false;
  int width = 200;
  int minWidth = 80;
  std::function<QString(const QVariant&)> formatter;
  std::optional<QRgb> backgroundColor;
};
using OsDataRow = std::map<QString, QVariant>;
using OsDataColumns = std::shared_ptr<const std::vector<OsDataColumn>>;
using OsDataRows = std::shared_ptr<const std::vector<OsDataRow>>;

class OsDataTableModel;

class OsDataTable : public QWidget {
 public:
  OsDataTable(OsDataColumns columns, OsDataRows rows, std::function<void(const OsDataRow&)> onRowDoubleTap = {},
              QWidget* parent = nullptr);
  ~OsDataTable() override;

  // The page rebuilt the table with these lists.
  void update(OsDataColumns columns, OsDataRows rows);

  // Field keys in order, joined by one blank.
  static QString schemaKey(const std::vector<OsDataColumn>& columns);
  // Upper-cased title; select columns filter by their items.
  static OsDataColumn normalize(OsDataColumn column);

  QTableView* view() const { return view_; }
  QSortFilterProxyModel* sorter() const { return proxy_; }
  static constexpr int kRowHeight = 35;
  static constexpr int kHeaderHeight = 60;

 private:
  void build();

  OsDataColumns columns_;
  OsDataRows rows_;
  std::function<void(const OsDataRow&)> onRowDoubleTap_;
  QString schema_;
  QTableView* view_ = nullptr;
  OsDataTableModel* model_ = nullptr;
  QSortFilterProxyModel* proxy_ = nullptr;
};

}  // namespace varnook::common
