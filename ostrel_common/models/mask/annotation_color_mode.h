#pragma once
// How the image and sequence viewers colour annotations, with the names used in page addresses.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel_common {

enum class AnnotationColorMode {
  object,
  label,
  trackingUid,
  occlusion,
  truncation,
  trafficLightState,
  byClassification,
  lanePosition,
  brakeLight,
  leftTurnSignal,
  rightTurnSignal,
  cipv,
  source,
};

// Every member, in declaration order (the order menus list them in).
inline constexpr std::array<AnnotationColorMode, 13> kAnnotationColorModes = {
    AnnotationColorMode::object,         AnnotationColorMode::label,
    AnnotationColorMode::trackingUid,    AnnotationColorMode::occlusion,
    AnnotationColorMode::truncation,     AnnotationColorMode::trafficLightState,
    AnnotationColorMode::byClassification, AnnotationColorMode::lanePosition,
    AnnotationColorMode::brakeLight,     AnnotationColorMode::leftTurnSignal,
    AnnotationColorMode::rightTurnSignal, AnnotationColorMode::cipv,
    AnnotationColorMode::source,
};

// The member whose address name equals `text` exactly; anything else (including
// "byClassification", which has no address name) gives `object`.
AnnotationColorMode annotationColorModeFromString(std::string_view text);
// The address name; none for `byClassification`.
std::optional<std::string_view> annotationColorModeName(AnnotationColorMode mode);
// The display label, also the member's text form.
std::string_view toString(AnnotationColorMode mode);

struct AnnotationColorModeSelection {
  AnnotationColorMode mode = AnnotationColorMode::object;
  // For `byClassification`: the classification whose values colour the annotations.
  std::optional<std::string> customLabel;

  std::string label() const;
  std::string toString() const;
  bool operator==(const AnnotationColorModeSelection&) const = default;
};

}  // namespace ostrel_common
