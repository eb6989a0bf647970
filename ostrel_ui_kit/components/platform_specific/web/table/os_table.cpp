#include "ostrel_ui_kit/components/platform_specific/web/table/os_table.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/components/platform_specific/web/table/os_table_parts.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

namespace {

constexpr double kSortIconSize = 11.2;
constexpr double kSortIconGap = 6;



QColor qc(QRgb c) { return QColor::fromRgba(c); }

// Sideways scrolling only: the keys the rows leave alone go on to the page around the table.
class HorizontalScroll : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Header

OsTableHeaderCell::OsTableHeaderCell(OsTableBase* table, int column, QWidget* parent)
    : QWidget(parent), table_(table), column_(column) {
  setObjectName(QStringLiteral("os-table-header-cell"));
}

bool OsTableHeaderCell::isSortable() const {
  const auto& s = table_->shape();
  if (column_ >= static_cast<int>(s.columns.size())) return false;
  return s.columns[static_cast<size_t>(column_)].sortKey.has_value() && static_cast<bool>(s.onSort);
}

bool OsTableHeaderCell::isActiveSort() const {
  const auto& s = table_->shape();
  return isSortable() && s.sort && s.sort->key == *s.columns[static_cast<size_t>(column_)].sortKey;
}

void OsTableHeaderCell::paintEvent(QPaintEvent*) {
  const auto& s = table_->shape();
  if (column_ >= static_cast<int>(s.columns.size())) return;
  const auto& c = s.columns[static_cast<size_t>(column_)];
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool sortable = isSortable();
  const bool active = isActiveSort();
  const QRgb accent = osBrandAccent(this);
  const QRgb activeText = OsAccentForeground::harmonizeForeground(accent, this);
  const QRgb tertiary = UIKitColor::getForeground3(this);

  const OsTextStyle style = UIKitTheme::overline().withSize(10);
  const QFont font = style.toFont();
  const QFontMetricsF fm(font);
  const double inner = width() - 2 * kOsTableCellInset;
  const double iconSpace = sortable ? kSortIconGap + kSortIconSize : 0;
  const QString label = fm.elidedText(c.label.toUpper(), Qt::ElideRight, std::max(0.0, inner - iconSpace));
  const double labelWidth = label.isEmpty() ? 0 : fm.horizontalAdvance(label);
  const double group = labelWidth + iconSpace;
  double x = kOsTableCellInset;
  if (c.alignment & Qt::AlignRight) {
    x = width() - kOsTableCellInset - group;
  } else if (c.alignment & Qt::AlignHCenter) {
    x = (width() - group) / 2;
  }
  p.setFont(font);
  p.setPen(qc(active ? activeText : tertiary));
  p.drawText(QRectF(x, 0, labelWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
  if (sortable) {
    UIKitIcon icon;
    if (active) {
      icon = UIKitIcon::fromCodePoint(s.sort->ascending ? 0xF0DE : 0xF0DD, UIKitIconFamily::solid);
    } else {
      icon = UIKitIcon::fromCodePoint(0xF0DC, UIKitIconFamily::light);
    }
    const QRgb color = active ? activeText : osWithAlpha(tertiary, hovered_ ? 1.0 : 0.45);
    const QRectF r(x + labelWidth + kSortIconGap, (height() - kSortIconSize) / 2, kSortIconSize, kSortIconSize);
    paintUIKitIcon(p, r, icon, color);
  }
  if (sortable && focused_) p.fillRect(QRectF(0, height() - 2, width(), 2), qc(accent));
}

void OsTableHeaderCell::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void OsTableHeaderCell::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void OsTableHeaderCell::focusInEvent(QFocusEvent* e) {
  focused_ = osIsKeyboardFocusReason(e->reason());
  update();
}

void OsTableHeaderCell::focusOutEvent(QFocusEvent*) {
  focused_ = false;
  update();
}

void OsTableHeaderCell::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) table_->requestSort(column_);
}

void OsTableHeaderCell::keyPressEvent(QKeyEvent* e) {
  if (isSortable() && osIsActivateKey(e)) {
    table_->requestSort(column_);
    return;
  }
  QWidget::keyPressEvent(e);
}

OsTableHeaderRow::OsTableHeaderRow(OsTableBase* table, QWidget* parent) : QWidget(parent), table_(table) {
  setObjectName(QStringLiteral("os-table-header"));
}

void OsTableHeaderRow::placeCells() {
  const auto& widths = table_->columnWidths();
  double x = table_->shape().selectable ? kOsTableSelectionWidth : 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    auto* cell = table_->headerCell(static_cast<int>(i));
    if (!cell) continue;
    const int left = static_cast<int>(std::lround(x));
    const int right = static_cast<int>(std::lround(x + widths[i]));
    cell->setGeometry(left, 0, right - left, height());
    x += widths[i];
  }
}

