#include "ostrel_ui_kit/components/platform_specific/web/cards/os_grid_card.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

namespace ostrel_ui_kit {

namespace {

// The hero with what lies over it: selection tint and check badge, label chip, favourite star.
class HeroRegion : public QWidget {
 public:
  explicit HeroRegion(QWidget* hero) : hero_(hero) {
    setObjectName(QStringLiteral("os-grid-card-hero"));
    if (hero_) hero_->setParent(this);
  }
  QWidget* hero() const { return hero_; }
  std::vector<std::pair<QWidget*, Qt::Alignment>> overlays;
  std::vector<int> insets;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor::fromRgba(UIKitColor::getWebCanvasColor(this)));
  }
  void resizeEvent(QResizeEvent*) override {
    if (hero_) hero_->setGeometry(rect());
    for (size_t i = 0; i < overlays.size(); ++i) {
      QWidget* w = overlays[i].first;
      const int inset = insets[i];
      const QSize s = w->sizeHint().expandedTo(w->minimumSize());
      if (overlays[i].second & Qt::AlignRight) {
        w->setGeometry(width() - inset - s.width(), inset, s.width(), s.height());
      } else if (overlays[i].second == Qt::Alignment()) {
        w->setGeometry(rect());
      } else {
        w->setGeometry(inset, inset, std::min(s.width(), width() - 2 * inset), s.height());
      }
      w->raise();
    }
  }

 private:
  QWidget* hero_;
};

// The selected look over the hero: a tint and a check badge at the top-left.
class SelectionOverlay : public QWidget {
 public:
  explicit SelectionOverlay(QRgb accent) : accent_(accent) {
    setObjectName(QStringLiteral("os-grid-card-check"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(osWithAlpha(accent_, 0.18)));
    const QRectF badge(16, 16, 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(accent_));
    p.drawEllipse(badge);
    paintUIKitIcon(p, QRectF(badge.center().x() - 5.6, badge.center().y() - 5.6, 11.2, 11.2),
                   UIKitIcon::fromCodePoint(0xF00C, UIKitIconFamily::solid), 0xFFFFFFFF);
  }

 private:
  QRgb accent_;
};

class FooterBar : public QWidget {
 public:
  FooterBar(double height, QRgb border) : border_(border) {
    setObjectName(QStringLiteral("os-grid-card-footer"));
    setFixedHeight(static_cast<int>(std::lround(height)));
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRectF(0, 0, width(), 1), QColor::fromRgba(border_)); }

 private:
  QRgb border_;
};

}  // namespace

