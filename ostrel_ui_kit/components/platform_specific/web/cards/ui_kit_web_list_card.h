#pragma once
// One row of a card list laid out like a table: cells of fixed widths, some stretching, a hover
// and focus highlight, keyboard activation, and one sideways scroll shared by every row.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace ostrel_ui_kit {

struct StretchConfig {
  std::vector<int> indexes;
};

// Keeps the rows of one list at one sideways offset.
class UIKitWebListCardScrollGroup : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  double offset() const { return offset_; }
  void setOffset(double offset);

 Q_SIGNALS:
  void offsetChanged(double offset);

 private:
  double offset_ = 0;
};

// The row's width and each cell's width for the width it is offered.
struct UIKitListCardLayout {
  double rowWidth = 0;
  double minWidth = 0;
  bool scrolls = false;
  std::vector<double> cellWidths;
};
UIKitListCardLayout uiKitListCardLayout(double available, const std::vector<double>& columnWidths, int cellCount,
                                        const StretchConfig& stretch);

class UIKitWebListCard : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::vector<QWidget*> cells;  // at most five
    std::vector<double> columnWidths{240, 320, 280, 360, 40};
    std::function<void()> onOpen;
    StretchConfig stretchConfig;
    UIKitWebListCardScrollGroup* scrollGroup = nullptr;  // shared by the rows of one list
  };
  explicit UIKitWebListCard(Config config, QWidget* parent = nullptr);
  bool highlighted() const { return hovered_ || focused_; }
  const UIKitListCardLayout& currentLayout() const { return layout_; }
  QWidget* content() const { return content_; }

 protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void wheelEvent(QWheelEvent*) override;

 private:
  void relayout();
  Config config_;
  QWidget* content_ = nullptr;
  QPointer<UIKitWebListCardScrollGroup> group_;
  UIKitListCardLayout layout_;
  bool hovered_ = false;
  bool focused_ = false;
};

}  // namespace ostrel_ui_kit
