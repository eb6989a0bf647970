#pragma once
// The kanban board views: the scaffold of side-by-side columns, the sequence board that fills it
// with cards, the stacked collapsible swimlanes of the owner-wide board and the board's toolbar.
#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>
#include <set>
#include <vector>

#include "ostrel_common/kanban/kanban_card_view.h"
#include "ostrel_common/kanban/kanban_columns.h"

class QScrollArea;
class QVBoxLayout;

namespace ostrel_common {

struct KanbanScaffoldColumn {
  QString title;  // shown in upper case
  QRgb color = 0;
  int itemCount = 0;
  QString emptyText;
  std::function<QWidget*(QWidget* context, int index)> itemBuilder;
  // When set and it gives a view, that view stands in the header in place of the count.
  std::function<QWidget*(QWidget* context)> headerTrailingBuilder;
};

// How the board meets the height it is given: a bounded board caps each column's list at its
// height and lets it scroll; an unbounded one (inside a scrolling swimlane list) shows every card.
enum class KanbanBoardHeight { bounded, unbounded };

class KanbanBoardScaffold : public QWidget {
 public:
  static constexpr int kColumnWidth = 232;
  static constexpr int kColumnGap = 8;

  explicit KanbanBoardScaffold(std::vector<KanbanScaffoldColumn> columns,
                               KanbanBoardHeight height = KanbanBoardHeight::bounded, QWidget* parent = nullptr);
  // The column views, in order (each named "kanban-column").
  std::vector<QWidget*> columnViews() const;
  // The scroll area of a column's cards in a bounded board, else none.
  QScrollArea* columnScrollArea(int column) const;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  QScrollArea* scroll_ = nullptr;
  QWidget* row_ = nullptr;
  KanbanBoardHeight height_;
};

using KanbanItemTap = std::function<void(const KanbanBoardItemInfo&)>;
using KanbanDatasetTap = std::function<void(const DatasetId&)>;

class KanbanBoardView : public QWidget {
 public:
  KanbanBoardView(std::vector<KanbanBoardColumn> columns, KanbanItemTap onItemTap, KanbanDatasetTap onDatasetTap,
                  KanbanDensity density, KanbanBoardHeight height = KanbanBoardHeight::bounded,
                  QWidget* parent = nullptr);
  // The card configuration of `item` in `column`.
  static KanbanCardView::Config buildCard(const KanbanBoardColumn& column, const KanbanBoardItemInfo& item,
                                          const KanbanItemTap& onItemTap, const KanbanDatasetTap& onDatasetTap,
                                          KanbanDensity density);
  KanbanBoardScaffold* scaffold() const { return scaffold_; }

 private:
  KanbanBoardScaffold* scaffold_ = nullptr;
};

class KanbanBoardWithSwimlanesView : public QWidget {
 public:
  KanbanBoardWithSwimlanesView(std::vector<KanbanSwimlaneData> swimlanes, KanbanItemTap onItemTap,
                               KanbanDatasetTap onDatasetTap, KanbanDensity density, QWidget* parent = nullptr);
  // A new list of swimlanes; a swimlane keeps its collapse state while its id stays.
  void setSwimlanes(std::vector<KanbanSwimlaneData> swimlanes);
  const std::set<QString>& collapsedSwimlaneIds() const { return collapsed_; }
  void toggleSwimlane(const QString& id);
  // The swimlane's header and board (none while collapsed).
  QWidget* swimlaneHeader(const QString& id) const;
  KanbanBoardView* swimlaneBoard(const QString& id) const;
  // Swimlanes are made as the list scrolls towards them: how many exist so far.
  std::size_t builtSwimlaneCount() const { return built_; }
  QScrollArea* scrollArea() const { return scroll_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void rebuild();
  // Adds swimlanes until the list reaches a little past the bottom of the visible part.
  void fill();
  std::vector<KanbanSwimlaneData> swimlanes_;
  KanbanItemTap onItemTap_;
  KanbanDatasetTap onDatasetTap_;
  KanbanDensity density_;
  std::set<QString> collapsed_;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* list_ = nullptr;
  std::size_t built_ = 0;
};

// A row of labelled segments of which one is selected; tapping another reports its index.
class KanbanSegmentedControl : public QWidget {
 public:
  KanbanSegmentedControl(QStringList labels, int selected, std::function<void(int)> onChanged,
                         QWidget* parent = nullptr);
  int selectedIndex() const { return selected_; }
  // The segments' views, in order.
  std::vector<QWidget*> segments() const { return segments_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<QWidget*> segments_;
  int selected_;
};

class KanbanToolbar : public QWidget {
 public:
  struct Config {
    KanbanGroupBy groupBy = KanbanGroupBy::none;
    std::function<void(KanbanGroupBy)> onGroupByChanged;
    KanbanDensity density = KanbanDensity::comfortable;
    std::function<void(KanbanDensity)> onDensityChanged;
    int sequenceCount = 0;
    bool showGroupBy = true;
  };
  explicit KanbanToolbar(Config config, QWidget* parent = nullptr);
  // The items of the wrapping row, in order.
  const std::vector<QWidget*>& items() const { return items_; }
  KanbanSegmentedControl* groupByControl() const { return groupBy_; }
  KanbanSegmentedControl* densityControl() const { return density_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  // Places the items in runs within `width`; returns the height used.
  int place(int width, bool apply) const;
  std::vector<QWidget*> items_;
  KanbanSegmentedControl* groupBy_ = nullptr;
  KanbanSegmentedControl* density_ = nullptr;
};

}  // namespace ostrel_common
