#include "ostrel_ui_kit/components/platform_specific/web/cards/os_project_card.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card_hero.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_grid_card.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_text_button.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/layout/os_card_grid.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

OsStatusDotLabel::OsStatusDotLabel(UIKitStatus status, int maxLines, QWidget* parent)
    : QWidget(parent), status_(status), maxLines_(maxLines) {
  setObjectName(QStringLiteral("os-status-dot-label"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString OsStatusDotLabel::text() const {
  const auto look = uiKitStatusLook(status_);
  return look ? look->text : QString();
}

QRgb OsStatusDotLabel::dotColor() const {
  const auto look = uiKitStatusLook(status_);
  return look ? look->color : 0;
}

QSize OsStatusDotLabel::sizeHint() const {
  const QFontMetricsF fm(UIKitTheme::labelSm().toFont());
  return QSize(static_cast<int>(std::ceil(14 + fm.horizontalAdvance(text()))),
               static_cast<int>(std::ceil(UIKitTheme::labelSm().lineHeightPx())));
}

void OsStatusDotLabel::paintEvent(QPaintEvent*) {
  if (text().isEmpty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QStringList lines = osWrapText(text(), UIKitTheme::labelSm().toFont(), width() - 14, maxLines_);
  const double lh = UIKitTheme::labelSm().lineHeightPx();
  const double top = (height() - lines.size() * lh) / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(dotColor()));
  p.drawEllipse(QRectF(0, top + lh / 2 - 4, 8, 8));
  p.setFont(UIKitTheme::labelSm().toFont());
  p.setPen(QColor::fromRgba(UIKitColor::getServiceReadyColor(this)));
  double y = top;
  for (const QString& l : lines) {
    p.drawText(QRectF(14, y, width() - 14, lh), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, l);
    y += lh;
  }
}

namespace {

class ProjectHero : public QWidget {
 public:
  explicit ProjectHero(UIKitIcon icon) : icon_(std::move(icon)) { setObjectName(QStringLiteral("os-project-card-hero")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRgb brand = osBrandAccent(this);
    osPaintCardPlate(p, rect(), brand);
    paintUIKitIcon(p, QRectF(width() / 2.0 - 20, height() / 2.0 - 20, 40, 40), icon_,
                   osWithAlpha(OsAccentForeground::harmonizeForeground(brand, this), 0.6));
  }

 private:
  UIKitIcon icon_;
};

// A row: glyph, 6-pixel gap and a label of at most `maxLines` lines, in the given colour.
QWidget* glyphLabel(const std::optional<UIKitIcon>& icon, const QString& label, const OsTextStyle& style, QRgb color,
                    int maxLines) {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(6);
  if (icon) h->addWidget(new OsIconView(*icon, 16, color), 0, Qt::AlignTop);
  auto* text = new UIKitWebTextButton({.label = label, .textStyle = style.withColor(color), .maxLines = maxLines});
  h->addWidget(text, 1);
  UIKitTooltip::attach(row, {.message = label});
  return row;
}

}  // namespace

OsProjectCard::OsProjectCard(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-project-card"));
  // The summary form needs the text-scaled heights; without them it falls back to the full form.
  if (config_.summary && !config_.adaptiveCards) config_.summary = false;
  const OsProjectCardGeometry geometry{config_.textScale};
  if (config_.adaptiveCards) {
    bodyHeight_ = geometry.bodyHeight();
    footerHeight_ = config_.summary ? geometry.summaryFooterHeight() : geometry.footerHeight();
  }
  const QRgb tertiary = UIKitColor::getForeground3(this);

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(0);
  if (config_.identityBuilder) {
    titleRow->addWidget(config_.identityBuilder(), 0, Qt::AlignTop);
    titleRow->addSpacing(8);
  }
  title_ = new UIKitWebTextButton({.label = config_.name,
                                   .textStyle = UIKitTheme::titleMd(),
                                   .onPressed = config_.onTap,
                                   .tooltip = config_.adaptiveCards ? std::optional<QString>(config_.name) : std::nullopt,
                                   .maxLines = config_.adaptiveCards ? 2 : 1});
  title_->setObjectName(QStringLiteral("os-project-card-title"));
  titleRow->addWidget(title_, 1);
  column->addLayout(titleRow);
  column->addStretch(1);
  const QString description = config_.description.value_or(QString());
  const QString taskType = config_.taskTypeLabel.value_or(QString());
  const UIKitIcon taskIcon = config_.taskTypeIcon.value_or(UIKitIcon::fromCodePoint(0xF0AE, UIKitIconFamily::light));
  if (!description.isEmpty()) {
    showsDescription_ = true;
    column->addWidget(new UIKitWebTextButton(
        {.label = description, .textStyle = UIKitTheme::bodySm().withColor(tertiary), .maxLines = 2}));
  } else if (!taskType.isEmpty()) {
    showsTaskType_ = true;
    if (config_.adaptiveCards) {
      column->addWidget(glyphLabel(taskIcon, taskType, UIKitTheme::bodySm(), tertiary, 2));
    } else {
      column->addWidget(new OsCardStatsLine({{taskIcon, taskType}}));
    }
  }

  OsGridCardFooter footer;
  if (config_.summary) {
    auto* leading = new QWidget;
    auto* h = new QHBoxLayout(leading);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    const bool hasStatus = config_.status != UIKitStatus::none;
    if (hasStatus) h->addWidget(new OsStatusDotLabel(config_.status, 2));
    if (hasStatus && !config_.visibilityLabel.isEmpty()) h->addSpacing(8);
    if (!config_.visibilityLabel.isEmpty()) {
      auto* visibility = glyphLabel(config_.visibilityIcon, config_.visibilityLabel, UIKitTheme::labelSm(),
                                    UIKitColor::getServiceReadyColor(this), 2);
      visibility->setObjectName(QStringLiteral("os-project-card-visibility"));
      h->addWidget(visibility);
    }
    footer.leading = leading;
  } else if (config_.status != UIKitStatus::none) {
    footer.middle = new OsStatusDotLabel(config_.status, 1);
  }
  if (!config_.menuItems.empty()) footer.trailing = new OsCardMenuButton(config_.menuItems, 250);

  OsGridCard::Config c;
  if (!config_.summary) c.hero = new ProjectHero(config_.heroIcon.value_or(UIKitIcon::fromCodePoint(0xF492, UIKitIconFamily::solid)));
  c.body = body;
  c.bodyHeight = bodyHeight_;
  c.footerHeight = footerHeight_;
  c.footer = footer;
  c.alwaysShowFooter = true;
  if (!config_.summary && !config_.visibilityLabel.isEmpty()) {
    c.label = config_.visibilityLabel;
    c.labelIcon = config_.visibilityIcon;
  }
  c.showFavorite = config_.showFavorite;
  c.favorited = config_.favorited;
  c.onToggleFavorite = config_.onToggleFavorite;
  c.onTap = config_.onTap;
  c.loading = config_.loading;
  grid_ = new OsGridCard(std::move(c), this);
}

void OsProjectCard::resizeEvent(QResizeEvent*) { grid_->setGeometry(rect()); }

namespace {

// A bar of a fraction of its row's width, filled with the panel border colour.
class FractionBar : public QWidget {
 public:
  FractionBar(double fraction, int height, Qt::Alignment align) : fraction_(fraction), align_(align) {
    setFixedHeight(height);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const double w = width() * fraction_;
    const double x = (align_ & Qt::AlignRight) ? width() - w : 0;
    QPainter(this).fillRect(QRectF(x, 0, w, height()), QColor::fromRgba(UIKitColor::getWebBorderColor(this)));
  }

 private:
  double fraction_;
  Qt::Alignment align_;
};

}  // namespace

OsProjectCardSkeleton::OsProjectCardSkeleton(double textScale, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("os-project-card-skeleton"));
  const OsProjectCardGeometry g{textScale};
  auto* body = new QWidget;
  auto* v = new QVBoxLayout(body);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(8);
  v->addWidget(new FractionBar(0.8, 16, Qt::AlignLeft));
  v->addWidget(new FractionBar(1.0, 12, Qt::AlignLeft));
  v->addWidget(new FractionBar(0.6, 12, Qt::AlignLeft));
  v->addStretch(1);
  auto* leading = new QWidget;
  leading->setMinimumWidth(120);
  auto* h = new QHBoxLayout(leading);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new FractionBar(0.5, 12, Qt::AlignLeft), 1);
  h->addWidget(new FractionBar(0.5, 12, Qt::AlignRight), 1);
  grid_ = new OsGridCard({.body = body, .bodyHeight = g.bodyHeight(), .footerHeight = g.summaryFooterHeight(),
                          .footer = OsGridCardFooter{leading, nullptr, nullptr}, .alwaysShowFooter = true,
                          .loading = true},
                         this);
  grid_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OsProjectCardSkeleton::resizeEvent(QResizeEvent*) { grid_->setGeometry(rect()); }

}  // namespace ostrel_ui_kit