void OsTableHeaderRow::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(QRectF(0, height() - 1, width(), 1), qc(UIKitColor::getWebBorderColor(this)));
}

// ---------------------------------------------------------------------------------------------
// Model and delegate

OsTableModel::OsTableModel(OsTableBase* table) : QAbstractTableModel(table), table_(table) {}

int OsTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_->shape().rows.size());
}

int OsTableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  const auto& s = table_->shape();
  return static_cast<int>(s.columns.size()) + (s.selectable ? 1 : 0);
}

QVariant OsTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto& row = table_->shape().rows[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::AccessibleTextRole:
      return row.semanticsLabel ? QVariant(*row.semanticsLabel) : QVariant();
    case Qt::CheckStateRole:
      if (table_->shape().selectable) return table_->isSelected(index.row()) ? Qt::Checked : Qt::Unchecked;
      return {};
    default:
      return {};
  }
}

QVariant OsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  const auto& s = table_->shape();
  const int column = section - (s.selectable ? 1 : 0);
  if (column < 0 || column >= static_cast<int>(s.columns.size())) return {};
  const auto& c = s.columns[static_cast<size_t>(column)];
  return role == Qt::AccessibleTextRole && c.semanticsLabel ? *c.semanticsLabel : c.label;
}

void OsTableModel::reset(int, int) {
  beginResetModel();
  endResetModel();
}

OsTableDelegate::OsTableDelegate(OsTableBase* table, QObject* parent) : QStyledItemDelegate(parent), table_(table) {}

QSize OsTableDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return QSize(static_cast<int>(std::ceil(table_->tableWidth())), static_cast<int>(std::lround(table_->shape().rowHeight)));
}

void OsTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto& s = table_->shape();
  const int row = index.row();
  if (row < 0 || row >= static_cast<int>(s.rows.size())) return;
  const auto& look = s.rows[static_cast<size_t>(row)];
  OsTableBody* body = table_->body();
  const QRectF r(option.rect.x(), option.rect.y(), table_->tableWidth(), option.rect.height());
  const bool selected = table_->isSelected(row);
  const double hover = look.interactive() ? body->hoverAmount(row) : 0;
  const bool hovered = body->hoveredRow() == row && look.interactive();
  const bool focused = body->focusHighlight() && body->currentIndex().row() == row;
  const QRgb accent = osBrandAccent(body);

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (selected) {
    painter->fillRect(r, qc(osWithAlpha(accent, 0.08)));
  } else if (hover > 0) {
    painter->fillRect(r, qc(osWithAlpha(UIKitColor::getForeground1(body), 0.05 * hover)));
  }

  double x = r.x();
  if (s.selectable) {
    const QRectF mark(x + (kOsTableSelectionWidth - 20) / 2, r.y() + (r.height() - 20) / 2, 20, 20);
    if (selected) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(qc(accent));
      painter->drawEllipse(mark);
      const double g = 11.2;
      paintUIKitIcon(*painter, QRectF(mark.center().x() - g / 2, mark.center().y() - g / 2, g, g),
                     UIKitIcon::fromCodePoint(0xF00C, UIKitIconFamily::solid), 0xFFFFFFFF);
    } else {
      paintUIKitIcon(*painter, mark, UIKitIcon{QStringLiteral("Circle"), UIKitIconFamily::light, 0xE122},
                     UIKitColor::getForeground3(body));
    }
    if (focused && body->markFocused()) {
      painter->setBrush(Qt::NoBrush);
      painter->setPen(QPen(qc(accent), 2));
      painter->drawEllipse(mark.adjusted(-3, -3, 3, 3));
    }
    x += kOsTableSelectionWidth;
  }

  OsTableCellContext ctx;
  ctx.widget = body;
  ctx.hovered = hovered;
  ctx.selected = selected;
  ctx.focused = focused && !body->markFocused();
  ctx.disabled = look.disabled;
  const auto& widths = table_->columnWidths();
  for (size_t c = 0; c < s.columns.size() && c < widths.size(); ++c) {
    const QRectF cell(x, r.y(), widths[c], r.height());
    const QRectF content = s.columns[c].padded ? cell.adjusted(kOsTableCellInset, 0, -kOsTableCellInset, 0) : cell;
    ctx.alignment = s.columns[c].alignment;
    painter->save();
    painter->setClipRect(cell, Qt::IntersectClip);
    table_->paintCell(*painter, row, static_cast<int>(c), content, ctx);
    painter->restore();
    x += widths[c];
  }

  painter->fillRect(QRectF(r.x(), r.bottom() - 1, r.width(), 1), qc(osWithAlpha(UIKitColor::getWebBorderColor(body), 0.6)));
  if (focused && !body->markFocused()) painter->fillRect(QRectF(r.x(), r.y(), 2, r.height()), qc(accent));
  painter->restore();
}

// ---------------------------------------------------------------------------------------------
// Body

OsTableBody::OsTableBody(OsTableBase* table, QWidget* parent) : QListView(parent), table_(table) {
  setObjectName(QStringLiteral("os-table-body"));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setMouseTracking(true);
  setTabKeyNavigation(false);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::transparent);
  setPalette(pal);
}

void OsTableBody::setMarkFocused(bool on) {
  if (markFocused_ == on) return;
  markFocused_ = on;
  viewport()->update();
}

void OsTableBody::clearHover() {
  hoveredRow_ = -1;
  fadingRow_ = -1;
  pressedRow_ = -1;
}

double OsTableBody::hoverAmount(int row) const {
  if (row == hoveredRow_) return fade_;
  if (row == fadingRow_) return 1 - fade_;
  return 0;
}

void OsTableBody::setHoveredRow(int row) {
  if (row == hoveredRow_) return;
  const int old = hoveredRow_;
  fadingRow_ = old;
  hoveredRow_ = row;
  if (!hoverFade_) {
    hoverFade_ = new QVariantAnimation(this);
    hoverFade_->setDuration(120);
    hoverFade_->setEasingCurve(QEasingCurve::OutCubic);
    hoverFade_->setStartValue(0.0);
    hoverFade_->setEndValue(1.0);
    connect(hoverFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      fade_ = v.toDouble();
      if (hoveredRow_ >= 0) viewport()->update(table_->rowRect(hoveredRow_));
      if (fadingRow_ >= 0) viewport()->update(table_->rowRect(fadingRow_));
    });
  }
  hoverFade_->stop();
  if (OsMotion::reduced()) {
    fade_ = 1;
  } else {
    fade_ = 0;
    hoverFade_->start();
  }
  if (old >= 0) viewport()->update(table_->rowRect(old));
  if (row >= 0) viewport()->update(table_->rowRect(row));
}

bool OsTableBody::overMark(const QPoint& pos) const {
  return table_->shape().selectable && pos.x() < kOsTableSelectionWidth;
}

void OsTableBody::updateHover(const QPoint& pos) {
  const QModelIndex index = indexAt(pos);
  const int row = index.isValid() ? index.row() : -1;
  setHoveredRow(row);
  bool click = false;
  if (row >= 0) {
    const int column = table_->columnAt(pos.x());
    const bool control = column >= 0 && table_->shape().columns[static_cast<size_t>(column)].tappable;
    click = overMark(pos) ? table_->canToggleSelection()
                          : (control || table_->shape().rows[static_cast<size_t>(row)].interactive());
  }
  if (click) {
    viewport()->setCursor(Qt::PointingHandCursor);
  } else {
    viewport()->unsetCursor();
  }
}

