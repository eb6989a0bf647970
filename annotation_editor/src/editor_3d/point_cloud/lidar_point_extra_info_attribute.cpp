#include "annotation_editor/src/editor_3d/point_cloud/lidar_point_extra_info_attribute.h"

#include <stdexcept>

namespace annotation_editor {

LidarPointExtraInfoAttribute::LidarPointExtraInfoAttribute(int pointCount)
    : BufferAttribute(std::vector<std::uint8_t>(static_cast<std::size_t>(std::max(pointCount, 0)), 0), 1, false) {}

void LidarPointExtraInfoAttribute::setToGeometry(platform::scene3d::BufferGeometry& geometry,
                                                 std::shared_ptr<LidarPointExtraInfoAttribute> attribute) {
  geometry.setAttribute(kName, std::move(attribute));
}

std::shared_ptr<LidarPointExtraInfoAttribute> LidarPointExtraInfoAttribute::getExtraInfoAttrFrom(
    const platform::scene3d::Drawable& object) {
  if (!object.geometry) throw std::logic_error("Point object without geometry");
  return std::dynamic_pointer_cast<LidarPointExtraInfoAttribute>(object.geometry->attribute(kName));
}

std::uint8_t LidarPointExtraInfoAttribute::byteAt(int index) const {
  return static_cast<std::uint8_t>(get(index, 0));
}

std::vector<std::uint8_t>& LidarPointExtraInfoAttribute::bytes() {
  return std::get<std::vector<std::uint8_t>>(storage());
}

}  // namespace annotation_editor
