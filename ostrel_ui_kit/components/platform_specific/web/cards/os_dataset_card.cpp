#include "ostrel_ui_kit/components/platform_specific/web/cards/os_dataset_card.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card.h"
#include "ostrel_ui_kit/components/platform_specific/web/media/ui_kit_web_media.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/layout/os_card_grid.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

double OsPortraitDatasetGeometry::identityHeight() const {
  return std::max(24.0, osTextLineHeight(UIKitTheme::titleMd(), textScale) * (separatePortraitIdentity ? 2 : 1));
}

double OsPortraitDatasetGeometry::bodyHeight() const {
  const double m = hasMetadata ? osTextLineHeight(metadataStyle, textScale) + 8 : 0;
  const double h = identityHeight() + 32 + m + osTextLineHeight(UIKitTheme::bodySm(), textScale) + 8;
  return hasMetadata ? h : std::max(h, legacyBodyHeight);
}

double OsPortraitDatasetGeometry::footerHeight() const {
  return std::max(40.0, osTextLineHeight(UIKitTheme::bodySm(), textScale) + 16);
}

double OsPortraitDatasetGeometry::extentFor(double baseExtent, double heroExtraExtent) const {
  return baseExtent + std::max(bodyHeight() - legacyBodyHeight, 0.0) + (footerHeight() - 40) + heroExtraExtent;
}

OsTextStyle osDatasetMetadataStyle(const QWidget* context) { return OstrelTokenTheme::of(context).bodySmall; }

OsGridLayoutPlan OsPortraitDatasetGridDelegate::layout(double width) const {
  OsGridLayoutPlan look =
      osMaxCrossAxisGridLayout(width, maxCrossAxisExtent, mainAxisSpacing, crossAxisSpacing, childAspectRatio);
  const OsPortraitDatasetGeometry geometry{textScale, metadataStyle, true, false};
  const double extra = overlayClearance ? overlayClearance->extraExtentFor(look.tileWidth) : 0;
  look.tileHeight = geometry.extentFor(look.tileHeight, extra);
  return look;
}

bool OsPortraitDatasetGridDelegate::shouldRelayout(const OsPortraitDatasetGridDelegate& old) const {
  return old.textScale != textScale || !(old.metadataStyle == metadataStyle) ||
         old.maxCrossAxisExtent != maxCrossAxisExtent || old.childAspectRatio != childAspectRatio ||
         old.mainAxisSpacing != mainAxisSpacing || old.crossAxisSpacing != crossAxisSpacing ||
         old.overlayClearance != overlayClearance;
}

// ---------------------------------------------------------------------------------------------

