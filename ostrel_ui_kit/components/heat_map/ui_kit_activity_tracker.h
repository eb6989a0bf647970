#pragma once
// A year of daily contribution counts as a heat map: one column per week, one row per weekday
// (Sunday on top), month labels above, weekday initials at the left, a tooltip per day and a
// legend below. Compact mode scales from the width; readable mode sizes from the label text
// and scrolls sideways when the year does not fit.
#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <optional>
#include <vector>

class QScrollArea;

namespace ostrel_ui_kit {

class UIKitTooltip;
class UIKitScrollbar;

struct Activity {
  QDateTime date;  // UTC midnight of the day
  qint64 count = 0;  // -1: no entry for the day
};

// Same year, month and day, read from each value as it stands.
inline bool isSameDate(const QDateTime& a, const QDateTime& b) { return a.date() == b.date(); }

class ActivityCalendarYear {
 public:
  explicit ActivityCalendarYear(int year);
  int year() const { return year_; }
  QDate firstDay() const { return first_; }
  int daysInYear() const { return first_.daysInYear(); }
  int leadingDays() const { return leadingDays_; }  // Sunday 0 .. Saturday 6
  int weekCount() const { return weekCount_; }      // 53 or 54
  bool contains(const QDate& date) const { return date.year() == year_; }
  QDate dateAtOffset(int n) const { return first_.addDays(n); }
  // UTC midnight of a moment's year, month and day.
  static QDateTime dateOnly(const QDateTime& moment) { return QDateTime(moment.date(), QTime(0, 0), Qt::UTC); }
  // The day of grid cell `index` (row by row, weekCount cells per row); none outside the year.
  std::optional<QDate> cellDate(int index) const;
  // Week column of a day of the year.
  int weekColumn(const QDate& date) const { return (leadingDays_ + static_cast<int>(first_.daysTo(date))) / 7; }

 private:
  int year_;
  QDate first_;
  int leadingDays_;
  int weekCount_;
};

// Fill of a count's bucket on the brand purple; `card` below 1.
QRgb activityLevelColor(qint64 count, QRgb card);
// Fill of a day: a missing day after today in the current year is the card colour at 0.3.
QRgb activityCellColor(qint64 count, const QDate& day, int year, const QDate& today, QRgb card);
// Border of a day: the text colour on today, else the fill darkened by 1 %.
QRgb activityCellBorder(QRgb fill, bool isToday, QRgb text);
// "7 contributions Today" / "12 contributions on March 1st 2025"; empty below 1.
QString getActivityMessage(const Activity& entry, const QDateTime& now);
// Counts whose bucket colours the legend swatches show.
inline constexpr qint64 kActivityLegendCounts[] = {0, 5, 15, 30, 51};
// Left edges of the month labels in cells, compact mode.
inline constexpr double kActivityMonthOffsets[] = {0.0, 4.33, 8.67, 13.0, 17.33, 21.67,
                                                   26.0, 30.33, 34.67, 39.0, 43.33, 48.0};

struct ActivityReadableMetrics {
  double cell, pitch, weekdayColumn, monthRow, gridWidth, gridHeight;
};
// Sizes of the readable mode from the measured label height H, widest weekday letter Wd and
// widest month name Wm.
ActivityReadableMetrics activityReadableMetrics(int weekCount, double H, double Wd, double Wm);

// Keyboard scrolling of the readable mode: the new offset, or none when the key is not ours.
std::optional<double> activityScrollTarget(int key, Qt::KeyboardModifiers modifiers, double offset, double pitch,
                                           double minimum, double maximum);

class UIKitActivityTracker : public QWidget {
  Q_OBJECT
 public:
  UIKitActivityTracker(std::vector<Activity> activities, int year, bool readableLabels = false,
                       QString semanticLabel = {}, QWidget* parent = nullptr);
  const ActivityCalendarYear& calendar() const { return calendar_; }
  bool isReadable() const { return readable_; }
  // Compact: c = W / (weekCount + 2); readable: from the label text.
  double cellSize() const;
  double gap() const;
  // The count shown for a day (-1 when missing).
  qint64 countFor(const QDate& day) const;
  // Cell rectangle of a day in the grid widget's coordinates.
  QRectF cellRect(const QDate& day) const;
  QWidget* grid() const { return grid_; }
  QScrollArea* scrollArea() const { return scroll_; }
  bool overflows() const;
  UIKitTooltip* tooltip() const { return tooltip_; }
  // Today, replaceable in tests.
  void setNowForTesting(const QDateTime& now) { now_ = now; }
  QDateTime now() const { return now_.isValid() ? now_ : QDateTime::currentDateTime(); }
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return !readable_; }
  int heightForWidth(int w) const override;

 protected:
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject*, QEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent*) override;

 private:
  friend class ActivityGrid;
  void hover(const QPoint& gridPos);
  void measure();
  std::vector<Activity> activities_;
  ActivityCalendarYear calendar_;
  bool readable_;
  ActivityReadableMetrics metrics_{};
  QWidget* grid_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  UIKitScrollbar* scrollbar_ = nullptr;
  QWidget* probe_ = nullptr;
  QPointer<UIKitTooltip> tooltip_;
  std::optional<QDate> hovered_;
  QDateTime now_;
  bool focusHighlight_ = false;
};

}  // namespace ostrel_ui_kit
