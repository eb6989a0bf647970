#pragma once
// One byte of flags per lidar point, the vertex attribute "attrExtraInfo": bit 0 hidden, bit 1
// split dimming, bit 2 highlighted for merging; bits 3 to 7 stay 0. Writers bump the version
// after every change so the renderer uploads the bytes again.
#include <cstdint>
#include <memory>

#include "platform/scene3d/geometry.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

class LidarPointExtraInfoAttribute : public platform::scene3d::BufferAttribute {
 public:
  static constexpr const char* kName = "attrExtraInfo";
  static constexpr std::uint8_t kHidden = 1;
  static constexpr std::uint8_t kSplitDimmed = 2;
  static constexpr std::uint8_t kMergeHighlighted = 4;

  // n zero bytes: every point visible and unmarked.
  explicit LidarPointExtraInfoAttribute(int pointCount);

  static void setToGeometry(platform::scene3d::BufferGeometry& geometry,
                            std::shared_ptr<LidarPointExtraInfoAttribute> attribute);
  // The object's attribute, or none when its geometry has none.
  static std::shared_ptr<LidarPointExtraInfoAttribute> getExtraInfoAttrFrom(const platform::scene3d::Drawable& object);

  bool isPointVisible(int index) const { return (byteAt(index) & kHidden) == 0; }
  std::uint8_t byteAt(int index) const;
  std::vector<std::uint8_t>& bytes();
};

}  // namespace annotation_editor