void OsTableBody::keyPressEvent(QKeyEvent* e) {
  const int count = model() ? model()->rowCount() : 0;
  const int current = currentIndex().isValid() ? currentIndex().row() : -1;
  switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
      if (e->isAutoRepeat() || current < 0 || e->modifiers() != Qt::NoModifier) {
        e->ignore();
        return;
      }
      const int target = current + (e->key() == Qt::Key_Down ? 1 : -1);
      e->accept();
      if (target < 0 || target >= count) return;
      keyboardFocus_ = true;
      const QModelIndex next = model()->index(target, 0);
      selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
      scrollTo(next, QAbstractItemView::PositionAtCenter);
      viewport()->update();
      return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const bool toMark = e->key() == Qt::Key_Left;
      if (current < 0 || !table_->canToggleSelection() || markFocused_ == toMark) {
        e->ignore();
        return;
      }
      keyboardFocus_ = true;
      setMarkFocused(toMark);
      e->accept();
      return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
      if (current < 0 || e->isAutoRepeat()) {
        e->ignore();
        return;
      }
      if (markFocused_ && table_->canToggleSelection()) {
        e->accept();
        table_->toggleSelection(current);
        return;
      }
      if (table_->shape().rows[static_cast<size_t>(current)].interactive()) {
        e->accept();
        table_->activateRow(current);
        return;
      }
      e->ignore();
      return;
    }
    default:
      QListView::keyPressEvent(e);
  }
}

void OsTableBody::mousePressEvent(QMouseEvent* e) {
  keyboardFocus_ = false;
  const QPoint pos = e->position().toPoint();
  const QModelIndex index = indexAt(pos);
  pressedRow_ = e->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
  pressedMark_ = pressedRow_ >= 0 && overMark(pos) && table_->canToggleSelection();
  QListView::mousePressEvent(e);
  if (pressedRow_ >= 0) setMarkFocused(pressedMark_);
}

void OsTableBody::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void OsTableBody::mouseReleaseEvent(QMouseEvent* e) {
  QListView::mouseReleaseEvent(e);
  const QModelIndex index = indexAt(e->position().toPoint());
  const int row = index.isValid() ? index.row() : -1;
  const int pressed = pressedRow_;
  const bool mark = pressedMark_;
  pressedRow_ = -1;
  if (e->button() != Qt::LeftButton || row < 0 || row != pressed) return;
  if (mark && overMark(e->position().toPoint())) {
    table_->toggleSelection(row);
  } else if (!mark && !table_->tapCellControl(row, table_->columnAt(e->position().x()))) {
    table_->activateRow(row);
  }
}

void OsTableBody::mouseMoveEvent(QMouseEvent* e) {
  updateHover(e->position().toPoint());
  // No drag selection: the base would move the current row while a button is held.
  e->accept();
}

void OsTableBody::leaveEvent(QEvent* e) {
  QListView::leaveEvent(e);
}

bool OsTableBody::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::Leave && hoveredRow_ >= 0) setHoveredRow(-1);
  return QListView::viewportEvent(e);
}

void OsTableBody::focusInEvent(QFocusEvent* e) {
  keyboardFocus_ = osIsKeyboardFocusReason(e->reason());
  QListView::focusInEvent(e);
  if (!currentIndex().isValid() && model() && model()->rowCount() > 0 && keyboardFocus_) {
    selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
  }
  viewport()->update();
}

