#include "varnook/login/login_split_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/login/login_assets.h"
#include "varnook/login/login_form_kit.h"

namespace varnook::login {

using namespace ostrel_ui_kit;

namespace {

constexpr QRgb kWhite = UIKitLoginColors::heroForeground;

// A plain panel in a fixed colour.
class ColorPanel : public QWidget {
 public:
  ColorPanel(QRgb color, QWidget* parent, double radius = 0) : QWidget(parent), color_(color), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(color_));
    painter.drawRoundedRect(rect(), radius_, radius_);
  }

 private:
  QRgb color_;
  double radius_;
};

// The hero's gradient and shade.
class HeroBackground : public QWidget {
 public:
  HeroBackground(UIKitLoginColors::Hero colors, bool shade, QWidget* parent)
      : QWidget(parent), colors_(colors), shade_(shade) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QLinearGradient diagonal(rect().topLeft(), rect().bottomRight());
    diagonal.setColorAt(0, QColor::fromRgba(colors_.start));
    diagonal.setColorAt(0.5, QColor::fromRgba(colors_.accent));
    diagonal.setColorAt(1, QColor::fromRgba(colors_.end));
    painter.fillRect(rect(), diagonal);
    if (shade_) {
      QLinearGradient across(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
      across.setColorAt(0, QColor::fromRgba(UIKitLoginColors::heroShade));
      across.setColorAt(1, Qt::transparent);
      painter.fillRect(rect(), across);
    }
  }

 private:
  UIKitLoginColors::Hero colors_;
  bool shade_;
};

// A box that asks for its maximum width, so a centring layout gives it as much as it may have.
class WidestBox : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return {maximumWidth(), QWidget::sizeHint().height()}; }
};

// A clickable area running `action`.
class Clickable : public QWidget {
 public:
  Clickable(std::function<void()> action, QWidget* parent) : QWidget(parent), action_(std::move(action)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && action_) action_();
  }

 private:
  std::function<void()> action_;
};

QLabel* markLabel(bool white, double height, QWidget* parent) {
  auto* logo = new QLabel(parent);
  const QString asset = white ? QStringLiteral("assets/marks/horizontalWhite.svg") : QStringLiteral("assets/marks/horizontalBlack.svg");
  logo->setPixmap(QPixmap::fromImage(getUIKitShape(asset, white ? std::optional<QRgb>(kWhite) : std::nullopt, height,
                                                   parent ? parent->devicePixelRatioF() : 1.0)));
  return logo;
}

}  // namespace

