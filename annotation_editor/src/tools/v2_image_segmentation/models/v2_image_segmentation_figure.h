#pragma once
// An image mask instance on the 2D board: its pixels with class, tracking uid and metadata, and
// how it is drawn and whether it is locked.
//
// The pixel mask is edited in place; the data records the mask version it was wrapped at, so
// re-wrapping a changed mask gives a new, unequal value.
#include <QColor>
#include <QPointF>
#include <QSize>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/common/models/figure.h"
#include "ostrel_common/models/mask/segmentation_mask_2d.h"
#include "ostrel_common/models/support/annotation_object.h"

namespace annotation_editor {

// Classifications, free attributes and the uncertainty flag of one mask.
class V2ImageSegmentationMaskMetadata {
 public:
  // The shared empty metadata.
  V2ImageSegmentationMaskMetadata();
  // `attributes` must be a JSON object (or null for none).
  V2ImageSegmentationMaskMetadata(std::map<std::string, std::string> classifications, const nlohmann::json& attributes,
                                  std::optional<bool> uncertainty);
  static const V2ImageSegmentationMaskMetadata& empty();

  const std::map<std::string, std::string>& classifications() const { return impl_->classifications; }
  const nlohmann::json& attributes() const;
  std::optional<bool> uncertainty() const { return impl_->uncertainty; }

  V2ImageSegmentationMaskMetadata copyWith(std::optional<std::map<std::string, std::string>> classifications = {},
                                           std::optional<bool> uncertainty = {},
                                           bool clearUncertainty = false) const;
  // Itself when both maps are empty, else a metadata holding only the uncertainty.
  V2ImageSegmentationMaskMetadata withoutClassScopedEntries() const;
  bool hasClassScopedEntries() const;

  friend bool operator==(const V2ImageSegmentationMaskMetadata& a, const V2ImageSegmentationMaskMetadata& b);

 private:
  struct Impl {
    std::map<std::string, std::string> classifications;
    std::shared_ptr<const nlohmann::json> attributes;  // an object
    std::optional<bool> uncertainty;
  };
  explicit V2ImageSegmentationMaskMetadata(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<const Impl> impl_;
};

struct V2ImageSegmentationFigureData {
  std::shared_ptr<ostrel_common::SegmentationMask2D> mask;
  QSize imageSize;
  ostrel_common::AnnotationObject object;
  std::optional<std::string> trackingUid;
  V2ImageSegmentationMaskMetadata metadata;
  // The mask's version when it was wrapped.
  std::int64_t maskVersion = 0;

  // Wraps the mask at its current version.
  static V2ImageSegmentationFigureData of(std::shared_ptr<ostrel_common::SegmentationMask2D> mask, QSize imageSize,
                                          ostrel_common::AnnotationObject object,
                                          std::optional<std::string> trackingUid = std::nullopt,
                                          V2ImageSegmentationMaskMetadata metadata = {});

  // Whether two classes are the same segmentation class: names equal once trimmed and lower-cased.
  static bool isSameSegmentationClass(const ostrel_common::AnnotationObject& a, const ostrel_common::AnnotationObject& b);

  friend bool operator==(const V2ImageSegmentationFigureData& a, const V2ImageSegmentationFigureData& b);
};

struct V2ImageSegmentationFigureAttributes : FigureAttributes {
  QColor maskColor;
  double maskOpacity = 0.3;
  double strokeOpacity = 0.6;
  std::optional<QColor> strokeColor;
  std::optional<QColor> occludeColor;
  // The stroke being drawn and not yet committed; shared, as it is republished on every move.
  std::shared_ptr<const std::vector<QPointF>> pendingStrokePoints;
  std::optional<int> pendingStrokeBrushSize;
  bool pendingStrokeIsErasing = false;
  // Pixels new paint may not take; compared by identity.
  std::shared_ptr<const ostrel_common::SegmentationMask2D> excludeMask;
  bool inverseColorOverlay = false;
  // A locked mask keeps its pixels when other masks are painted over it.
  bool isLocked = false;

  // The pending stroke compares by its number of points: the points change on every move.
  friend bool operator==(const V2ImageSegmentationFigureAttributes& a, const V2ImageSegmentationFigureAttributes& b);
};

// The named arguments of V2ImageSegmentationFigure::copyWith; unset members keep the field.
struct V2ImageSegmentationFigureChanges {
  std::shared_ptr<ostrel_common::SegmentationMask2D> mask;
  std::optional<ostrel_common::AnnotationObject> object;
  std::optional<std::string> trackingUid;
  bool clearTrackingUid = false;
  std::optional<V2ImageSegmentationMaskMetadata> metadata;
  std::optional<QColor> maskColor;
  std::optional<double> maskOpacity;
  std::optional<double> strokeOpacity;
  std::optional<QColor> strokeColor;
  bool clearStrokeColor = false;
  std::optional<QColor> occludeColor;
  bool clearOccludeColor = false;
  std::shared_ptr<const std::vector<QPointF>> pendingStrokePoints;
  std::optional<int> pendingStrokeBrushSize;
  std::optional<bool> pendingStrokeIsErasing;
  bool clearPendingStroke = false;
  std::shared_ptr<const ostrel_common::SegmentationMask2D> excludeMask;
  bool clearExcludeMask = false;
  std::optional<bool> inverseColorOverlay;
  std::optional<bool> isLocked;
};

// What the editor compares to tell whether a mask changed: the mask object and its version.
struct MaskModCheckKey {
  const ostrel_common::SegmentationMask2D* mask = nullptr;
  std::int64_t version = 0;
  friend bool operator==(const MaskModCheckKey&, const MaskModCheckKey&) = default;
};

class V2ImageSegmentationFigure : public FigureOf<V2ImageSegmentationFigureData, V2ImageSegmentationFigureAttributes> {
 public:
  using FigureOf::FigureOf;

  // The mask colour of the figure being edited.
  static constexpr QRgb kEditedMaskColor = 0xFFAA55FF;

  // An empty mask of the image size, for a new mask of the class.
  static Value<V2ImageSegmentationFigure> emptyFor(QSize imageSize, const ostrel_common::AnnotationObject& object);

  // At least one pixel is set.
  bool isValid() const override { return data().mask && data().mask->setPixelCount() > 0; }
  // The same uid; data is reused when no data argument is given. A different class drops the
  // class-scoped metadata unless metadata is given.
  Value<V2ImageSegmentationFigure> copyWith(const V2ImageSegmentationFigureChanges& changes) const;
  MaskModCheckKey annotationDataForModificationsCheck() const {
    return {data().mask.get(), data().mask ? data().mask->version() : 0};
  }
  const ostrel_common::SegmentationMask2D& mask() const { return *data().mask; }
};

V2ImageSegmentationFigureAttributes applyAttributeChanges(const V2ImageSegmentationFigureAttributes& attributes,
                                                          const V2ImageSegmentationFigureChanges& changes);

// A tracking uid the user may give a mask, with the text shown for it.
struct MaskUidSuggestion {
  std::string uid;
  std::string label;
  friend bool operator==(const MaskUidSuggestion&, const MaskUidSuggestion&) = default;
};

}  // namespace annotation_editor
