#pragma once
// Small display views of the shared package: the red error text of viewers and panels (with
// technical details for staff only), the result-count bar and dots, and a ring chart.
#include <QLabel>
#include <QRgb>
#include <QWidget>
#include <utility>
#include <vector>

#include "ostrel_common/tasks/result_status.h"

namespace ostrel_common {

class ErrorTextView : public QWidget {
  Q_OBJECT
 public:
  ErrorTextView(QString message, QString debugInfo, int debugInfoMaxLines, QWidget* parent = nullptr);
  // Shown only to staff users: re-read when the view is placed under a user provider.
  QLabel* debugLine() const { return debug_; }

 protected:
  bool event(QEvent* e) override;

 private:
  void refreshDebugLine();
  QLabel* message_ = nullptr;
  QLabel* debug_ = nullptr;
  QString debugInfo_;
  int maxLines_;
};

using ResultCounts = std::vector<std::pair<ResultStatus, int>>;

// Every status in order, then the given counts over them.
ResultCounts orderItemsAndAddMissing(const ResultCounts& counts);
QRgb resultStatusColor(ResultStatus status, const QWidget* context);

class ResultCountBarWithLegend : public QWidget {
  Q_OBJECT
 public:
  explicit ResultCountBarWithLegend(ResultCounts counts, QWidget* parent = nullptr);
  // Segments as (status, x, width) for the current width.
  struct Segment {
    ResultStatus status;
    double x;
    double width;
  };
  std::vector<Segment> segments(double width) const;
  QSize sizeHint() const override { return {200, 4}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  ResultCounts counts_;
};

class ResultCountDots : public QWidget {
  Q_OBJECT
 public:
  explicit ResultCountDots(ResultCounts counts, QWidget* parent = nullptr);
  // The statuses shown, in order.
  std::vector<ResultStatus> shown() const { return shown_; }

 private:
  std::vector<ResultStatus> shown_;
};

struct ResultsPieChartData {
  QRgb color;
  double value;
};

struct RingArc {
  QRgb color;
  double startRadians;  // clockwise from the top is negative-π/2 based, as painted
  double sweepRadians;
  bool fullCircle = false;
};
// The arcs of a ring of the given width: one slot per positive value, separated by gaps.
std::vector<RingArc> ringArcs(const std::vector<ResultsPieChartData>& data, double canvasWidth);

class ResultsPieChart : public QWidget {
  Q_OBJECT
 public:
  ResultsPieChart(std::vector<ResultsPieChartData> data, QSizeF size, QWidget* parent = nullptr);
  QSize sizeHint() const override { return size_.toSize(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<ResultsPieChartData> data_;
  QSizeF size_;
};

}  // namespace ostrel_common