namespace {

// "owner/name" on one line: the owner thin and tertiary, the name in the title style.
class TitleLine : public QWidget {
 public:
  TitleLine(QString owner, QString name, double textScale) : owner_(std::move(owner)), name_(std::move(name)) {
    setObjectName(QStringLiteral("os-dataset-card-title"));
    setFixedHeight(static_cast<int>(osTextLineHeight(UIKitTheme::titleMd(), textScale)));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }
  QRgb nameColor = 0xFFFFFFFF;
  QString shownText() const { return owner_.isEmpty() ? name_ : owner_ + QStringLiteral("/") + name_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QFont nameFont = UIKitTheme::titleMd().toFont();
    const QFont ownerFont = UIKitTheme::titleMd().withWeight(300).toFont();
    double x = 0;
    if (!owner_.isEmpty()) {
      const QString owner = owner_ + QStringLiteral("/");
      const QFontMetricsF fm(ownerFont);
      const QString shown = fm.elidedText(owner, Qt::ElideRight, width());
      p.setFont(ownerFont);
      p.setPen(QColor::fromRgba(UIKitColor::getForeground3(this)));
      p.drawText(QRectF(0, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
      x = fm.horizontalAdvance(shown);
    }
    const QFontMetricsF fm(nameFont);
    const QString shown = fm.elidedText(name_, Qt::ElideRight, std::max(0.0, width() - x));
    p.setFont(nameFont);
    p.setPen(QColor::fromRgba(nameColor));
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  }

 private:
  QString owner_;
  QString name_;
};

// The hero strip naming the formats: on a plate it fills the hero, on media only its content.
class FormatStrip : public QWidget {
 public:
  FormatStrip(const UIKitIcon& icon, const QString& text, bool code, bool onMedia) : onMedia_(onMedia) {
    setObjectName(QStringLiteral("os-dataset-card-strip"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    const QRgb color = onMedia ? 0xFFFFFFFF : OstrelTokenTheme::of(this).brandText;
    row->addWidget(new OsIconView(icon, 16, color));
    row->addWidget(new OsTextLine(text, code ? UIKitTheme::codeSm() : UIKitTheme::bodySm(), color), 1);
    v->addLayout(row);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (onMedia_) {
      p.fillRect(rect(), QColor::fromRgba(UIKitColor::overlayBackgroundDim));
    } else {
      osPaintCardPlate(p, rect(), osBrandAccent(this));
    }
  }

 private:
  bool onMedia_;
};

}  // namespace

OsDatasetCard::OsDatasetCard(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-dataset-card"));
  setAttribute(Qt::WA_Hover);
  if (config_.compact) {
    const OsCompactDatasetGeometry g{config_.textScale};
    bodyHeight_ = g.bodyHeight();
    footerHeight_ = g.footerHeight();
  } else if (config_.metadata || config_.adaptiveCards || config_.separatePortraitIdentity) {
    const OsPortraitDatasetGeometry g{config_.textScale, osDatasetMetadataStyle(this), static_cast<bool>(config_.metadata),
                                      config_.separatePortraitIdentity};
    bodyHeight_ = g.bodyHeight();
    footerHeight_ = g.footerHeight();
  }

  OsGridCardFooter footer;
  if (config_.creating) {
    if (config_.creatingFooterBuilder) footer.leading = config_.creatingFooterBuilder();
  } else {
    const QString license = config_.license.value_or(QString());
    if (!license.isEmpty()) {
      footer.middle = new OsLicenseChip(license);
    } else if (config_.missingLicenseLabel) {
      footer.middle = new OsLicenseChip(*config_.missingLicenseLabel);
    }
    if (!config_.menuItems.empty()) footer.trailing = new OsCardMenuButton(config_.menuItems, 150);
  }

  OsGridCard::Config c;
  c.hero = buildHero();
  c.body = buildBody();
  c.bodyHeight = bodyHeight_;
  c.footerHeight = footerHeight_;
  c.footer = footer;
  c.alwaysShowFooter = true;
  c.label = config_.visibilityLabel;
  c.labelIcon = config_.visibilityIcon;
  if (!config_.compact && config_.overlayClearance) c.labelStyle = config_.overlayClearance->style;
  c.showFavorite = config_.showFavorite && !config_.creating;
  c.favorited = config_.favorited;
  c.favoriteSemanticLabel = config_.favoriteSemanticLabel;
  c.selected = config_.selected;
  if (!config_.creating) c.onTap = config_.onTap;
  grid_ = new OsGridCard(std::move(c), this);
  restyleTitle();
}

QWidget* OsDatasetCard::buildHero() {
  const std::vector<OsDataFormat> formats = osEffectiveFormats(config_.modality, config_.formats);
  const bool media = !config_.mediaUrls.empty();
  const UIKitIcon icon = config_.modalityIcon.value_or(osDataModalityIcon(config_.modality));
  if (config_.compact) {
    auto* strip = new FormatStrip(icon, stripText(), !formats.empty(), media);
    strip->setAccessibleName(stripLabel());
    UIKitTooltip::attach(strip, {.message = stripLabel()});
    return strip;
  }
  if (!media) {
    return new OsCardHeroPlate({.modality = config_.modality,
                                .formats = config_.formats,
                                .label = config_.modalityLabel,
                                .icon = config_.modalityIcon,
                                .overlayClearance = config_.overlayClearance});
  }
  // Media: the slideshow (advancing while hovered) with the format scrim at its bottom.
  auto* hero = new QWidget;
  hero->setObjectName(QStringLiteral("os-dataset-card-media"));
  slideshow_ = new UIKitImageSlideshow({.urls = config_.mediaUrls,
                                        .autoPlay = false,
                                        .indicatorBottomPadding = 10,
                                        .autoPlayWithVideos = config_.modality == OsDataModality::mcap,
                                        .onVideoTap = config_.creating ? std::function<void()>() : config_.onTap,
                                        .imageBuilder = config_.mediaImageBuilder},
                                       hero);
  auto* v = new QVBoxLayout(hero);
  v->setContentsMargins(0, 0, 0, 0);
  v->addStretch(1);
  v->addWidget(new OsHeroFormatScrim(config_.modality, formats, config_.modalityLabel));
  hero->installEventFilter(this);
  return hero;
}

QString OsDatasetCard::stripText() const {
  const std::vector<OsDataFormat> formats = osEffectiveFormats(config_.modality, config_.formats);
  const QString label = config_.modalityLabel.value_or(osDataModalityLabel(config_.modality));
  if (formats.empty()) return label;
  QStringList texts;
  for (const auto& f : formats) texts << f.text;
  return texts.join(QStringLiteral(" · "));
}

QString OsDatasetCard::stripLabel() const {
  return config_.modalityLabel.value_or(osDataModalityLabel(config_.modality)) + QStringLiteral(": ") + stripText();
}

QWidget* OsDatasetCard::buildBody() {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* identity = new QHBoxLayout;
  identity->setSpacing(0);
  if (!config_.creating && config_.identityBuilder) {
    identity->addWidget(config_.identityBuilder());
    identity->addSpacing(8);
  }
  const QString owner = config_.ownerName.value_or(QString());
  const bool twoLine = config_.compact || config_.separatePortraitIdentity;
  const QString fullName = owner.isEmpty() ? config_.title : owner + QStringLiteral("/") + config_.title;
  if (twoLine && !owner.isEmpty()) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("os-dataset-card-title"));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new OsTextLine(owner + QStringLiteral("/"), UIKitTheme::titleMd().withWeight(300),
                                UIKitColor::getForeground3(this)));
    v->addWidget(new OsTextLine(config_.title, UIKitTheme::titleMd(), UIKitColor::getTextColor(this)));
    box->setAccessibleName(fullName);
    title_ = box;
  } else {
    auto* line = new TitleLine(owner, config_.title, config_.textScale);
    if (twoLine) line->setFixedHeight(static_cast<int>(2 * osTextLineHeight(UIKitTheme::titleMd(), config_.textScale)));
    line->setAccessibleName(fullName);
    title_ = line;
  }
  if (twoLine || config_.metadata) UIKitTooltip::attach(title_, {.message = fullName});
  if (!config_.creating && config_.onTap) {
    title_->setCursor(Qt::PointingHandCursor);
    title_->installEventFilter(this);
  }
  identity->addWidget(title_, 1);
  column->addLayout(identity);
  if (!config_.compact && config_.metadata) {
    column->addSpacing(8);
    column->addWidget(config_.metadata());
    column->addSpacing(8);
  }
  column->addStretch(1);
  auto* stats = new OsCardStatsLine({{UIKitIcon::fromCodePoint(0x23, UIKitIconFamily::light), config_.itemsCountText},
                                     {UIKitIcon::fromCodePoint(0xF02C, UIKitIconFamily::light), config_.tagsCountText},
                                     {UIKitIcon::fromCodePoint(0xF0C7, UIKitIconFamily::light), config_.sizeText}});
  if (config_.statsSemanticLabel) stats->setAccessibleName(*config_.statsSemanticLabel);
  column->addWidget(stats);
  return body;
}

QRgb OsDatasetCard::nameColor() const {
  return hovered_ ? OstrelTokenTheme::of(this).brandText : UIKitColor::getTextColor(this);
}

void OsDatasetCard::restyleTitle() {
  if (auto* line = dynamic_cast<TitleLine*>(title_)) {
    line->nameColor = nameColor();
    line->update();
  }
}

void OsDatasetCard::enterEvent(QEnterEvent*) {
  hovered_ = true;
  restyleTitle();
  if (slideshow_) slideshow_->setAutoPlay(true);
}

void OsDatasetCard::leaveEvent(QEvent*) {
  hovered_ = false;
  restyleTitle();
  if (slideshow_) slideshow_->setAutoPlay(false);
}

void OsDatasetCard::resizeEvent(QResizeEvent*) { grid_->setGeometry(rect()); }

bool OsDatasetCard::eventFilter(QObject* watched, QEvent* e) {
  if (slideshow_ && watched == slideshow_->parentWidget() && e->type() == QEvent::Resize) {
    slideshow_->setGeometry(slideshow_->parentWidget()->rect());
    slideshow_->lower();
  }
  if (watched == title_ && e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::LeftButton && config_.onTap && !config_.creating) {
      auto tap = config_.onTap;
      tap();
      return true;
    }
  }
  if (watched == title_ && e->type() == QEvent::MouseButtonPress) return true;  // opaque to the card's tap
  return QWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------

namespace {

class SkeletonBar : public QWidget {
 public:
  SkeletonBar(const char* key, int w, int h, bool pill = false) : pill_(pill) {
    setObjectName(QString::fromLatin1(key));
    setFixedSize(w, h);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(UIKitColor::getWebBorderColor(this)));
    p.drawRoundedRect(QRectF(rect()), pill_ ? height() / 2.0 : 0, pill_ ? height() / 2.0 : 0);
  }

