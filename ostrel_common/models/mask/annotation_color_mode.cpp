#include "ostrel_common/models/mask/annotation_color_mode.h"

namespace ostrel_common {

namespace {

struct ModeText {
  std::string_view name;  // empty: no address name
  std::string_view label;
};

constexpr std::array<ModeText, 13> kTexts = {{
    {"object", "Object"},
    {"label", "Label"},
    {"trackingUid", "Tracking UID"},
    {"occlusion", "Occlusion"},
    {"truncation", "Truncation"},
    {"trafficLightState", "Traffic Light State"},
    {"", "By classification"},
    {"lanePosition", "Lane position"},
    {"brakeLight", "Brake light"},
    {"leftTurnSignal", "Left turn signal"},
    {"rightTurnSignal", "Right turn signal"},
    {"cipv", "CIPV"},
    {"source", "Source"},
}};

const ModeText& textOf(AnnotationColorMode mode) { return kTexts[static_cast<std::size_t>(mode)]; }

}  // namespace

AnnotationColorMode annotationColorModeFromString(std::string_view text) {
  for (AnnotationColorMode mode : kAnnotationColorModes) {
    const ModeText& t = textOf(mode);
    if (!t.name.empty() && t.name == text) return mode;
  }
  return AnnotationColorMode::object;
}

std::optional<std::string_view> annotationColorModeName(AnnotationColorMode mode) {
  const ModeText& t = textOf(mode);
  if (t.name.empty()) return std::nullopt;
  return t.name;
}

std::string_view toString(AnnotationColorMode mode) { return textOf(mode).label; }

std::string AnnotationColorModeSelection::label() const {
  return customLabel ? *customLabel : std::string(ostrel_common::toString(mode));
}

std::string AnnotationColorModeSelection::toString() const {
  std::string out = "AnnotationColorModeSelection(";
  out += ostrel_common::toString(mode);
  if (customLabel) out += ", " + *customLabel;
  return out + ")";
}

}  // namespace ostrel_common
