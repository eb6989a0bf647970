#include "annotation_editor/src/tools/v2_image_segmentation/models/v2_image_segmentation_figure.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace annotation_editor {

namespace {

const std::shared_ptr<const nlohmann::json>& emptyObject() {
  static const auto object = std::make_shared<const nlohmann::json>(nlohmann::json::object());
  return object;
}

std::string normalisedClassName(const std::string& name) {
  auto begin = std::find_if_not(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
  auto end = std::find_if_not(name.rbegin(), name.rend(), [](unsigned char c) { return std::isspace(c); }).base();
  std::string out = begin < end ? std::string(begin, end) : std::string();
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

// ---- metadata ----

V2ImageSegmentationMaskMetadata::V2ImageSegmentationMaskMetadata() : impl_(empty().impl_) {}

V2ImageSegmentationMaskMetadata::V2ImageSegmentationMaskMetadata(std::map<std::string, std::string> classifications,
                                                                 const nlohmann::json& attributes,
                                                                 std::optional<bool> uncertainty) {
  auto impl = std::make_shared<Impl>();
  impl->classifications = std::move(classifications);
  impl->attributes = attributes.is_object() && !attributes.empty() ? std::make_shared<const nlohmann::json>(attributes)
                                                                   : emptyObject();
  impl->uncertainty = uncertainty;
  impl_ = std::move(impl);
}

const V2ImageSegmentationMaskMetadata& V2ImageSegmentationMaskMetadata::empty() {
  static const V2ImageSegmentationMaskMetadata instance(
      std::make_shared<const Impl>(Impl{{}, emptyObject(), std::nullopt}));
  return instance;
}

const nlohmann::json& V2ImageSegmentationMaskMetadata::attributes() const { return *impl_->attributes; }

V2ImageSegmentationMaskMetadata V2ImageSegmentationMaskMetadata::copyWith(
    std::optional<std::map<std::string, std::string>> classifications, std::optional<bool> uncertainty,
    bool clearUncertainty) const {
  auto impl = std::make_shared<Impl>(*impl_);
  if (classifications) impl->classifications = std::move(*classifications);
  if (clearUncertainty) {
    impl->uncertainty.reset();
  } else if (uncertainty) {
    impl->uncertainty = uncertainty;
  }
  return V2ImageSegmentationMaskMetadata(std::shared_ptr<const Impl>(std::move(impl)));
}

bool V2ImageSegmentationMaskMetadata::hasClassScopedEntries() const {
  return !impl_->classifications.empty() || !impl_->attributes->empty();
}

V2ImageSegmentationMaskMetadata V2ImageSegmentationMaskMetadata::withoutClassScopedEntries() const {
  if (!hasClassScopedEntries()) return *this;
  return V2ImageSegmentationMaskMetadata({}, nlohmann::json::object(), impl_->uncertainty);
}

bool operator==(const V2ImageSegmentationMaskMetadata& a, const V2ImageSegmentationMaskMetadata& b) {
  if (a.impl_ == b.impl_) return true;
  return a.impl_->classifications == b.impl_->classifications && *a.impl_->attributes == *b.impl_->attributes &&
         a.impl_->uncertainty == b.impl_->uncertainty;
}

// ---- data ----

V2ImageSegmentationFigureData V2ImageSegmentationFigureData::of(std::shared_ptr<ostrel_common::SegmentationMask2D> mask,
                                                                QSize imageSize, ostrel_common::AnnotationObject object,
                                                                std::optional<std::string> trackingUid,
                                                                V2ImageSegmentationMaskMetadata metadata) {
  const auto version = mask ? mask->version() : 0;
  return {std::move(mask), imageSize, std::move(object), std::move(trackingUid), std::move(metadata), version};
}

bool V2ImageSegmentationFigureData::isSameSegmentationClass(const ostrel_common::AnnotationObject& a,
                                                            const ostrel_common::AnnotationObject& b) {
  return normalisedClassName(a.objectName) == normalisedClassName(b.objectName);
}

bool operator==(const V2ImageSegmentationFigureData& a, const V2ImageSegmentationFigureData& b) {
  const bool sameMask = a.mask == b.mask || (a.mask && b.mask && *a.mask == *b.mask);
  return sameMask && a.maskVersion == b.maskVersion && a.imageSize == b.imageSize && a.object == b.object &&
         a.trackingUid == b.trackingUid && a.metadata == b.metadata;
}

// ---- attributes ----

bool operator==(const V2ImageSegmentationFigureAttributes& a, const V2ImageSegmentationFigureAttributes& b) {
  const auto count = [](const V2ImageSegmentationFigureAttributes& x) -> std::optional<std::size_t> {
    if (!x.pendingStrokePoints) return std::nullopt;  // none differs from an empty stroke
    return x.pendingStrokePoints->size();
  };
  return static_cast<const FigureAttributes&>(a) == static_cast<const FigureAttributes&>(b) &&
         a.maskColor == b.maskColor && a.maskOpacity == b.maskOpacity && a.strokeOpacity == b.strokeOpacity &&
         a.strokeColor == b.strokeColor && a.occludeColor == b.occludeColor && count(a) == count(b) &&
         a.pendingStrokeBrushSize == b.pendingStrokeBrushSize && a.pendingStrokeIsErasing == b.pendingStrokeIsErasing &&
         a.excludeMask == b.excludeMask && a.inverseColorOverlay == b.inverseColorOverlay && a.isLocked == b.isLocked;
}

V2ImageSegmentationFigureAttributes applyAttributeChanges(const V2ImageSegmentationFigureAttributes& attributes,
                                                          const V2ImageSegmentationFigureChanges& c) {
  auto a = attributes;
  if (c.maskColor) a.maskColor = *c.maskColor;
  if (c.maskOpacity) a.maskOpacity = *c.maskOpacity;
  if (c.strokeOpacity) a.strokeOpacity = *c.strokeOpacity;
  if (c.strokeColor) a.strokeColor = c.strokeColor;
  if (c.clearStrokeColor) a.strokeColor.reset();
  if (c.occludeColor) a.occludeColor = c.occludeColor;
  if (c.clearOccludeColor) a.occludeColor.reset();
  if (c.pendingStrokePoints) a.pendingStrokePoints = c.pendingStrokePoints;
  if (c.pendingStrokeBrushSize) a.pendingStrokeBrushSize = c.pendingStrokeBrushSize;
  if (c.pendingStrokeIsErasing) a.pendingStrokeIsErasing = *c.pendingStrokeIsErasing;
  if (c.clearPendingStroke) {
    a.pendingStrokePoints.reset();
    a.pendingStrokeBrushSize.reset();
    a.pendingStrokeIsErasing = false;
  }
  if (c.excludeMask) a.excludeMask = c.excludeMask;
  if (c.clearExcludeMask) a.excludeMask.reset();
  if (c.inverseColorOverlay) a.inverseColorOverlay = *c.inverseColorOverlay;
  if (c.isLocked) a.isLocked = *c.isLocked;
  return a;
}

// ---- figure ----

Value<V2ImageSegmentationFigure> V2ImageSegmentationFigure::emptyFor(QSize imageSize,
                                                                    const ostrel_common::AnnotationObject& object) {
  auto mask = std::make_shared<ostrel_common::SegmentationMask2D>(
      ostrel_common::SegmentationMask2D::empty(imageSize.width(), imageSize.height()));
  V2ImageSegmentationFigureAttributes attributes;
  attributes.maskColor = QColor::fromRgba(kEditedMaskColor);
  attributes.maskOpacity = 0.3;
  attributes.strokeOpacity = 0.6;
  return makeValue<V2ImageSegmentationFigure>(std::nullopt,
                                              V2ImageSegmentationFigureData::of(std::move(mask), imageSize, object),
                                              attributes);
}

Value<V2ImageSegmentationFigure> V2ImageSegmentationFigure::copyWith(const V2ImageSegmentationFigureChanges& c) const {
  const auto& current = data();
  const auto& object = c.object ? *c.object : current.object;
  const bool dataUnchanged = !c.mask && !c.object && !c.trackingUid && !c.metadata && !c.clearTrackingUid;
  auto newData = current;
  if (!dataUnchanged) {
    std::optional<std::string> trackingUid = c.clearTrackingUid ? std::nullopt
                                             : c.trackingUid      ? c.trackingUid
                                                                  : current.trackingUid;
    V2ImageSegmentationMaskMetadata metadata =
        c.metadata ? *c.metadata
        : V2ImageSegmentationFigureData::isSameSegmentationClass(object, current.object)
            ? current.metadata
            : current.metadata.withoutClassScopedEntries();
    newData = V2ImageSegmentationFigureData::of(c.mask ? c.mask : current.mask, current.imageSize, object,
                                                std::move(trackingUid), std::move(metadata));
  }
  return makeValue<V2ImageSegmentationFigure>(uid(), std::move(newData), applyAttributeChanges(attributes(), c));
}

}  // namespace annotation_editor
