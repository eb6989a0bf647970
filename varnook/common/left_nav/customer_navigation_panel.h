#pragma once
// The customers' navigation panel: the left navigation's entries as a vertical list in which
// groups open in place and the current destination shows in the brand colours.
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "varnook/common/left_nav/left_nav_menu_entry.h"

class QScrollArea;

namespace ostrel_ui_kit {
class UIKitWebBaseToolbarButton;
}

namespace varnook {

// Height of every row: 40 in expanded windows (840 and wider), 48 otherwise, taller when the
// scaled 13-pixel body line plus 16 needs more.
double customerNavigationRowHeight(double windowWidth, double textScale);

// A leaf row.
class CustomerNavigationDestination : public QWidget {
 public:
  CustomerNavigationDestination(LeftNavEntry entry, double rowHeight, QWidget* parent = nullptr);
  const LeftNavEntry& entry() const { return entry_; }
  ostrel_ui_kit::UIKitWebBaseToolbarButton* button() const { return button_; }
  bool isPressable() const;
  QRgb foregroundColor() const;

 private:
  LeftNavEntry entry_;
  ostrel_ui_kit::UIKitWebBaseToolbarButton* button_ = nullptr;
};

// A group row with its children below it while expanded.
class CustomerNavigationSection : public QWidget {
 public:
  CustomerNavigationSection(LeftNavEntry entry, QString adminLabel, std::vector<QWidget*> children, double rowHeight,
                            QWidget* parent = nullptr);
  const LeftNavEntry& entry() const { return entry_; }
  ostrel_ui_kit::UIKitWebBaseToolbarButton* button() const { return button_; }
  bool isPressable() const;

 private:
  LeftNavEntry entry_;
  ostrel_ui_kit::UIKitWebBaseToolbarButton* button_ = nullptr;
};

class CustomerNavigationPanel : public QWidget {
 public:
  struct Options {
    std::vector<LeftNavEntry> entries;
    QString adminLabel;
    QWidget* footer = nullptr;  // the version line; owned by the panel
    std::optional<double> width;  // 250 when absent
    double windowWidth = 0;       // for the row height
    double textScale = 1;
  };
  explicit CustomerNavigationPanel(Options options, QWidget* parent = nullptr);

  QScrollArea* scrollArea() const { return scroll_; }
  // The offset the panel's scroll view starts at; kept by the owner across rebuilds.
  void setScrollOffset(int offset);
  int scrollOffset() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QWidget* build(const LeftNavEntry& entry, QWidget* parent);
  Options options_;
  double rowHeight_ = 40;
  QScrollArea* scroll_ = nullptr;
};

}  // namespace varnook
