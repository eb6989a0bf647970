#pragma once
// Compares the ground masks (road, drivable sidewalk, non-traversable strip) of the frame being
// edited with those of a nearby annotated frame of the same sequence and lists where they
// disagree: a curb strip present in one frame only, a strip much thicker in one frame, or an
// area that is road in one frame and sidewalk in the other. Only the lower half of the image is
// examined, in eight column bands.
#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ostrel_common/models/mask/segmentation_mask_2d.h"
#include "ostrel_common/models/support/geometry_2d.h"

namespace annotation_editor {

// The ground masks of one frame; the non-traversable mask may be absent.
struct GroundMasks {
  std::shared_ptr<const ostrel_common::SegmentationMask2D> road;
  std::shared_ptr<const ostrel_common::SegmentationMask2D> drivableSidewalk;
  std::shared_ptr<const ostrel_common::SegmentationMask2D> nonTraversable;
};

enum class ConsistencyFindingKind { curbStripPresence, curbStripThickness, groundClassFlip };
enum class ConsistencyZoneVertical { far, middle, near };
enum class ConsistencyZoneHorizontal { farLeft, left, centreLeft, centreRight, right, farRight };

struct ConsistencyFinding {
  ConsistencyFindingKind kind = ConsistencyFindingKind::curbStripPresence;
  ostrel_common::Rect rect;  // image pixels
  int column = 0;            // 0..7, the leftmost band of a merged finding
  // A share of non-traversable pixels (presence), a thickness in pixels (thickness) or a share
  // of road pixels (flip), in this frame and in the neighbour.
  double valueHere = 0;
  double valueThere = 0;
  int absorbedStripCount = 0;
  int cellCount = 1;

  ConsistencyZoneVertical verticalZone(int imageHeight) const;
  ConsistencyZoneHorizontal horizontalZone() const;
  bool operator==(const ConsistencyFinding&) const = default;
};

// One byte per pixel from run lengths that alternate unset and set, beginning with unset.
std::vector<std::uint8_t> expandRleToBitmap(const std::vector<std::int64_t>& runs, std::int64_t pixelCount);

struct GroundConsistencyChecker {
  static constexpr std::int64_t kLargestImagePixels = 921600;

  // Empty when the check does not apply (sizes, distance, width under 8).
  static std::vector<ConsistencyFinding> run(const GroundMasks& here, int frameDistance, const GroundMasks& there,
                                             QSize displayedImageSize);
  static bool supportsDimensions(int width, int height, QSize displayedImageSize);
};

}  // namespace annotation_editor
