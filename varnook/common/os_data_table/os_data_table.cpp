#include "varnook/common/os_data_table/os_data_table.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"

namespace varnook::common {

class OsDataTableModel : public QAbstractTableModel {
 public:
  OsDataTableModel(std::vector<OsDataColumn> columns, std::vector<OsDataRow> rows)
      : columns_(std::move(columns)), rows_(std::move(rows)) {}

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : static_cast<int>(rows_.size()); }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;  // read-only
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const auto& column = columns_[static_cast<std::size_t>(index.column())];
    const auto& row = rows_[static_cast<std::size_t>(index.row())];
    auto it = row.find(column.field);
    const QVariant value = it == row.end() ? QVariant() : it->second;
    switch (role) {
      case Qt::DisplayRole:
        return column.formatter ? QVariant(column.formatter(value)) : value;
      case Qt::UserRole:  // what sorting compares
        return value;
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
      case Qt::BackgroundRole:
        return column.backgroundColor ? QVariant(QColor::fromRgba(*column.backgroundColor)) : QVariant();
      default:
        return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return columns_[static_cast<std::size_t>(section)].title;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
  }

  // New presentation of the same columns: sizes, order and sort stay with the view.
  void setPresentation(std::vector<OsDataColumn> columns) {
    columns_ = std::move(columns);
    if (!columns_.empty()) {
      Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
      Q_EMIT dataChanged(index(0, 0), index(std::max(0, rowCount() - 1), columnCount() - 1));
    }
  }
  // All rows out, the new ones in, without resetting the header.
  void replaceRows(std::vector<OsDataRow> rows) {
    if (!rows_.empty()) {
      beginRemoveRows({}, 0, rowCount() - 1);
      rows_.clear();
      endRemoveRows();
    }
    if (!rows.empty()) {
      beginInsertRows({}, 0, static_cast<int>(rows.size()) - 1);
      rows_ = std::move(rows);
      endInsertRows();
    }
  }
  const OsDataRow& rowAt(int r) const { return rows_[static_cast<std::size_t>(r)]; }

 private:
  std::vector<OsDataColumn> columns_;
  std::vector<OsDataRow> rows_;
};

namespace {

// One line between rows in the border colour; no vertical lines.
class RowLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    o.rect.adjust(10, 0, -10, 0);
    QStyledItemDelegate::paint(painter, o, index);
    painter->save();
    painter->setPen(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebBorderColor(o.widget)));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
  }
};

std::vector<OsDataColumn> normalized(const std::vector<OsDataColumn>& columns) {
  std::vector<OsDataColumn> out;
  out.reserve(columns.size());
  for (const auto& c : columns) out.push_back(OsDataTable::normalize(c));
  return out;
}

}  // namespace

QString OsDataTable::schemaKey(const std::vector<OsDataColumn>& columns) {
  QStringList keys;
  for (const auto& c : columns) keys << c.field;
  return keys.join(QLatin1Char(' '));
}

OsDataColumn OsDataTable::normalize(OsDataColumn column) {
  column.title = column.title.toUpper();
  if (column.type == OsDataColumn::Type::select) column.filterEnabled = true;
  return column;
}

OsDataTable::OsDataTable(OsDataColumns columns, OsDataRows rows, std::function<void(const OsDataRow&)> onRowDoubleTap,
                         QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)), rows_(std::move(rows)), onRowDoubleTap_(std::move(onRowDoubleTap)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 0, 12, 0);
  build();
}

OsDataTable::~OsDataTable() = default;

void OsDataTable::build() {
  if (view_) {
    view_->deleteLater();
    view_ = nullptr;
  }
  schema_ = schemaKey(*columns_);
  view_ = new QTableView(this);
  model_ = new OsDataTableModel(normalized(*columns_), *rows_);
  model_->setParent(view_);
  proxy_ = new QSortFilterProxyModel(view_);
  proxy_->setSortRole(Qt::UserRole);
  proxy_->setSourceModel(model_);
  view_->setModel(proxy_);
  view_->setSortingEnabled(true);
  view_->sortByColumn(-1, Qt::AscendingOrder);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setShowGrid(false);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setItemDelegate(new RowLineDelegate(view_));
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  view_->horizontalHeader()->setFixedHeight(kHeaderHeight);
  view_->horizontalHeader()->setSectionsMovable(true);
  view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (int i = 0; i < static_cast<int>(columns_->size()); ++i) {
    const auto& c = (*columns_)[static_cast<std::size_t>(i)];
    view_->setColumnWidth(i, std::max(c.width, c.minWidth));
  }
  const bool dark = ostrel_ui_kit::OstrelTokenTheme::of(this).canvas != 0 &&
                    qGray(ostrel_ui_kit::OstrelTokenTheme::of(this).canvas) < 128;
  QPalette palette = view_->palette();
  const QRgb surface = dark ? ostrel_ui_kit::UIKitColor::getAppCardColor(this) : ostrel_ui_kit::UIKitColor::getAppToolbarColor(this);
  palette.setColor(QPalette::Base, QColor::fromRgba(surface));
  palette.setColor(QPalette::Window, QColor::fromRgba(surface));
  palette.setColor(QPalette::Text, QColor::fromRgba(ostrel_ui_kit::UIKitColor::getTextColor(this)));
  palette.setColor(QPalette::Highlight, QColor::fromRgba(dark ? 0xFF292C33 : 0xFFF7F9FC));
  palette.setColor(QPalette::HighlightedText, QColor::fromRgba(ostrel_ui_kit::UIKitColor::getTextColor(this)));
  view_->setPalette(palette);
  QObject::connect(view_, &QTableView::doubleClicked, view_, [this](const QModelIndex& index) {
    if (!onRowDoubleTap_ || !index.isValid()) return;
    onRowDoubleTap_(model_->rowAt(proxy_->mapToSource(index).row()));
  });
  layout()->addWidget(view_);
}

void OsDataTable::update(OsDataColumns columns, OsDataRows rows) {
  if (schemaKey(*columns) != schema_) {
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    build();
    return;
  }
  if (columns != columns_) {
    columns_ = std::move(columns);
    model_->setPresentation(normalized(*columns_));
    view_->viewport()->update();
  }
  if (rows == rows_) return;
  rows_ = std::move(rows);
  const int sorted = proxy_->sortColumn();
  const Qt::SortOrder order = proxy_->sortOrder();
  model_->replaceRows(*rows_);
  if (sorted >= 0) proxy_->sort(sorted, order == Qt::DescendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
}

}  // namespace varnook::common