LoginSplitScreen::LoginSplitScreen(LoginSplitScreenConfig config, QWidget* content, QWidget* languageSelector,
                                   QWidget* parent)
    : QWidget(parent), config_(std::move(config)), content_(content), languageSelector_(languageSelector) {
  setObjectName(QStringLiteral("login-split-screen"));
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(0);
  hero_ = buildHero();
  row_->addWidget(hero_);

  const bool dark = UIKitTheme::isDarkMode(this);
  contentPanel_ = new ColorPanel(UIKitLoginColors::panelBackground(dark), this);
  contentPanel_->setObjectName(QStringLiteral("login-content-panel"));
  auto* panelColumn = new QVBoxLayout(contentPanel_);
  panelColumn->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(contentPanel_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* centring = new QWidget;
  centring->setAutoFillBackground(false);
  auto* centre = new QVBoxLayout(centring);
  auto* box = new WidestBox(centring);
  box->setMaximumWidth(config_.productHero ? 448 + 96 : 448);
  auto* boxLayout = new QVBoxLayout(box);
  if (config_.productHero) {
    boxLayout->setContentsMargins(48, 24, 48, 24);
    content_->setMaximumWidth(448);
  } else {
    boxLayout->setContentsMargins(24, 24, 24, 24);
  }
  content_->setParent(box);
  boxLayout->addWidget(content_);
  centre->addStretch(1);
  centre->addWidget(box, 0, Qt::AlignHCenter);
  centre->addStretch(1);
  scroll->setWidget(centring);
  panelColumn->addWidget(scroll, 1);
  auto* bottom = buildBottomActions(contentPanel_);
  auto* bottomRow = new QVBoxLayout;
  bottomRow->setContentsMargins(24, 0, 24, 24);
  bottomRow->addWidget(bottom);
  panelColumn->addLayout(bottomRow);
  row_->addWidget(contentPanel_);
  relayout();
}

UIKitLoginColors::Hero LoginSplitScreen::heroColors() const {
  if (config_.loginType == LoginType::coworker) return UIKitLoginColors::coworkerHero();
  if (!usesHostBrand()) return UIKitLoginColors::customerStandardHero();
  const OstrelTokens tokens = OstrelTokenTheme::of(this);
  return {tokens.brandPressed, tokens.brand, tokens.brandPressed};
}

bool LoginSplitScreen::usesHostBrand() const {
  return config_.loginType == LoginType::customer &&
         !(OstrelTokenTheme::of(this).brandPalette == OstrelBrandPalette::standard());
}

QString LoginSplitScreen::heroTitleHtml() const {
  const QString white = QColor::fromRgba(kWhite).name();
  const QRgb highlightColor = config_.loginType == LoginType::coworker
                                  ? UIKitLoginColors::coworkerHighlight()
                                  : (usesHostBrand() ? kWhite : heroColors().accent);
  const auto span = [](const QString& text, const QString& color) {
    return QStringLiteral("<span style=\"color:%1\">%2</span>")
        .arg(color, text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")));
  };
  const QString& title = config_.heroTitle;
  const QString& highlight = config_.heroTitleHighlight;
  const qsizetype at = highlight.isEmpty() ? -1 : title.indexOf(highlight);
  if (at < 0) return span(title, white);
  QString html;
  if (at > 0) html += span(title.left(at), white);
  html += span(highlight, QColor::fromRgba(highlightColor).name());
  const QString rest = title.mid(at + highlight.size());
  if (!rest.isEmpty()) html += span(rest, white);
  return html;
}

QWidget* LoginSplitScreen::buildHero() {
  auto* hero = new QWidget(this);
  hero->setObjectName(QStringLiteral("login-hero"));
  auto* stack = new QGridLayout(hero);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(new HeroBackground(heroColors(), !usesHostBrand(), hero), 0, 0);
  if (config_.pixelCover) {
    QWidget* cover = config_.pixelCover(hero);
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(cover, 0, 0);
  }
  auto* branding = new QWidget(hero);
  auto* column = new QVBoxLayout(branding);
  column->setContentsMargins(48, 48, 48, 48);
  auto* logo = new Clickable([] { openMakerSite(); }, branding);
  auto* logoLayout = new QHBoxLayout(logo);
  logoLayout->setContentsMargins(0, 0, 0, 0);
  logoLayout->addWidget(markLabel(true, 32, logo));
  column->addWidget(logo, 0, Qt::AlignLeft);
  column->addStretch(1);
  const int textWidth = config_.productHero ? 512 : 480;
  const OsTextStyle titleStyle = config_.productHero ? UIKitTheme::osLoginHero()
                                                     : UIKitTheme::osHeading1().withWeight(600).withHeight(1.1);
  heroTitle_ = styledLabel(QString(), titleStyle, kWhite, branding);
  heroTitle_->setObjectName(QStringLiteral("login-hero-title"));
  heroTitle_->setTextFormat(Qt::RichText);
  heroTitle_->setText(heroTitleHtml());
  heroTitle_->setMaximumWidth(textWidth);
  column->addWidget(heroTitle_);
  column->addSpacing(16);
  const OsTextStyle subtitleStyle = config_.productHero ? UIKitTheme::osLoginHeroBody()
                                                        : UIKitTheme::osBodyExtraLarge().withWeight(400).withHeight(1.5);
  auto* subtitle = styledLabel(config_.heroSubtitle, subtitleStyle, kWhite, branding);
  subtitle->setMaximumWidth(textWidth);
  column->addWidget(subtitle);
  column->addStretch(1);
  column->addWidget(styledLabel(config_.footerText,
                                config_.productHero ? UIKitTheme::osLoginFooter() : UIKitTheme::osBodySmall().withWeight(500),
                                kWhite, branding));
  if (config_.productHero) {
    auto* scroll = new QScrollArea(hero);
    scroll->setObjectName(QStringLiteral("login-product-hero-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("background: transparent"));
    branding->setAutoFillBackground(false);
    scroll->setWidget(branding);
    stack->addWidget(scroll, 0, 0);
  } else {
    stack->addWidget(branding, 0, 0);
  }
  return hero;
}

QWidget* LoginSplitScreen::buildBottomActions(QWidget* parent) {
  auto* bar = new QWidget(parent);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  if (languageSelector_) {
    languageSelector_->setParent(bar);
    row->addWidget(languageSelector_);
  }
  row->addSpacing(8);
  switchLink_ = new Clickable(config_.onSwitchLoginType, bar);
  switchLink_->setObjectName(QStringLiteral("login-switch-type"));
  auto* linkRow = new QHBoxLayout(switchLink_);
  linkRow->setContentsMargins(0, 0, 0, 0);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  auto* description = styledLabel(config_.switchLoginTypeDescription, UIKitTheme::osBodyExtraSmall(),
                                  UIKitColor::getForeground3(bar), switchLink_);
  description->setAlignment(Qt::AlignRight);
  auto* label = styledLabel(config_.switchLoginTypeLabel, UIKitTheme::osBodySmall().withWeight(500),
                            UIKitColor::getTextColor(bar), switchLink_);
  label->setAlignment(Qt::AlignRight);
  texts->addWidget(description);
  texts->addWidget(label);
  linkRow->addStretch(1);
  linkRow->addLayout(texts);
  linkRow->addSpacing(8);
  auto* arrow = new QLabel(switchLink_);
  arrow->setPixmap(QPixmap::fromImage(renderUIKitIcon(UIKitIcon{QStringLiteral("ArrowRight"), UIKitIconFamily::light, 0}, QSize(16, 16),
                                                      UIKitColor::getForeground3(bar), devicePixelRatioF())));
  linkRow->addWidget(arrow);
  row->addWidget(switchLink_, 1);
  return bar;
}

void LoginSplitScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void LoginSplitScreen::relayout() {
  const bool wide = width() >= kWideBreak;
  const bool flexWide = width() >= kWideFlexBreak;
  wide_ = wide;
  hero_->setVisible(wide);
  flexWide_ = flexWide;
  row_->setStretchFactor(hero_, flexWide ? 3 : 1);
  row_->setStretchFactor(contentPanel_, flexWide ? 2 : 1);
  if (config_.productHero && heroTitle_) {
    heroTitle_->setFont((flexWide ? UIKitTheme::osLoginHeroWide() : UIKitTheme::osLoginHero()).toFont());
  }
}

bool isNarrowLoginWindow(const QWidget* widget) {
  const QWidget* window = widget ? widget->window() : nullptr;
  // Before the page stands in a window, its width is not known: the wide layout is assumed.
  if (!window || window == widget || window->width() <= 0) return false;
  return window->width() < LoginSplitScreen::kWideBreak;
}

QWidget* makeLoginFeatureGrid(const std::vector<LoginFeatureItem>& items, QWidget* parent) {
  auto* grid = new QWidget(parent);
  grid->setObjectName(QStringLiteral("login-feature-grid"));
  auto* column = new QVBoxLayout(grid);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(0);
  auto* divider = new ColorPanel((UIKitColor::getForeground3(parent) & 0x00FFFFFF) | (qRound(0.2 * 255) << 24), grid);
  divider->setFixedHeight(1);
  column->addWidget(divider);
  column->addSpacing(32);
  auto* row = new QHBoxLayout;
  const bool dark = UIKitTheme::isDarkMode(parent);
  const OstrelTokens tokens = OstrelTokenTheme::of(parent);
  row->addStretch(1);
  for (const auto& item : items) {
    auto* tile = new QWidget(grid);
    auto* tileColumn = new QVBoxLayout(tile);
    tileColumn->setContentsMargins(0, 0, 0, 0);
    tileColumn->setSpacing(8);
    auto* box = new ColorPanel(UIKitLoginColors::featureTileFill(dark), tile, 12);
    box->setFixedSize(40, 40);
    auto* glyph = new QLabel(box);
    glyph->setPixmap(QPixmap::fromImage(loginAssetImage(featureGlyphAsset(item.icon), 20, tokens.brandText,
                                                        parent ? parent->devicePixelRatioF() : 1.0)));
    glyph->setGeometry(10, 10, 20, 20);
    tileColumn->addWidget(box, 0, Qt::AlignHCenter);
    auto* label = styledLabel(item.label, UIKitTheme::osBodyExtraSmall(), UIKitColor::getForeground3(parent), tile);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignHCenter);
    tileColumn->addWidget(label);
    row->addWidget(tile);
    row->addStretch(1);
  }
  column->addLayout(row);
  return grid;
}

}  // namespace varnook::login
