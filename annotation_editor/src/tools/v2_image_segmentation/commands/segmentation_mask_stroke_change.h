#pragma once
// The pixels of one rectangle of one mask before and after an edit, kept as runs. Undo and redo
// write the whole rectangle back into the mask in place.
#include <QRect>
#include <QRectF>
#include <cstdint>
#include <vector>

#include "ostrel_common/models/mask/segmentation_mask_2d.h"

namespace annotation_editor {

class SegmentationMaskStrokeChange {
 public:
  // The empty change.
  SegmentationMaskStrokeChange() = default;

  // The rectangle (truncated and clamped to the before mask's image) of both masks. A rectangle
  // wholly outside the image gives the empty change.
  static SegmentationMaskStrokeChange fromCompletedStroke(const QRectF& dirtyRect,
                                                          const ostrel_common::SegmentationMask2D& after,
                                                          const ostrel_common::SegmentationMask2D& before);

  // Left, top, width and height in whole pixels.
  const QRect& region() const { return region_; }
  const std::vector<std::int64_t>& beforeRle() const { return beforeRle_; }
  const std::vector<std::int64_t>& afterRle() const { return afterRle_; }
  int width() const { return region_.width(); }
  int height() const { return region_.height(); }
  bool isNotEmpty() const { return width() > 0 && height() > 0; }

  // Write the before (undo) or after (redo) pixels into the mask; returns the mask.
  ostrel_common::SegmentationMask2D& undo(ostrel_common::SegmentationMask2D& mask) const;
  ostrel_common::SegmentationMask2D& redo(ostrel_common::SegmentationMask2D& mask) const;

  friend bool operator==(const SegmentationMaskStrokeChange&, const SegmentationMaskStrokeChange&) = default;

 private:
  QRect region_;
  std::vector<std::int64_t> beforeRle_;
  std::vector<std::int64_t> afterRle_;
};

// The run-length form (first run clear) of a rectangle of a mask; pixels outside the image read clear.
std::vector<std::int64_t> extractRegionRle(const ostrel_common::SegmentationMask2D& mask, const QRect& region);
// Writes runs over the rectangle of the mask, set and clear pixels alike.
void writeRegionRle(ostrel_common::SegmentationMask2D& mask, const QRect& region, const std::vector<std::int64_t>& runs);

}  // namespace annotation_editor