OsGridCard::OsGridCard(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-grid-card"));
  const QRgb accentColor = accent();
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (config_.hero) {
    auto* region = new HeroRegion(config_.hero);
    heroRegion_ = region;
    if (isSelected()) {
      checkBadge_ = new SelectionOverlay(accentColor);
      checkBadge_->setParent(region);
      region->overlays.emplace_back(checkBadge_, Qt::Alignment());
      region->insets.push_back(0);
    } else if (config_.label) {
      UIKitChip::Config chip;
      chip.label = *config_.label;
      chip.icon = config_.labelIcon;
      chip.textStyle = config_.labelStyle;
      chip.bordered = true;
      auto* c = new UIKitChip(chip, region);
      c->setObjectName(QStringLiteral("os-grid-card-label"));
      labelChip_ = c;
      region->overlays.emplace_back(c, Qt::AlignLeft | Qt::AlignTop);
      region->insets.push_back(16);
    }
    if (config_.showFavorite) {
      star_ = new OsFavoriteStar(config_.favorited, config_.onToggleFavorite,
                                 config_.favoriteSemanticLabel.value_or(QString()), region);
      region->overlays.emplace_back(star_, Qt::AlignRight | Qt::AlignTop);
      region->insets.push_back(config_.onToggleFavorite ? 4 : 16);
    }
    column->addWidget(region, 1);
  }
  bodyBox_ = new QWidget;
  bodyBox_->setObjectName(QStringLiteral("os-grid-card-body"));
  bodyBox_->setFixedHeight(static_cast<int>(std::lround(config_.bodyHeight)));
  auto* bodyLayout = new QVBoxLayout(bodyBox_);
  bodyLayout->setContentsMargins(16, 16, 16, 16);
  if (config_.body) bodyLayout->addWidget(config_.body);
  column->addWidget(bodyBox_);
  const bool footerShown = config_.alwaysShowFooter || (config_.footer && !config_.footer->empty());
  if (footerShown) {
    footerBar_ = new FooterBar(config_.footerHeight, isSelected() ? accentColor : UIKitColor::getWebBorderColor(this));
    auto* row = new QHBoxLayout(footerBar_);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(0);
    const OsGridCardFooter f = config_.footer.value_or(OsGridCardFooter{});
    row->addWidget(f.leading ? f.leading : new QWidget, 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (f.middle) {
      row->addWidget(f.middle, 0, Qt::AlignVCenter);
      row->addStretch(1);
    }
    row->addWidget(f.trailing ? f.trailing : new QWidget, 0, Qt::AlignVCenter);
    column->addWidget(footerBar_);
  }
  if (!config_.hero) column->addStretch(1);

  card_ = new OsCard({.selected = isSelected(), .interactive = true, .margin = QMargins(8, 0, 8, 16),
                      .accentColor = config_.accentColor, .onTap = config_.onTap},
                     content);
  shimmer_ = new UIKitShimmerLoading(card_, config_.loading, this);
}

QRgb OsGridCard::accent() const { return config_.accentColor.value_or(osBrandAccent(this)); }

void OsGridCard::resizeEvent(QResizeEvent*) { shimmer_->setGeometry(rect()); }

void OsGridCard::mousePressEvent(QMouseEvent* e) {
  doublePress_ = false;
  e->accept();
}

void OsGridCard::mouseDoubleClickEvent(QMouseEvent* e) {
  doublePress_ = true;  // the first click of the pair already ran the tap
  e->accept();
}

void OsGridCard::mouseReleaseEvent(QMouseEvent* e) {
  const bool second = doublePress_;
  doublePress_ = false;
  if (e->button() != Qt::LeftButton || second || !rect().contains(e->position().toPoint())) return;
  if (config_.onTap) {
    auto tap = config_.onTap;
    tap();
  }
}

// ---------------------------------------------------------------------------------------------

double OsGridLayoutPlan::contentHeight(int count) const {
  const int rows = rowCount(count);
  return rows == 0 ? 0 : rows * tileHeight + (rows - 1) * mainAxisSpacing;
}

QRectF OsGridLayoutPlan::tileRect(int index) const {
  const int row = index / columns;
  const int col = index % columns;
  return QRectF(col * (tileWidth + crossAxisSpacing), row * (tileHeight + mainAxisSpacing), tileWidth, tileHeight);
}

OsGridLayoutPlan osMaxCrossAxisGridLayout(double width, double maxCrossAxisExtent, double mainAxisSpacing,
                                          double crossAxisSpacing, double childAspectRatio) {
  OsGridLayoutPlan s;
  const double maxTile = std::max(1.0, maxCrossAxisExtent);
  s.columns = std::max(1, static_cast<int>(std::ceil(std::max(0.0, width) / (maxTile + crossAxisSpacing))));
  s.tileWidth = std::max(0.0, (width - (s.columns - 1) * crossAxisSpacing) / s.columns);
  s.tileHeight = childAspectRatio > 0 ? s.tileWidth / childAspectRatio : s.tileWidth;
  s.mainAxisSpacing = mainAxisSpacing;
  s.crossAxisSpacing = crossAxisSpacing;
  return s;
}

OsGridLayoutPlan osMaxExtentGridLayout(double width, double maxCrossAxisExtent, double spacing, double childAspectRatio) {
  return osMaxCrossAxisGridLayout(width, maxCrossAxisExtent - 4, spacing, spacing, childAspectRatio);
}

UIKitWebGridView::UIKitWebGridView(Config config, QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("os-grid-view"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setAutoFillBackground(false);
  setConfig(std::move(config));
}

UIKitWebGridView::~UIKitWebGridView() = default;

void UIKitWebGridView::setConfig(Config config) {
  config_ = std::move(config);
  for (auto& [i, w] : tiles_) delete w.data();
  tiles_.clear();
  relayout();
}

std::vector<int> UIKitWebGridView::builtIndices() const {
  std::vector<int> out;
  for (const auto& [i, w] : tiles_) {
    if (w) out.push_back(i);
  }
  return out;
}

QWidget* UIKitWebGridView::tile(int index) const {
  auto it = tiles_.find(index);
  return it == tiles_.end() ? nullptr : it->second.data();
}

void UIKitWebGridView::relayout() {
  const double width = viewport()->width();
  look_ = config_.gridDelegate ? config_.gridDelegate(width)
                               : osMaxExtentGridLayout(width, config_.maxCrossAxisExtent, config_.spacing,
                                                       config_.childAspectRatio);
  look_.columns = std::max(1, look_.columns);
  const int content = static_cast<int>(std::ceil(look_.contentHeight(config_.count)));
  verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(std::max(1, static_cast<int>(look_.tileHeight / 4)));
  placeTiles();
}

void UIKitWebGridView::placeTiles() {
  if (config_.count <= 0 || !config_.builder || look_.tileHeight <= 0) {
    for (auto& [i, w] : tiles_) delete w.data();
    tiles_.clear();
    return;
  }
  const double offset = verticalScrollBar()->value();
  const double rowStride = look_.tileHeight + look_.mainAxisSpacing;
  // One row of cache on each side so a small scroll shows built tiles at once.
  const int firstRow = std::max(0, static_cast<int>(std::floor(offset / rowStride)) - 1);
  const int lastRow = static_cast<int>(std::floor((offset + viewport()->height()) / rowStride)) + 1;
  const int first = firstRow * look_.columns;
  const int last = std::min(config_.count - 1, (lastRow + 1) * look_.columns - 1);
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    if (it->first < first || it->first > last || !it->second) {
      delete it->second.data();
      it = tiles_.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = first; i <= last; ++i) {
    QPointer<QWidget>& slot = tiles_[i];
    if (!slot) {
      slot = config_.builder(i);
      if (!slot) continue;
      slot->setParent(viewport());
      slot->show();
    }
    const QRectF r = look_.tileRect(i).translated(0, -offset);
    const int left = static_cast<int>(std::lround(r.left()));
    const int top = static_cast<int>(std::lround(r.top()));
    slot->setGeometry(left, top, static_cast<int>(std::lround(r.right())) - left,
                      static_cast<int>(std::lround(r.bottom())) - top);
  }
}

void UIKitWebGridView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  relayout();
}

void UIKitWebGridView::scrollContentsBy(int, int) { placeTiles(); }

bool UIKitWebGridView::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::LayoutRequest) placeTiles();
  return QAbstractScrollArea::viewportEvent(e);
}

}  // namespace ostrel_ui_kit
