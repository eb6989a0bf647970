#pragma once
// The small dark panel listing the classifications of a whole item (weather, scene type, ...) on
// item boards and map views: a header with the count, then one chip per label, sorted by text.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "varnook/common/models/annotation.h"

namespace ostrel_api {
struct User;
}

namespace varnook::common {

// Editing of accepted classifications from their chips. Item views that hold the item's
// annotations give the edit action; `allowed` is true for administrators and members of the
// quality review group (see mayEditClassifications).
struct ClassificationEditing {
  bool allowed = false;
  std::function<void(const AnnotationPtr& classification)> edit;
};

class RootClassificationsView : public QWidget {
 public:
  RootClassificationsView(std::vector<LabelRenderingInfo> labels, double maxWidth, QWidget* parent = nullptr);

  static constexpr const char* kReviewGroup = "JX-QC-review";
  // Administrators (staff privilege) and members of the review group.
  static bool mayEditClassifications(const ostrel_api::User* user);

  void setEditing(ClassificationEditing editing);
  // "edit-classification-tag-<uid>" for a label whose chip offers editing: its classification is
  // an accepted classification with a uid, an edit action is given and editing is allowed.
  std::optional<std::string> editKey(const LabelRenderingInfo& label) const;
  // The chips that offer editing, by key, in view coordinates.
  std::vector<std::pair<std::string, QRectF>> editableChips() const;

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
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct ChipBox {
    QRectF rect;
    const LabelRenderingInfo* label;
  };
  std::vector<ChipBox> layoutChips(double width) const;
  double chipWidth(const LabelRenderingInfo& label) const;
  const LabelRenderingInfo* editableChipAt(QPointF point) const;
  double headerHeight() const;

  std::vector<LabelRenderingInfo> labels_;
  std::vector<LabelRenderingInfo> sortedLabels_;
  double maxWidth_;
  ClassificationEditing editing_;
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
