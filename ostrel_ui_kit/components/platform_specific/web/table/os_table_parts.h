#pragma once
// The inner views of the data table: header row and cells, the body list and its model.
#include <QAbstractTableModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

class QVariantAnimation;

namespace ostrel_ui_kit {

class OsTableBase;

// One header cell: the upper-case label and, when the column sorts, the sort glyph. A sortable
// cell is a button (focus, pointer, Enter and Space).
class OsTableHeaderCell : public QWidget {
  Q_OBJECT
 public:
  OsTableHeaderCell(OsTableBase* table, int column, QWidget* parent);
  bool isSortable() const;
  bool isActiveSort() const;
  bool isHovered() const { return hovered_; }
  bool focusHighlight() const { return focused_; }
  int column() const { return column_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  OsTableBase* table_;
  int column_;
  bool hovered_ = false;
  bool focused_ = false;
};

class OsTableHeaderRow : public QWidget {
  Q_OBJECT
 public:
  explicit OsTableHeaderRow(OsTableBase* table, QWidget* parent);
  void placeCells();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  OsTableBase* table_;
};

// One model row per table row; the columns are the table's (plus the selection column).
class OsTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit OsTableModel(OsTableBase* table);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void reset(int oldRows, int newRows);

 private:
  OsTableBase* table_;
};

// Paints a whole row: background, selection mark, every cell and the borders.
class OsTableDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  OsTableDelegate(OsTableBase* table, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  OsTableBase* table_;
};

// The scrolling list of rows. The current index is the focused row; `markFocused` says
// whether its selection mark rather than the row has the focus.
class OsTableBody : public QListView {
  Q_OBJECT
 public:
  OsTableBody(OsTableBase* table, QWidget* parent);
  int hoveredRow() const { return hoveredRow_; }
  // How far the hover tint of `row` has faded in (0 to 1); it glides over 120 ms.
  double hoverAmount(int row) const;
  bool markFocused() const { return markFocused_; }
  void setMarkFocused(bool on);
  bool focusHighlight() const { return keyboardFocus_ && hasFocus(); }
  void setKeyboardFocus(bool on) { keyboardFocus_ = on; }
  void setInsets(int top, int bottom) { setViewportMargins(0, top, 0, bottom); }
  void clearHover();

 protected:
  void keyPressEvent(QKeyEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  bool viewportEvent(QEvent*) override;

 private:
  void updateHover(const QPoint& pos);
  bool overMark(const QPoint& pos) const;
  OsTableBase* table_;
  void setHoveredRow(int row);
  int hoveredRow_ = -1;
  int fadingRow_ = -1;  // the row whose tint is fading out
  double fade_ = 1;     // progress of the current change
  QVariantAnimation* hoverFade_ = nullptr;
  int pressedRow_ = -1;
  bool pressedMark_ = false;
  bool markFocused_ = false;
  bool keyboardFocus_ = false;
};

}  // namespace ostrel_ui_kit
