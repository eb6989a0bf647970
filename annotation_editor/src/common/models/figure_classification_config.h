#pragma once
// The classification questions asked about annotation objects: each classification with its
// labels, arranged per object class as a tree of stations in which a question may depend on the
// answer to its parent question.
#include <QUuid>
#include <memory>
#include <string>
#include <vector>

#include "annotation_editor/src/common/models/editor_records.h"
#include "ostrel_common/models/drawing_config/polygon_paint_config.h"

namespace annotation_editor {

struct FigureClassificationLabel {
  QUuid labelUid;
  std::string labelName;
  friend bool operator==(const FigureClassificationLabel&, const FigureClassificationLabel&) = default;
};

using LabelRef = std::shared_ptr<const FigureClassificationLabel>;

// One classification (question) with its labels (answers) in order.
struct FigureClassificationBy {
  QUuid classificationByUid;
  std::string classificationByName;
  std::vector<LabelRef> labelsConfig;

  friend bool operator==(const FigureClassificationBy& a, const FigureClassificationBy& b);
};

using ClassificationRef = std::shared_ptr<const FigureClassificationBy>;

// One station of a classification tree.
class FigureClassificationStationConfig : public ostrel_common::FigureClassificationStationConfig {
 public:
  FigureClassificationStationConfig(ClassificationRef classificationBy, AnnotationScope scope,
                                    std::vector<LabelRef> upstreamLabelsFilter,
                                    std::vector<std::shared_ptr<const FigureClassificationStationConfig>> children)
      : classificationBy_(std::move(classificationBy)),
        scope_(scope),
        upstreamLabelsFilter_(std::move(upstreamLabelsFilter)),
        children_(std::move(children)) {}

  const ClassificationRef& classificationBy() const { return classificationBy_; }
  AnnotationScope scope() const { return scope_; }
  // Labels of the parent's classification under which this station applies; empty: any.
  const std::vector<LabelRef>& upstreamLabelsFilter() const { return upstreamLabelsFilter_; }
  const std::vector<std::shared_ptr<const FigureClassificationStationConfig>>& children() const { return children_; }

  bool equals(const ostrel_common::FigureClassificationStationConfig& other) const override;

 private:
  ClassificationRef classificationBy_;
  AnnotationScope scope_;
  std::vector<LabelRef> upstreamLabelsFilter_;
  std::vector<std::shared_ptr<const FigureClassificationStationConfig>> children_;
};

using StationRef = std::shared_ptr<const FigureClassificationStationConfig>;
bool operator==(const FigureClassificationStationConfig& a, const FigureClassificationStationConfig& b);

// Element-wise value equality of two lists of shared values.
template <typename T>
bool sameValues(const std::vector<std::shared_ptr<const T>>& a, const std::vector<std::shared_ptr<const T>>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && (!a[i] || !b[i] || !(*a[i] == *b[i]))) return false;
  }
  return true;
}

}  // namespace annotation_editor