 private:
  bool pill_;
};

}  // namespace

OsDatasetCardSkeleton::OsDatasetCardSkeleton(bool compact, bool hasMetadata, std::optional<QString> semanticLabel,
                                             double textScale, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("os-dataset-card-skeleton"));
  double bodyHeight = 84;
  double footerHeight = 40;
  if (compact) {
    const OsCompactDatasetGeometry g{textScale};
    bodyHeight = g.bodyHeight();
    footerHeight = g.footerHeight();
  } else if (hasMetadata) {
    const OsPortraitDatasetGeometry g{textScale, osDatasetMetadataStyle(this), true, false};
    bodyHeight = g.bodyHeight();
    footerHeight = g.footerHeight();
  }
  auto* hero = new QWidget;
  auto* hv = new QVBoxLayout(hero);
  hv->setContentsMargins(16, 16, 16, 16);
  hv->addStretch(1);
  if (!compact) {
    hv->addWidget(new SkeletonBar("os-dataset-card-skeleton-caption", 64, 12));
    hv->addSpacing(8);
  }
  hv->addWidget(new SkeletonBar("os-dataset-card-skeleton-format", 108, 24));
  auto* body = new QWidget;
  auto* bv = new QVBoxLayout(body);
  bv->setContentsMargins(0, 0, 0, 0);
  bv->setSpacing(8);
  bv->addWidget(new SkeletonBar("os-dataset-card-skeleton-title", 184, 16));
  if (compact) bv->addWidget(new SkeletonBar("os-dataset-card-skeleton-manifest", 108, 12));
  if (!compact && hasMetadata) bv->addWidget(new SkeletonBar("os-dataset-card-skeleton-metadata", 108, 12));
  bv->addStretch(1);
  auto* statsRow = new QHBoxLayout;
  statsRow->setSpacing(12);
  statsRow->addWidget(new SkeletonBar("os-dataset-card-skeleton-items", 56, 12));
  statsRow->addWidget(new SkeletonBar("os-dataset-card-skeleton-stats", 72, 12));
  statsRow->addStretch(1);
  bv->addLayout(statsRow);
  OsGridCardFooter footer;
  footer.middle = new SkeletonBar("os-dataset-card-skeleton-license", 80, 16, true);
  grid_ = new OsGridCard({.hero = hero, .body = body, .bodyHeight = bodyHeight, .footerHeight = footerHeight,
                          .footer = footer, .alwaysShowFooter = true, .loading = true},
                         this);
  // A placeholder: no pointer input, and only the label for assistive technology.
  grid_->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (semanticLabel) setAccessibleName(*semanticLabel);
}

void OsDatasetCardSkeleton::resizeEvent(QResizeEvent*) { grid_->setGeometry(rect()); }

}  // namespace ostrel_ui_kit
