#pragma once
// Cutting one image mask along a drawn polyline (scissors, clipping to the largest piece) and
// splitting a mask into its separate islands. The input mask is never changed: the pieces are
// new masks of the same image size, largest first, and every set pixel of the input lands in
// exactly one of them.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel_common/models/mask/segmentation_mask_2d.h"
#include "ostrel_common/models/polygon/polyline2d.h"

namespace annotation_editor {

// A split would make more masks than one split may return.
class MaskSplitLimitExceeded : public std::runtime_error {
 public:
  explicit MaskSplitLimitExceeded(int count)
      : std::runtime_error("MaskSplitLimitExceeded: " + std::to_string(count) + " components"), count_(count) {}
  int count() const { return count_; }

 private:
  int count_;
};

class PolylineContourMaskClipper {
 public:
  using Mask = ostrel_common::SegmentationMask2D;
  static constexpr int kSplitLimit = 256;

  // The pieces of at least 4 pixels the cut leaves (islands that existed before included), or
  // none when the polyline does not separate the mask. Throws MaskSplitLimitExceeded.
  static std::optional<std::vector<Mask>> splitIntoComponents(const Mask& mask, const ostrel_common::Polyline2d& polyline);
  // The largest piece the polyline cuts the mask into, with the cut pixels nearest to it; none
  // when the polyline cuts nothing off.
  static std::optional<Mask> clipKeepingLargestComponent(const Mask& mask, const ostrel_common::Polyline2d& polyline);
  // The mask's islands, or none with fewer than two. Throws MaskSplitLimitExceeded.
  static std::optional<std::vector<Mask>> separateIslands(const Mask& mask);
};

}  // namespace annotation_editor
