#pragma once
// The annotated object class of an annotation, as the geometry JSON forms carry it.
#include <QUuid>
#include <cstdint>
#include <optional>
#include <string>

namespace ostrel_common {

struct AnnotationObject {
  // Colour of objects read from geometry JSON, which carries no colour (opaque ARGB).
  static constexpr std::uint32_t kDefaultColor = 0xFFA422E1;

  std::string objectName;
  std::string objectNamePlural;
  std::uint32_t color = kDefaultColor;
  bool countable = false;
  std::optional<QUuid> articleUid;

  static AnnotationObject fromNames(std::string name, std::string plural) {
    return AnnotationObject{std::move(name), std::move(plural), kDefaultColor, false, std::nullopt};
  }

  bool operator==(const AnnotationObject&) const = default;
};

}  // namespace ostrel_common
