#pragma once
// The row of key figures that opens an entity's overview: value, icon and label per figure,
// either as fixed 200-pixel tiles with dividers or as tiles that grow with the text size.
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <vector>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace varnook {

struct OverviewStatItem {
  ostrel_ui_kit::UIKitIcon icon;
  QString value;  // formatted already
  QString label;
};

// Places boxes left to right, starting a new run when the next one would pass `maxWidth`;
// a box wider than the row gets a run of its own.
std::vector<QRectF> overviewWrapPositions(const std::vector<QSizeF>& sizes, double spacing, double runSpacing,
                                          double maxWidth);

// Adaptive tiles: 200 × the text scale, at most the available width.
double overviewStatTileWidth(double textScale, double availableWidth);
// Tiles narrower than 32 leave out the icon.
inline bool overviewStatShowsIcon(double tileWidth) { return tileWidth >= 32; }

class OverviewStatsRow : public QWidget {
 public:
  OverviewStatsRow(std::vector<OverviewStatItem> items, bool adaptive, QWidget* parent = nullptr);
  void setTextScale(double scale);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }
  std::vector<QWidget*> tiles() const { return tiles_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void rebuild();
  std::vector<QRectF> positionsFor(double width) const;
  std::vector<OverviewStatItem> items_;
  bool adaptive_;
  double textScale_ = 1;
  double builtTileWidth_ = -1;
  std::vector<QWidget*> tiles_;
};

}  // namespace varnook
