#pragma once
// The small dark panel listing the classifications of a whole item (weather, scene type, ...) on
// item boards and map views: a header with the count, then one chip per label, sorted by text.
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "varnook/common/models/annotation.h"

namespace varnook::common {

class RootClassificationsView : public QWidget {
 public:
  RootClassificationsView(std::vector<LabelRenderingInfo> labels, double maxWidth, QWidget* parent = nullptr);

  // Sorts again only when the labels differ from the current ones.
  void setLabels(std::vector<LabelRenderingInfo> labels);
  const std::vector<LabelRenderingInfo>& sortedLabels() const { return sortedLabels_; }

  struct SplitLabel {
    std::string name;
    std::optional<std::string> value;
    bool operator==(const SplitLabel&) const = default;
  };
  // "name: value" at the first colon, both trimmed; without a colon the whole text is the name.
  static SplitLabel splitLabel(const std::string& text);
  // Black at 87 % on light chips (luminance above 0.5), else white.
  static QRgb chipTextColor(QRgb chipColor);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  struct ChipBox {
    QRectF rect;
    const LabelRenderingInfo* label;
  };
  std::vector<ChipBox> layoutChips(double width) const;
  double headerHeight() const;

  std::vector<LabelRenderingInfo> labels_;
  std::vector<LabelRenderingInfo> sortedLabels_;
  double maxWidth_;
};

// Above the item carousel when semantic search could not rank its results.
class SemanticSearchDegradedNotice : public QWidget {
 public:
  explicit SemanticSearchDegradedNotice(QWidget* child, QWidget* parent = nullptr);
  QString noticeText() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int noticeHeight() const;
};

}  // namespace varnook::common
