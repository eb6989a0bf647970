#pragma once
// Colours and sizes of the annotation editor's on-canvas handles.
#include <QRgb>
#include <optional>

namespace ostrel_ui_kit {

struct AimingHandlesTheme {
  double aimSizeFactor = 0.05;  // side of the aim square over the viewport's shortest side
  double strokeWidth = 2;       // screen pixels
  QRgb aimColor = 0xCCFFEB3B;

  AimingHandlesTheme() = default;
  explicit AimingHandlesTheme(std::optional<QRgb> aim) : aimColor(aim.value_or(0xCCFFEB3B)) {}
  AimingHandlesTheme copyWith(std::optional<QRgb> aim) const {
    AimingHandlesTheme t = *this;
    if (aim) t.aimColor = *aim;
    return t;
  }
  bool operator==(const AimingHandlesTheme&) const = default;
};

struct MovableHandleTheme {
  QRgb handleColor = 0xFF676B73;  // disc and guide lines
  QRgb arrowColor = 0xFFFFFFFF;
  MovableHandleTheme copyWith() const { return MovableHandleTheme{}; }
  bool operator==(const MovableHandleTheme&) const = default;
};

}  // namespace ostrel_ui_kit
