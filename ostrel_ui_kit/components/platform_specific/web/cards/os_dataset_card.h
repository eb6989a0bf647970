#pragma once
// The card of one dataset (or slice) in grids and rows, portrait or compact, whose heights
// follow the text scale; the portrait grid rule; and the loading placeholder of the same shape.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card_hero.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_grid_card.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

class OsTextLine;
class UIKitImageSlideshow;

struct OsPortraitDatasetGeometry {
  double textScale = 1.0;
  OsTextStyle metadataStyle;
  bool hasMetadata = true;
  bool separatePortraitIdentity = false;

  static constexpr double legacyBodyHeight = 84;
  double identityHeight() const;
  double bodyHeight() const;
  double footerHeight() const;
  // The tile height for a tile `baseExtent` tall with the legacy body and footer: the hero keeps
  // its height and the tile grows by what the text needs.
  double extentFor(double baseExtent, double heroExtraExtent = 0) const;
};

// The metadata line's style: the tokens' 13-pixel body style of `context`.
OsTextStyle osDatasetMetadataStyle(const QWidget* context);

struct OsPortraitDatasetGridDelegate {
  double textScale = 1.0;
  OsTextStyle metadataStyle;
  double maxCrossAxisExtent = 376;
  double childAspectRatio = 1;
  double mainAxisSpacing = 0;
  double crossAxisSpacing = 0;
  std::shared_ptr<const OsCardHeroOverlayClearance> overlayClearance;

  OsGridLayoutPlan layout(double width) const;
  bool shouldRelayout(const OsPortraitDatasetGridDelegate& old) const;
};

class OsDatasetCard : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QString title;
    std::optional<QString> ownerName;
    bool compact = false;
    bool adaptiveCards = false;
    bool separatePortraitIdentity = false;
    double textScale = 1.0;
    std::optional<OsCardHeroOverlayClearance> overlayClearance;
    OsDataModality modality = OsDataModality::unknown;
    std::optional<std::vector<OsDataFormat>> formats;
    std::optional<QString> modalityLabel;
    std::optional<UIKitIcon> modalityIcon;
    std::optional<QString> license;
    std::optional<QString> missingLicenseLabel;
    std::vector<QString> mediaUrls;
    std::function<QWidget*(const QString& url)> mediaImageBuilder;  // the page's image loader
    std::optional<QString> itemsCountText, tagsCountText, sizeText, statsSemanticLabel;
    std::function<QWidget*()> metadata;
    std::optional<QString> visibilityLabel;
    std::optional<UIKitIcon> visibilityIcon;
    std::optional<bool> selected;
    bool showFavorite = false;
    bool favorited = false;
    std::optional<QString> favoriteSemanticLabel;
    std::function<void()> onTap;
    std::vector<UIKitDropdownMenuButtonItem> menuItems;
    std::function<QWidget*()> identityBuilder;
    bool creating = false;
    std::function<QWidget*()> creatingFooterBuilder;
  };

  explicit OsDatasetCard(Config config, QWidget* parent = nullptr);
  const Config& config() const { return config_; }
  OsGridCard* gridCard() const { return grid_; }
  double bodyHeight() const { return bodyHeight_; }
  double footerHeight() const { return footerHeight_; }
  bool isHovered() const { return hovered_; }
  UIKitImageSlideshow* slideshow() const { return slideshow_; }
  // The one-line title's name part, coloured by hover.
  QRgb nameColor() const;
  // Text of the compact format strip and its accessibility label.
  QString stripText() const;
  QString stripLabel() const;

 protected:
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject*, QEvent*) override;

 private:
  QWidget* buildHero();
  QWidget* buildBody();
  void restyleTitle();
  Config config_;
  OsGridCard* grid_ = nullptr;
  QWidget* title_ = nullptr;
  UIKitImageSlideshow* slideshow_ = nullptr;
  double bodyHeight_ = 84;
  double footerHeight_ = 40;
  bool hovered_ = false;
};

class OsDatasetCardSkeleton : public QWidget {
  Q_OBJECT
 public:
  OsDatasetCardSkeleton(bool compact, bool hasMetadata, std::optional<QString> semanticLabel = std::nullopt,
                        double textScale = 1.0, QWidget* parent = nullptr);
  OsGridCard* gridCard() const { return grid_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  OsGridCard* grid_ = nullptr;
};

}  // namespace ostrel_ui_kit
