#pragma once
// Stable colours for object classes, labels and classification values: a fixed table for
// the common taxonomies, a digest of the name into a neon palette for everything else.
#include <QRgb>
#include <QString>
#include <optional>
#include <span>

namespace ostrel_ui_kit {

struct NeonColorEntry {
  const char* name;
  QRgb color;
};

class UIKitColorsForObjects {
 public:
  static constexpr QRgb fallbackColor = 0xFF66FF00;

  // The 73 neon colours in index order.
  static std::span<const NeonColorEntry> neonColors();
  // The neon colours that do not look like a reserved colour word (45 of them).
  static std::span<const NeonColorEntry> nonColorNameHashPalette();

  static QRgb fromName(const std::optional<QString>& name);
  static QRgb getRandomColorUsingHash(const std::optional<QString>& value);
  static QRgb colorForClassificationValue(const QString& name, const QString& value);
  static std::optional<QRgb> colorForQuorvelLabel(const std::optional<QString>& label);

  // Lower-cased, trimmed, runs of '_', '-' and white space folded to one space.
  static QString normalizeColorKey(const QString& text);
  // Saturation below 0.25, or hue at most 70 or at least 340 degrees.
  static bool looksLikeReservedColorName(QRgb color);
};

}  // namespace ostrel_ui_kit
