#pragma once
// The compact label that names a data format on dataset cards and rows.
#include <QRgb>
#include <QWidget>
#include <optional>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"

namespace ostrel_ui_kit {

enum class OsFormatBadgeEmphasis { solid, ghost };

// A foreground that reads on the theme while keeping the accent's hue: blended 30 % toward
// white in dark mode, 32 % toward 0xFF1B1B1B in light mode.
QRgb osHarmonizeForeground(QRgb color, bool dark);

struct OsFormatBadgeColors {
  std::optional<QRgb> fill;
  std::optional<QRgb> border;
  QRgb text;
  bool operator==(const OsFormatBadgeColors&) const = default;
};
OsFormatBadgeColors osFormatBadgeColors(OsFormatBadgeEmphasis emphasis, QRgb color, bool dark);

class OsFormatBadge : public QWidget {
  Q_OBJECT
 public:
  OsFormatBadge(OsDataFormat format, OsFormatBadgeEmphasis emphasis, std::optional<QRgb> color = std::nullopt,
                QWidget* parent = nullptr);
  OsFormatBadgeColors colors() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  const OsDataFormat& format() const { return format_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  OsDataFormat format_;
  OsFormatBadgeEmphasis emphasis_;
  std::optional<QRgb> color_;
};

}  // namespace ostrel_ui_kit
