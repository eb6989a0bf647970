#pragma once
// A distribution as one bar split into coloured segments, with a tooltip on each segment and
// an optional two-column legend of labels and values.
#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace ostrel_ui_kit {

struct UIKitWebCategoriesPercentsLineItem {
  QString label;
  QRgb color = 0;
  double fraction = 0;
  std::optional<qint64> count;
};

// One drawn segment: which item, where it starts and how wide it is (the 3-pixel gap after it
// is not included).
struct UIKitPercentsSegment {
  int item = 0;
  double x = 0;
  double width = 0;
  bool operator==(const UIKitPercentsSegment&) const = default;
};
std::vector<UIKitPercentsSegment> uiKitPercentsSegments(double width,
                                                       const std::vector<UIKitWebCategoriesPercentsLineItem>& items);
// "1,234" for a count, else the rounded percentage ("26%").
QString uiKitPercentsValueText(const UIKitWebCategoriesPercentsLineItem& item);
QString uiKitPercentsTooltip(const UIKitWebCategoriesPercentsLineItem& item);

class UIKitWebCategoriesPercentsLine : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    double width = 300;
    double height = 10;
    std::vector<UIKitWebCategoriesPercentsLineItem> items;
    bool showLegend = false;
    std::function<QString(const UIKitWebCategoriesPercentsLineItem&)> tooltipBuilder;
    bool expand = false;  // the column takes all the height allowed rather than its content's
  };
  explicit UIKitWebCategoriesPercentsLine(Config config, QWidget* parent = nullptr);
  QWidget* bar() const { return bar_; }
  QWidget* legendColumn(int index) const;  // 0 left, 1 right (null when absent)

 private:
  Config config_;
  QWidget* bar_ = nullptr;
  QWidget* left_ = nullptr;
  QWidget* right_ = nullptr;
};

}  // namespace ostrel_ui_kit