void OsTableBody::focusOutEvent(QFocusEvent* e) {
  QListView::focusOutEvent(e);
  viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Table

OsTableBase::OsTableBase(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("os-table"));
  scroll_ = new HorizontalScroll(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(false);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setAutoFillBackground(false);
  scroll_->viewport()->setAutoFillBackground(false);
  inner_ = new QWidget;
  inner_->setAutoFillBackground(false);
  header_ = new OsTableHeaderRow(this, inner_);
  body_ = new OsTableBody(this, inner_);
  model_ = new OsTableModel(this);
  body_->setModel(model_);
  body_->setItemDelegate(new OsTableDelegate(this, body_));
  emptyBox_ = new QWidget(inner_);
  emptyBox_->setObjectName(QStringLiteral("os-table-empty"));
  auto* emptyLayout = new QVBoxLayout(emptyBox_);
  emptyLayout->setContentsMargins(0, 0, 0, 0);
  emptyBox_->hide();
  scroll_->setWidget(inner_);

  vbar_ = new QScrollBar(Qt::Vertical, this);
  vbar_->hide();
  QScrollBar* own = body_->verticalScrollBar();
  connect(own, &QScrollBar::rangeChanged, this, [this](int min, int max) {
    vbar_->setRange(min, max);
    vbar_->setPageStep(body_->verticalScrollBar()->pageStep());
    vbar_->setVisible(max > min && !shape_.shrinkWrap);
  });
  connect(own, &QScrollBar::valueChanged, vbar_, &QScrollBar::setValue);
  connect(vbar_, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
}

OsTableBase::~OsTableBase() = default;

double OsTableBase::minTableWidth() const {
  std::vector<OsTableColumnWidth> widths;
  widths.reserve(shape_.columns.size());
  for (const auto& c : shape_.columns) widths.push_back(c.width);
  return osTableMinWidth(widths, shape_.selectable);
}

void OsTableBase::setEmptyView(QWidget* view) {
  if (emptyView_ == view) return;
  delete emptyView_;
  emptyView_ = view;
  if (view) emptyBox_->layout()->addWidget(view);
  if (view) emptyBox_->layout()->setAlignment(view, Qt::AlignCenter);
  updateEmptyState();
  relayout();
  updateGeometry();
}

OsTableHeaderCell* OsTableBase::headerCell(int column) const {
  const auto cells = header_->findChildren<OsTableHeaderCell*>(Qt::FindDirectChildrenOnly);
  for (auto* c : cells) {
    if (c->column() == column) return c;
  }
  return nullptr;
}

int OsTableBase::focusedRow() const {
  if (!body_->hasFocus()) return -1;
  const QModelIndex i = body_->currentIndex();
  return i.isValid() ? i.row() : -1;
}

QString OsTableBase::focusedKey() const {
  const int row = body_->currentIndex().isValid() ? body_->currentIndex().row() : -1;
  return row >= 0 && row < static_cast<int>(shape_.rows.size()) ? shape_.rows[static_cast<size_t>(row)].key : QString();
}

bool OsTableBase::selectionMarkFocused() const { return focusedRow() >= 0 && body_->markFocused(); }

void OsTableBase::focusRow(int row, bool mark) {
  if (row < 0 || row >= static_cast<int>(shape_.rows.size())) return;
  body_->setFocus(Qt::OtherFocusReason);
  body_->setKeyboardFocus(true);
  const QModelIndex index = model_->index(row, 0);
  body_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  body_->setMarkFocused(mark && canToggleSelection());
  body_->scrollTo(index, QAbstractItemView::PositionAtCenter);
  body_->viewport()->update();
}

QRect OsTableBase::rowRect(int row) const {
  if (row < 0 || row >= static_cast<int>(shape_.rows.size())) return {};
  QRect r = body_->visualRect(model_->index(row, 0));
  r.setWidth(static_cast<int>(std::ceil(tableWidth_)));
  return r;
}

int OsTableBase::firstVisibleRow() const {
  const QModelIndex i = body_->indexAt(QPoint(1, 1));
  return i.isValid() ? i.row() : -1;
}

bool OsTableBase::isSelected(int row) const {
  return shape_.selectedKeys && row >= 0 && row < static_cast<int>(shape_.rows.size()) &&
         shape_.selectedKeys->contains(shape_.rows[static_cast<size_t>(row)].key);
}

void OsTableBase::activateRow(int row) {
  if (row < 0 || row >= static_cast<int>(shape_.rows.size())) return;
  if (!shape_.rows[static_cast<size_t>(row)].interactive()) return;
  tapRow(row);
}

void OsTableBase::toggleSelection(int row) {
  if (!canToggleSelection() || row < 0 || row >= static_cast<int>(shape_.rows.size())) return;
  auto callback = shape_.onSelectionChanged;  // the page may rebuild the table inside it
  callback(shape_.rows[static_cast<size_t>(row)].key, !isSelected(row));
}

int OsTableBase::columnAt(double x) const {
  double left = shape_.selectable ? kOsTableSelectionWidth : 0;
  for (size_t i = 0; i < widths_.size(); ++i) {
    if (x >= left && x < left + widths_[i]) return static_cast<int>(i);
    left += widths_[i];
  }
  return -1;
}

bool OsTableBase::tapCellControl(int row, int column) {
  if (row < 0 || row >= static_cast<int>(shape_.rows.size())) return false;
  if (column < 0 || column >= static_cast<int>(shape_.columns.size())) return false;
  if (!shape_.columns[static_cast<size_t>(column)].tappable) return false;
  tapCell(row, column);
  return true;
}

void OsTableBase::requestSort(int column) {
  if (column < 0 || column >= static_cast<int>(shape_.columns.size())) return;
  const auto& c = shape_.columns[static_cast<size_t>(column)];
  if (!c.sortKey || !shape_.onSort) return;
  auto callback = shape_.onSort;
  if (shape_.sort && shape_.sort->key == *c.sortKey) {
    callback(shape_.sort->toggled());
  } else {
    callback(OsTableSort{*c.sortKey, true});
  }
}

void OsTableBase::apply(Shape shape) {
  const QString oldKey = focusedKey();
  const bool mark = body_->markFocused();
  const int oldRows = static_cast<int>(shape_.rows.size());
  shape_ = std::move(shape);
  body_->clearHover();
  model_->reset(oldRows, static_cast<int>(shape_.rows.size()));
  if (!oldKey.isEmpty()) {
    // One scan for the one focused key is cheaper than indexing every key on each rebuild.
    const auto it = std::find_if(shape_.rows.begin(), shape_.rows.end(),
                                 [&](const RowDef& r) { return r.key == oldKey; });
    if (it != shape_.rows.end()) {
      const int row = static_cast<int>(it - shape_.rows.begin());
      body_->selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
      body_->setMarkFocused(mark && canToggleSelection());
    } else {
      body_->setMarkFocused(false);
    }
  }
  const int top = shape_.bodyInsets ? shape_.bodyInsets->top() : 0;
  const int bottom = shape_.bodyInsets ? shape_.bodyInsets->bottom() : 0;
  body_->setInsets(top, bottom);
  setSizePolicy(QSizePolicy::Preferred, shape_.shrinkWrap ? QSizePolicy::Fixed : QSizePolicy::Expanding);
  rebuildHeader();
  updateEmptyState();
  relayout();
  updateGeometry();
  update();
}

void OsTableBase::rebuildHeader() {
  // Cells are kept across rebuilds so a focused header keeps its focus after a sort.
  const int want = static_cast<int>(shape_.columns.size());
  auto cells = header_->findChildren<OsTableHeaderCell*>(Qt::FindDirectChildrenOnly);
  for (auto* c : cells) {
    if (c->column() >= want) delete c;
  }
  for (int i = 0; i < want; ++i) {
    OsTableHeaderCell* cell = headerCell(i);
    if (!cell) {
      cell = new OsTableHeaderCell(this, i, header_);
      cell->show();
    }
    const auto& c = shape_.columns[static_cast<size_t>(i)];
    const bool sortable = cell->isSortable();
    cell->setFocusPolicy(sortable ? Qt::StrongFocus : Qt::NoFocus);
    if (sortable) {
      cell->setCursor(Qt::PointingHandCursor);
    } else {
      cell->unsetCursor();
    }
    cell->setAccessibleName(c.semanticsLabel ? *c.semanticsLabel : c.label);
    cell->update();
  }
}

void OsTableBase::updateEmptyState() {
  const bool empty = shape_.rows.empty() && emptyView_;
  emptyBox_->setVisible(empty);
  body_->setVisible(!empty);
}

QSize OsTableBase::sizeHint() const {
  const int w = static_cast<int>(std::ceil(minTableWidth())) + 2;
  double bodyHeight = 0;
  const int top = shape_.bodyInsets ? shape_.bodyInsets->top() : 0;
  const int bottom = shape_.bodyInsets ? shape_.bodyInsets->bottom() : 0;
  if (shape_.rows.empty() && emptyView_) {
    bodyHeight = shape_.shrinkWrap ? 2 * shape_.rowHeight : std::max<double>(emptyView_->sizeHint().height(), 2 * shape_.rowHeight);
  } else if (shape_.shrinkWrap) {
    bodyHeight = static_cast<double>(shape_.rows.size()) * std::lround(shape_.rowHeight) + top + bottom;
  } else {
    bodyHeight = static_cast<double>(std::min<size_t>(shape_.rows.size(), 10)) * std::lround(shape_.rowHeight) + top + bottom;
  }
  int h = 2 + static_cast<int>(kOsTableHeaderHeight) + static_cast<int>(std::ceil(bodyHeight));
  if (scrolls_) h += scroll_->horizontalScrollBar()->sizeHint().height();
  return QSize(w, h);
}

QSize OsTableBase::minimumSizeHint() const {
  if (shape_.shrinkWrap) return QSize(0, sizeHint().height());
  return QSize(0, 2 + static_cast<int>(kOsTableHeaderHeight));
}

void OsTableBase::relayout() {
  const QRect area = rect().adjusted(1, 1, -1, -1);
  scroll_->setGeometry(area);
  const OsTableExtent extent = osTableExtentFor(area.width(), minTableWidth());
  std::vector<OsTableColumnWidth> rules;
  rules.reserve(shape_.columns.size());
  for (const auto& c : shape_.columns) rules.push_back(c.width);
  widths_ = osTableResolveWidths(rules, shape_.selectable, extent.width);
  tableWidth_ = extent.width;
  const bool scrollChanged = scrolls_ != extent.scrolls;
  scrolls_ = extent.scrolls;
  scroll_->setHorizontalScrollBarPolicy(scrolls_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int barHeight = scrolls_ ? scroll_->horizontalScrollBar()->sizeHint().height() : 0;
  const int innerWidth = static_cast<int>(std::ceil(tableWidth_));
  const int innerHeight = std::max(0, area.height() - barHeight);
  inner_->resize(innerWidth, innerHeight);
  header_->setGeometry(0, 0, innerWidth, static_cast<int>(kOsTableHeaderHeight));
  header_->placeCells();
  const QRect bodyRect(0, static_cast<int>(kOsTableHeaderHeight), innerWidth,
                       std::max(0, innerHeight - static_cast<int>(kOsTableHeaderHeight)));
  body_->setGeometry(bodyRect);
  emptyBox_->setGeometry(shape_.shrinkWrap ? QRect(bodyRect.x(), bodyRect.y(), bodyRect.width(),
                                                   static_cast<int>(std::lround(2 * shape_.rowHeight)))
                                           : bodyRect);
  body_->doItemsLayout();
  body_->viewport()->update();
  const int barWidth = 8;
  vbar_->setGeometry(area.right() - barWidth + 1, area.top() + bodyRect.top(), barWidth, bodyRect.height());
  vbar_->raise();
  if (scrollChanged) updateGeometry();
}

void OsTableBase::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(qc(UIKitColor::getWebBorderColor(this)), 1));
  p.setBrush(qc(UIKitColor::getWebCardColor(this)));
  p.drawRoundedRect(r, 4, 4);
}

void OsTableBase::resizeEvent(QResizeEvent*) { relayout(); }

void OsTableBase::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) {
    header_->update();
    body_->viewport()->update();
  }
}

}  // namespace ostrel_ui_kit
