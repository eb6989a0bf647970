#pragma once
// Framing of dashboard panels: a panel as a window of the multi-window layout, panels on card
// backgrounds, and a column of panels.
#include <QString>
#include <QWidget>
#include <vector>

namespace ostrel_common {
class WindowWithContentFrame;
}

namespace varnook::common::dashboard {

// A view painted over a theme colour with rounded corners.
class DashboardBackground : public QWidget {
 public:
  enum class Fill { canvas, card };
  DashboardBackground(QWidget* view, Fill fill, double radius, int inset, QWidget* parent = nullptr);
  Fill fill() const { return fill_; }
  double radius() const { return radius_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Fill fill_;
  double radius_;
};

ostrel_common::WindowWithContentFrame* buildWindowContentWidget(const QString& title, const QString& windowId,
                                                                QWidget* content);
DashboardBackground* buildFullWidthWithBackground(QWidget* view);
// Expands in both directions, so it takes what the enclosing row or column leaves.
DashboardBackground* buildExpandedWithBackground(QWidget* view);
// The views centred in a column, 16 apart.
QWidget* buildColumnWindowLayout(const std::vector<QWidget*>& views);

}  // namespace varnook::common::dashboard
