#include "ostrel_ui_kit/foundation/layout/os_card_grid.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {
namespace {

double sanitizedScale(double s) { return std::isfinite(s) && s > 0 ? s : 1.0; }

}  // namespace

double osTextLineHeight(const OsTextStyle& style, double textScale) {
  return std::ceil(style.fontSize * sanitizedScale(textScale) * style.height.value_or(1.5));
}

double OsCompactDatasetGeometry::bodyHeight() const {
  const double s = textScale;
  return std::max(24.0, 2 * osTextLineHeight(UIKitTheme::titleMd(), s)) + 32 +
         std::max(16.0, osTextLineHeight(UIKitTheme::labelMd(), s)) + osTextLineHeight(UIKitTheme::bodySm(), s) + 16;
}

double OsCompactDatasetGeometry::footerHeight() const {
  return std::max(40.0, osTextLineHeight(UIKitTheme::bodySm(), textScale) + 16);
}

double OsCompactDatasetGeometry::heroHeight() const {
  return std::max(44.0, osTextLineHeight(UIKitTheme::labelSm(), textScale) + 24) +
         std::max(16.0, osTextLineHeight(UIKitTheme::codeSm(), textScale)) + 16;
}

double OsCompactDatasetGeometry::extent() const { return heroHeight() + bodyHeight() + footerHeight() + 16 + 2; }

double OsProjectCardGeometry::titleHeight() const {
  return std::max(24.0, 2 * osTextLineHeight(UIKitTheme::titleMd(), textScale));
}

double OsProjectCardGeometry::descriptionHeight() const { return 2 * osTextLineHeight(UIKitTheme::bodySm(), textScale); }

double OsProjectCardGeometry::bodyHeight() const { return titleHeight() + 32 + 8 + descriptionHeight(); }

double OsProjectCardGeometry::footerHeight() const {
  return std::max(40.0, osTextLineHeight(UIKitTheme::labelSm(), textScale) + 16);
}

double OsProjectCardGeometry::summaryFooterHeight() const {
  return std::max(48.0, 2 * osTextLineHeight(UIKitTheme::labelSm(), textScale) + 16);
}

double OsProjectCardGeometry::heroHeight() const {
  return (osTextLineHeight(UIKitTheme::osLabelThin(), textScale) + 16 + 4 + 2) * 2 + 40;
}

double OsProjectCardGeometry::extentFor(double width, bool summary) const {
  if (summary) return bodyHeight() + summaryFooterHeight() + 16 + 2;
  const double w = std::min(std::isfinite(width) ? std::max(0.0, width) : 350.0, 350.0);
  const double grown = w + std::max(bodyHeight() - 104, 0.0) + footerHeight() - 40;
  return std::max(grown, heroHeight() + bodyHeight() + footerHeight() + 16 + 2);
}

OsGridArrangement OsCompactDatasetGridDelegate::layout(double extent) const {
  const double e = std::isfinite(extent) ? std::max(0.0, extent) : 0.0;
  const double bodySize = UIKitTheme::bodySm().fontSize;
  const bool enlarged = bodySize * sanitizedScale(textScale) > bodySize;
  const double limit = osWindowClass(e) == OsWindowClass::expanded && !enlarged ? 320 : 380;
  const int columns = std::max(1, static_cast<int>(std::ceil(e / (limit - 4))));
  return {columns, e / columns, OsCompactDatasetGeometry{textScale}.extent()};
}

OsGridArrangement OsProjectGridDelegate::layout(double extent) const {
  const double e = std::isfinite(extent) ? std::max(0.0, extent) : 0.0;
  const double scale = std::max(1.0, sanitizedScale(textScale));
  const int columns = std::max(1, static_cast<int>(std::floor(e / (320 * scale))));
  const double width = e / columns;
  return {columns, width, OsProjectCardGeometry{textScale}.extentFor(width, true)};
}

OsCardGridLayout::OsCardGridLayout(Rule rule, QWidget* parent) : QLayout(parent), rule_(std::move(rule)) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

OsCardGridLayout::~OsCardGridLayout() {
  for (QLayoutItem* item : items_) delete item;
}

void OsCardGridLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* OsCardGridLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<size_t>(index)] : nullptr;
}

QLayoutItem* OsCardGridLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = items_[static_cast<size_t>(index)];
  items_.erase(items_.begin() + index);
  return item;
}

int OsCardGridLayout::heightForWidth(int width) const {
  const OsGridArrangement a = rule_(width);
  const int rows = (count() + a.columns - 1) / std::max(1, a.columns);
  return static_cast<int>(std::ceil(rows * a.tileHeight));
}

QSize OsCardGridLayout::sizeHint() const { return QSize(320, heightForWidth(320)); }

QSize OsCardGridLayout::minimumSize() const { return QSize(0, 0); }

void OsCardGridLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const OsGridArrangement a = rule_(rect.width());
  const int columns = std::max(1, a.columns);
  for (int i = 0; i < count(); ++i) {
    const int row = i / columns, col = i % columns;
    // Edges are rounded from the exact positions so tiles meet without gaps.
    const int x0 = rect.x() + qRound(col * a.tileWidth), x1 = rect.x() + qRound((col + 1) * a.tileWidth);
    const int y0 = rect.y() + qRound(row * a.tileHeight), y1 = rect.y() + qRound((row + 1) * a.tileHeight);
    items_[static_cast<size_t>(i)]->setGeometry(QRect(x0, y0, x1 - x0, y1 - y0));
  }
}

}  // namespace ostrel_ui_kit
