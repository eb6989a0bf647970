#include "varnook/common/overview/overview_stats_row.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace varnook {

namespace {

using ostrel_ui_kit::OsIconView;
using ostrel_ui_kit::OsTextLine;
using ostrel_ui_kit::OstrelTokenTheme;

constexpr double kFixedTile = 200;
constexpr double kDividerRoom = 1 + 32;

// A fixed tile and, unless it is the last, its divider and the space after it.
class FixedTile : public QWidget {
 public:
  FixedTile(const OverviewStatItem& item, bool divider, QWidget* parent) : QWidget(parent), divider_(divider) {
    setFixedWidth(static_cast<int>(kFixedTile + (divider ? kDividerRoom : 0)));
    const auto tokens = OstrelTokenTheme::of(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, divider ? static_cast<int>(kDividerRoom) : 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    auto valueStyle = ostrel_ui_kit::UIKitTheme::osHeading3().withWeight(700);
    column->addWidget(new OsTextLine(item.value, valueStyle, tokens.textPrimary, this));
    column->addSpacing(16);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->addWidget(new OsIconView(item.icon, 16, tokens.textSecondary, this));
    row->addSpacing(16);
    row->addWidget(new OsTextLine(item.label, ostrel_ui_kit::UIKitTheme::osBodyRegular().withWeight(700),
                                  tokens.textSecondary, this),
                   1);
    column->addLayout(row);
    column->addStretch(1);
    setMinimumHeight(std::max(100, column->sizeHint().height()));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!divider_) return;
    QPainter p(this);
    const int top = (height() - 100) / 2;
    p.fillRect(QRect(static_cast<int>(kFixedTile), top, 1, 100),
               QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebBorderColor(this)));
  }

 private:
  bool divider_;
};

}  // namespace

std::vector<QRectF> overviewWrapPositions(const std::vector<QSizeF>& sizes, double spacing, double runSpacing,
                                          double maxWidth) {
  std::vector<QRectF> out;
  double x = 0, y = 0, runHeight = 0;
  bool runEmpty = true;
  for (const auto& size : sizes) {
    if (!runEmpty && x + size.width() > maxWidth) {
      y += runHeight + runSpacing;
      x = 0;
      runHeight = 0;
      runEmpty = true;
    }
    out.emplace_back(QPointF(x, y), size);
    x += size.width() + spacing;
    runHeight = std::max(runHeight, size.height());
    runEmpty = false;
  }
  return out;
}

double overviewStatTileWidth(double textScale, double availableWidth) {
  const double scale = std::isfinite(textScale) && textScale > 0 ? textScale : 1.0;
  const double width = 200 * scale;
  return std::isfinite(availableWidth) ? std::min(width, std::max(availableWidth, 0.0)) : width;
}

OverviewStatsRow::OverviewStatsRow(std::vector<OverviewStatItem> items, bool adaptive, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), adaptive_(adaptive) {
  setObjectName("jx-overview-stats-row");
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  rebuild();
}

void OverviewStatsRow::setTextScale(double scale) {
  textScale_ = scale;
  builtTileWidth_ = -1;
  rebuild();
}

void OverviewStatsRow::rebuild() {
  const double tileWidth = adaptive_ ? overviewStatTileWidth(textScale_, width() > 0 ? width() : 1e9) : kFixedTile;
  if (tileWidth == builtTileWidth_) return;
  builtTileWidth_ = tileWidth;
  for (QWidget* tile : tiles_) delete tile;
  tiles_.clear();
  const auto tokens = OstrelTokenTheme::of(this);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    if (!adaptive_) {
      tiles_.push_back(new FixedTile(item, i + 1 < items_.size(), this));
      continue;
    }
    auto* tile = new QWidget(this);
    tile->setFixedWidth(static_cast<int>(std::floor(tileWidth)));
    // Read together: value and label are one node for screen readers.
    tile->setAccessibleName(item.value + QStringLiteral(" ") + item.label);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new OsTextLine(item.value, tokens.title, tokens.textPrimary, tile));
    column->addSpacing(8);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    if (overviewStatShowsIcon(tileWidth)) {
      row->addWidget(new OsIconView(item.icon, 16, tokens.textSecondary, tile));
      row->addSpacing(8);
    }
    row->addWidget(new OsTextLine(item.label, tokens.bodySmall, tokens.textSecondary, tile), 1);
    column->addLayout(row);
    tiles_.push_back(tile);
  }
  for (QWidget* tile : tiles_) tile->show();
  resizeEvent(nullptr);
  updateGeometry();
}

std::vector<QRectF> OverviewStatsRow::positionsFor(double width) const {
  std::vector<QSizeF> sizes;
  for (QWidget* tile : tiles_) sizes.emplace_back(tile->width(), std::max(tile->sizeHint().height(), tile->minimumHeight()));
  return overviewWrapPositions(sizes, adaptive_ ? 32 : 0, 16, width);
}

int OverviewStatsRow::heightForWidth(int width) const {
  double bottom = 0;
  for (const auto& r : positionsFor(width)) bottom = std::max(bottom, r.bottom());
  return static_cast<int>(std::ceil(bottom));
}

QSize OverviewStatsRow::sizeHint() const {
  double right = 0;
  for (const auto& r : positionsFor(1e9)) right = std::max(right, r.right());
  return {static_cast<int>(std::ceil(right)), heightForWidth(static_cast<int>(std::ceil(right)))};
}

void OverviewStatsRow::resizeEvent(QResizeEvent*) {
  if (adaptive_ && overviewStatTileWidth(textScale_, width()) != builtTileWidth_) {
    rebuild();
    return;
  }
  const auto positions = positionsFor(width());
  for (std::size_t i = 0; i < tiles_.size(); ++i) tiles_[i]->setGeometry(positions[i].toRect());
}

}  // namespace varnook
