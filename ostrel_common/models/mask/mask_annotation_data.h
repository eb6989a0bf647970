#pragma once
// Annotation data that carry masks: the object mask (a whole-image SegmentationMask2D with the
// object's identity and classifications), the older run-length image segmentation laid out in
// an enclosing rectangle, and the colour wrappers the annotation drawer paints.
#include <QColor>
#include <QPainterPath>
#include <QUuid>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_common/models/annotation_data.h"
#include "ostrel_common/models/mask/segmentation_mask_2d.h"

namespace ostrel_common {

// One object's mask. The mask is shared with, and edited in place by, its owner (the painting
// tool's figure); equality follows the mask's edit counter, not its pixels.
class ObjectMaskAnnotationData : public AnnotationDataWithRect {
 public:
  using Classifications = nlohmann::ordered_map<std::string, std::string>;

  // The maps are copied: later changes to the caller's maps do not reach the annotation.
  explicit ObjectMaskAnnotationData(std::shared_ptr<SegmentationMask2D> mask,
                                    std::optional<QUuid> trackingUid = std::nullopt,
                                    Classifications classifications = {},
                                    nlohmann::ordered_json attributes = nlohmann::ordered_json::object(),
                                    std::optional<bool> uncertainty = std::nullopt);

  const std::shared_ptr<SegmentationMask2D>& mask() const { return mask_; }
  const std::optional<QUuid>& trackingUid() const { return trackingUid_; }
  const Classifications& classifications() const { return classifications_; }
  const nlohmann::ordered_json& attributes() const { return attributes_; }
  const std::optional<bool>& uncertainty() const { return uncertainty_; }

  // The mask's bounding box, or the zero rectangle for an empty mask.
  Rect rect() const override;
  bool equals(const AnnotationData& other) const override;
  bool operator==(const ObjectMaskAnnotationData& other) const { return equals(other); }
  std::size_t hashCode() const;

  // {"rle", "image_width", "image_height", then "tracking_uid", "classifications",
  // "attributes" and "uncertainty" when present / not empty}.
  nlohmann::ordered_json toJson() const;
  // Throws FormatException for a malformed record. The mask keeps the compact run-length form.
  static std::shared_ptr<const ObjectMaskAnnotationData> fromJson(const nlohmann::ordered_json& json);

 private:
  std::shared_ptr<SegmentationMask2D> mask_;
  std::optional<QUuid> trackingUid_;
  Classifications classifications_;
  nlohmann::ordered_json attributes_;
  std::optional<bool> uncertainty_;
};

// A run list over the pixels of an enclosing rectangle, rows `rect` width long, first run unset.
class SegmentationMaskRle {
 public:
  using RunList = std::vector<std::int64_t>;

  SegmentationMaskRle(int imageWidth, int imageHeight, Rect rect, std::shared_ptr<const RunList> rle);

  int imageWidth() const { return imageWidth_; }
  int imageHeight() const { return imageHeight_; }
  const Rect& rect() const { return rect_; }
  const RunList& rle() const { return *rle_; }

  // One rectangle per row piece of every set run, in image coordinates (cached).
  QPainterPath getPath() const;
  // Bounds of getPath (cached); the drawing layer's empty bounds when nothing is set.
  Rect getAnnotationEnclosingRect() const;

  // Equal only for the same run list object (and equal sizes and rectangles): values are
  // compared as the drawing cache sees them, which keys on the list's identity.
  bool operator==(const SegmentationMaskRle& other) const;
  std::size_t hashCode() const;

 private:
  int imageWidth_;
  int imageHeight_;
  Rect rect_;
  std::shared_ptr<const RunList> rle_;
  mutable std::optional<QPainterPath> cachedPath_;
  mutable std::optional<Rect> cachedEnclosingRect_;
};

class ImageSegmentationAnnotationData : public AnnotationDataWithRect {
 public:
  explicit ImageSegmentationAnnotationData(SegmentationMaskRle data,
                                           std::optional<std::string> imageName = std::nullopt)
      : data_(std::move(data)), imageName_(std::move(imageName)) {}

  const SegmentationMaskRle& data() const { return data_; }
  const std::optional<std::string>& imageName() const { return imageName_; }

  Rect rect() const override { return data_.getAnnotationEnclosingRect(); }
  bool equals(const AnnotationData& other) const override;

 private:
  SegmentationMaskRle data_;
  std::optional<std::string> imageName_;
};

// What the annotation drawer and thumbnails paint: any annotation data with a colour.
struct AnnotationDataWithColor {
  std::shared_ptr<const AnnotationData> annotationData;
  QColor color;
  bool showDashedOverlay = false;
  // Used when the painter is given none; 0 draws no fill.
  double fillOpacity = 0;

  virtual ~AnnotationDataWithColor() = default;
};

struct AnnotationDataWithColorAndChildLabels : AnnotationDataWithColor {
  // Names of the annotation's classifications, shown beside it on thumbnails.
  std::vector<std::string> childLabels;
};

}  // namespace ostrel_common
