#pragma once
// The fixed colours of the controls around an editor canvas. The canvas keeps its own dark look
// in both app themes, so these do not follow the light and dark tokens.
#include <QRgb>

namespace annotation_editor::editor_colors {

inline constexpr QRgb kDisabledText = 0xFF676B73;      // text and icons of disabled buttons
inline constexpr QRgb kDisabledBackground = 0xFF000000;
inline constexpr QRgb kErrorNote = 0xFFD93636;
inline constexpr QRgb kUserNote = 0xFFCB950D;
inline constexpr QRgb kSecondaryLabel = 0xFFB8BABF;    // category headers, "No results found"
inline constexpr QRgb kOverlayBox = 0xFF141821;        // activity box and the veil under it
inline constexpr double kVeilOpacity = 0.64;
inline constexpr QRgb kOverlayText = 0xFFF7F9FC;
inline constexpr QRgb kDialogDescription = 0xFFE6E8ED;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kOutline = 0xFF000000;           // search field border of the option list

}  // namespace annotation_editor::editor_colors
