#include "ostrel_ui_kit/components/platform_specific/web/percents/ui_kit_web_categories_percents_line.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

std::vector<UIKitPercentsSegment> uiKitPercentsSegments(double width,
                                                       const std::vector<UIKitWebCategoriesPercentsLineItem>& items) {
  int nonZero = 0;
  for (const auto& i : items) {
    if (i.fraction != 0) ++nonZero;
  }
  const double available = width - 3.0 * nonZero;
  std::vector<UIKitPercentsSegment> out;
  double x = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].fraction == 0) continue;
    const double w = available * items[i].fraction;
    out.push_back({static_cast<int>(i), x, w});
    x += w;
    if (i + 1 < items.size()) x += 3;
  }
  return out;
}

QString uiKitPercentsValueText(const UIKitWebCategoriesPercentsLineItem& item) {
  if (item.count) {
    // "#,##0": thousands grouped with commas, whatever the locale.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(*item.count);
  }
  return QString::number(std::lround(item.fraction * 100)) + QStringLiteral("%");
}

QString uiKitPercentsTooltip(const UIKitWebCategoriesPercentsLineItem& item) {
  return item.label + QStringLiteral(": ") + (item.count ? QString::number(*item.count) : uiKitPercentsValueText(item));
}

namespace {

class Bar : public QWidget {
 public:
  Bar(double width, double height, std::vector<UIKitWebCategoriesPercentsLineItem> items,
      const std::function<QString(const UIKitWebCategoriesPercentsLineItem&)>& tooltip)
      : items_(std::move(items)) {
    setObjectName(QStringLiteral("os-percents-bar"));
    setFixedSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    segments_ = uiKitPercentsSegments(width, items_);
    // One hover area per segment (with its gap) carries the tooltip.
    for (const auto& s : segments_) {
      auto* area = new QWidget(this);
      area->setObjectName(QStringLiteral("os-percents-segment"));
      const bool last = s.item + 1 == static_cast<int>(items_.size());
      area->setGeometry(static_cast<int>(s.x), 0, static_cast<int>(std::ceil(s.width + (last ? 0 : 3))), height);
      const auto& item = items_[static_cast<size_t>(s.item)];
      UIKitTooltip::attach(area, {.message = tooltip ? tooltip(item) : uiKitPercentsTooltip(item)});
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 4, 4);
    p.setClipPath(clip);
    p.fillRect(rect(), QColor::fromRgba(UIKitColor::getWebCardColor(this)));
    p.setPen(Qt::NoPen);
    for (const auto& s : segments_) {
      p.setBrush(QColor::fromRgba(items_[static_cast<size_t>(s.item)].color));
      p.drawRoundedRect(QRectF(s.x, 0, s.width, height()), 4, 4);
    }
  }

 private:
  std::vector<UIKitWebCategoriesPercentsLineItem> items_;
  std::vector<UIKitPercentsSegment> segments_;
};

class LegendEntry : public QWidget {
 public:
  explicit LegendEntry(const UIKitWebCategoriesPercentsLineItem& item) : color_(item.color) {
    setObjectName(QStringLiteral("os-percents-legend-entry"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 0, 6);
    row->setSpacing(0);
    const QRgb text = UIKitColor::getTextColor(this);
    auto* label = new OsTextLine(item.label, UIKitTheme::osBodyExtraSmall().withWeight(500), text);
    label->setContentsMargins(4, 0, 4, 0);
    row->addWidget(label);
    row->addSpacing(4);
    row->addWidget(new OsTextLine(uiKitPercentsValueText(item), UIKitTheme::osBodyExtraSmall().withWeight(700), text));
    row->addStretch(1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(color_));
    p.drawEllipse(QRectF(0, height() / 2.0 - 3, 6, 6));
  }

 private:
  QRgb color_;
};

}  // namespace

UIKitWebCategoriesPercentsLine::UIKitWebCategoriesPercentsLine(Config config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-percents-line"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (config_.expand) column->addStretch(1);
  bar_ = new Bar(config_.width, config_.height, config_.items, config_.tooltipBuilder);
  column->addWidget(bar_, 0, Qt::AlignHCenter);
  if (config_.showLegend && !config_.items.empty()) {
    column->addSpacing(6);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(0);
    const size_t k = config_.items.size();
    const size_t leftCount = (k + 1) / 2;
    left_ = new QWidget;
    auto* lv = new QVBoxLayout(left_);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    for (size_t i = 0; i < leftCount; ++i) lv->addWidget(new LegendEntry(config_.items[i]));
    lv->addStretch(1);
    legend->addWidget(left_, 1, Qt::AlignTop);
    if (k > 1) {
      right_ = new QWidget;
      auto* rv = new QVBoxLayout(right_);
      rv->setContentsMargins(0, 0, 0, 0);
      rv->setSpacing(0);
      for (size_t i = leftCount; i < k; ++i) rv->addWidget(new LegendEntry(config_.items[i]));
      rv->addStretch(1);
      legend->addWidget(right_, 1, Qt::AlignTop);
    }
    column->addLayout(legend);
  }
  if (config_.expand) column->addStretch(1);
}

QWidget* UIKitWebCategoriesPercentsLine::legendColumn(int index) const { return index == 0 ? left_ : right_; }

}  // namespace ostrel_ui_kit
