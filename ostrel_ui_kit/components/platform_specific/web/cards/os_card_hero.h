#pragma once
// The media side of entity cards: the data modalities, the plate that stands in for missing
// media, the format scrim laid over media, the plate gradient and the room a text overlay on a
// hero needs.
#include <QRgb>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

class QPainter;
class QRectF;

namespace ostrel_ui_kit {

enum class OsDataModality { image, lidar, video, mcap, splat, rrd, unknown };
UIKitIcon osDataModalityIcon(OsDataModality modality);
QString osDataModalityLabel(OsDataModality modality);

// The formats a dataset shows: the given ones, or ".mcap" for an mcap dataset without any.
std::vector<OsDataFormat> osEffectiveFormats(OsDataModality modality, const std::optional<std::vector<OsDataFormat>>& formats);

// A top-left to bottom-right gradient of the colour from opacity 0.05 to 0.13.
void osPaintCardPlate(QPainter& painter, const QRectF& rect, QRgb color);

// How much room a text overlay on a hero needs (an overlay chip at its top-left).
struct OsCardHeroOverlayClearance {
  QString text;
  bool hasLeadingIcon = false;
  OsTextStyle style;
  double textScale = 1.0;
  std::optional<int> maxLines;

  // The text environment of `context`: the kit's thin label style at the app's text scale.
  static OsCardHeroOverlayClearance of(const QWidget* context, bool hasLeadingIcon, const QString& text,
                                       double textScale = 1.0);
  // Top padding a hero plate of inner width `width` needs so its content starts below the overlay.
  double topPaddingFor(double width) const;
  // How much taller a card of outer width `cardWidth` must be; never negative.
  double extraExtentFor(double cardWidth) const;
};

// What a hero plate shows, computed from its inputs.
struct OsHeroPlateContent {
  QString headline;
  std::optional<QString> subLabel;
  std::vector<OsDataFormat> extraFormats;
  bool hasFormats = false;
};
OsHeroPlateContent osHeroPlateContent(OsDataModality modality, const std::optional<std::vector<OsDataFormat>>& formats,
                                      const std::optional<QString>& label);

class OsCardHeroPlate : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    OsDataModality modality = OsDataModality::unknown;
    std::optional<std::vector<OsDataFormat>> formats;
    std::optional<QString> label;
    std::optional<UIKitIcon> icon;
    std::optional<OsCardHeroOverlayClearance> overlayClearance;
  };
  explicit OsCardHeroPlate(Config config, QWidget* parent = nullptr);
  const OsHeroPlateContent& content() const { return content_; }
  double topPadding() const;
  int badgeCount() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  Config config_;
  OsHeroPlateContent content_;
  QWidget* badges_ = nullptr;
};

class OsHeroFormatScrim : public QWidget {
  Q_OBJECT
 public:
  OsHeroFormatScrim(OsDataModality modality, std::vector<OsDataFormat> formats, std::optional<QString> label,
                    QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace ostrel_ui_kit
