#pragma once
// The common layout of grid cards (a hero that takes the height left over, a body and a footer
// bar of fixed heights inside an OsCard) and the grid that lays tiles out by a maximum width,
// building only the tiles in view.
#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

class OsCard;
class OsFavoriteStar;
class UIKitShimmerLoading;

struct OsGridCardFooter {
  QWidget* leading = nullptr;
  QWidget* middle = nullptr;
  QWidget* trailing = nullptr;
  bool empty() const { return !leading && !middle && !trailing; }
};

class OsGridCard : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QWidget* hero = nullptr;
    QWidget* body = nullptr;
    double bodyHeight = 84;
    double footerHeight = 40;
    std::optional<OsGridCardFooter> footer;
    bool alwaysShowFooter = false;
    std::optional<QString> label;
    std::optional<UIKitIcon> labelIcon;
    std::optional<OsTextStyle> labelStyle;
    bool showFavorite = false;
    bool favorited = false;
    std::function<void()> onToggleFavorite;
    std::optional<QString> favoriteSemanticLabel;
    std::optional<bool> selected;
    std::function<void()> onTap;
    bool loading = false;
    std::optional<QRgb> accentColor;
  };
  explicit OsGridCard(Config config, QWidget* parent = nullptr);
  OsCard* card() const { return card_; }
  QWidget* heroRegion() const { return heroRegion_; }
  QWidget* bodyBox() const { return bodyBox_; }
  QWidget* footerBar() const { return footerBar_; }  // null when not shown
  QWidget* labelChip() const { return labelChip_; }
  QWidget* checkBadge() const { return checkBadge_; }
  OsFavoriteStar* favoriteStar() const { return star_; }
  bool isSelected() const { return config_.selected.value_or(false); }
  QRgb accent() const;

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  Config config_;
  OsCard* card_ = nullptr;
  UIKitShimmerLoading* shimmer_ = nullptr;
  QWidget* heroRegion_ = nullptr;
  QWidget* bodyBox_ = nullptr;
  QWidget* footerBar_ = nullptr;
  QWidget* labelChip_ = nullptr;
  QWidget* checkBadge_ = nullptr;
  OsFavoriteStar* star_ = nullptr;
  bool doublePress_ = false;
};

// Where the tiles of a grid go: equal columns, one tile size and the gaps between them.
struct OsGridLayoutPlan {
  int columns = 1;
  double tileWidth = 0;
  double tileHeight = 0;
  double mainAxisSpacing = 0;
  double crossAxisSpacing = 0;
  bool operator==(const OsGridLayoutPlan&) const = default;

  int rowCount(int count) const { return count <= 0 ? 0 : (count + columns - 1) / columns; }
  double contentHeight(int count) const;
  // The rectangle of tile `index` in content coordinates.
  QRectF tileRect(int index) const;
};

// A regular grid of tiles at most `maxCrossAxisExtent` wide: ceil(width / (that + cross spacing))
// equal columns, tiles as tall as their width over the aspect ratio.
OsGridLayoutPlan osMaxCrossAxisGridLayout(double width, double maxCrossAxisExtent, double mainAxisSpacing,
                                          double crossAxisSpacing, double childAspectRatio);
// The grid view's rule: tiles at most `maxCrossAxisExtent` − 4 wide, one spacing both ways.
OsGridLayoutPlan osMaxExtentGridLayout(double width, double maxCrossAxisExtent, double spacing, double childAspectRatio);

class UIKitWebGridView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  struct Config {
    int count = 0;
    std::function<QWidget*(int index)> builder;
    double maxCrossAxisExtent = 300;
    double spacing = 4;
    double childAspectRatio = 1;
    // Replaces the computed layout when given.
    std::function<OsGridLayoutPlan(double width)> gridDelegate;
  };
  explicit UIKitWebGridView(Config config, QWidget* parent = nullptr);
  ~UIKitWebGridView() override;
  void setConfig(Config config);
  const OsGridLayoutPlan& layoutPlan() const { return look_; }
  // Indices of the tiles built now (those in and just around the viewport).
  std::vector<int> builtIndices() const;
  QWidget* tile(int index) const;

 protected:
  void resizeEvent(QResizeEvent*) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent*) override;

 private:
  void relayout();
  void placeTiles();
  Config config_;
  OsGridLayoutPlan look_;
  std::map<int, QPointer<QWidget>> tiles_;
};

}  // namespace ostrel_ui_kit
