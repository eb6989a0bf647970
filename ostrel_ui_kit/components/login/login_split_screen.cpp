#include "ostrel_ui_kit/components/login/login_split_screen.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_paint_text.h"
#include "ostrel_ui_kit/components/common/os_scroll_area.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

bool loginSplitUsesHostBrand(LoginType type, const OstrelTokens& tokens) {
  return type == LoginType::customer && !(tokens.brandPalette == OstrelBrandPalette::standard());
}

LoginSplitScreenColors loginSplitColors(LoginType type, const OstrelTokens& tokens) {
  if (type == LoginType::coworker) return {0xFF390F4C, 0xFFA422E1, 0xFF6B238C};
  if (!loginSplitUsesHostBrand(type, tokens)) return {0xFF411854, 0xFFA422E1, 0xFF2D1B4E};
  return {tokens.brandPressed, tokens.brand, tokens.brandPressed};
}

QRgb loginHeroHighlightColor(LoginType type, const OstrelTokens& tokens) {
  if (type == LoginType::coworker) return 0xFFF7E5FF;
  return loginSplitUsesHostBrand(type, tokens) ? 0xFFFFFFFF : loginSplitColors(type, tokens).accent;
}

OsTextStyle loginHeroTitleStyle(bool productHero, double windowWidth) {
  if (productHero) return windowWidth >= 1280 ? UIKitTheme::osLoginHeroWide() : UIKitTheme::osLoginHero();
  OsTextStyle s = UIKitTheme::osHeading1().withWeight(600).withHeight(1.1);
  s.letterSpacing = -0.5;
  return s;
}

std::vector<LoginHeroTitlePiece> loginHeroTitlePieces(const QString& title, const QString& highlight) {
  const qsizetype at = highlight.isEmpty() ? -1 : title.indexOf(highlight);
  if (at < 0) return {{title, false}};
  std::vector<LoginHeroTitlePiece> pieces;
  if (at > 0) pieces.push_back({title.left(at), false});
  pieces.push_back({highlight, true});
  const QString rest = title.mid(at + highlight.size());
  if (!rest.isEmpty()) pieces.push_back({rest, false});
  return pieces;
}

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

QRgb panelBackground(const QWidget* w) { return UIKitTheme::isDarkMode(w) ? 0xFF121212 : 0xFFFFFFFF; }

QScrollArea* bareScroll(QWidget* parent) {
  auto* scroll = osPlainScrollArea(parent);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return scroll;
}

class HeroPanel : public QWidget {
 public:
  explicit HeroPanel(const LoginSplitScreen* owner) : QWidget(const_cast<LoginSplitScreen*>(owner)), owner_(owner) {}
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto colors = owner_->heroColors();
    QLinearGradient diagonal(rect().topLeft(), rect().bottomRight());
    diagonal.setColorAt(0, QColor::fromRgba(colors.start));
    diagonal.setColorAt(0.5, QColor::fromRgba(colors.accent));
    diagonal.setColorAt(1, QColor::fromRgba(colors.end));
    p.fillRect(rect(), diagonal);
    if (owner_->drawsShade()) {
      QLinearGradient shade(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
      shade.setColorAt(0, QColor::fromRgba(osWithAlpha(0xFF000000, 0.15)));
      shade.setColorAt(1, QColor(0, 0, 0, 0));
      p.fillRect(rect(), shade);
    }
  }

 private:
  const LoginSplitScreen* owner_;
};

class PanelBackground : public QWidget {
 public:
  using QWidget::QWidget;
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(panelBackground(this))); }
};

class Logo : public QWidget {
 public:
  Logo(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
    image_ = getUIKitShape(QStringLiteral("assets/marks/horizontalWhite.svg"), kWhite, 32, 2.0);
    const double w = image_.isNull() ? 120 : image_.width() / image_.devicePixelRatio();
    setFixedSize(qCeil(w), 32);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("logo"));
  }
  void paintEvent(QPaintEvent*) override {
    if (!image_.isNull()) QPainter(this).drawImage(QRectF(0, 0, width(), 32), image_);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) osCallSafely(onTap_);
  }

 private:
  std::function<void()> onTap_;
  QImage image_;
};

class SwitchLink : public QWidget {
 public:
  SwitchLink(QString description, QString label, std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), description_(std::move(description)), label_(std::move(label)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("login-switch-type"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    const double h = UIKitTheme::osBodyExtraSmall().lineHeightPx() + UIKitTheme::osBodySmall().lineHeightPx();
    return QSize(120, qCeil(h));
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRgb muted = UIKitColor::getForeground3(this);
    const double textRight = width() - 16 - 8;
    const auto small = UIKitTheme::osBodyExtraSmall();
    const auto main = UIKitTheme::osBodySmall().withWeight(500);
    p.setFont(small.toFont());
    p.setPen(QColor::fromRgba(muted));
    const double h1 = small.lineHeightPx();
    p.drawText(QRectF(0, 0, textRight, h1), Qt::AlignRight | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(description_, Qt::ElideRight, textRight));
    p.setFont(main.toFont());
    p.setPen(QColor::fromRgba(UIKitColor::getTextColor(this)));
    p.drawText(QRectF(0, h1, textRight, main.lineHeightPx()), Qt::AlignRight | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(label_, Qt::ElideRight, textRight));
    paintUIKitIcon(p, QRectF(width() - 16, (height() - 16) / 2.0, 16, 16),
                   UIKitIconFromString::get(QStringLiteral("lightArrowRight")), muted);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) osCallSafely(onTap_);
  }

 private:
  QString description_, label_;
  std::function<void()> onTap_;
};

}  // namespace

LoginSplitScreen::LoginSplitScreen(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  buildHero();
  buildContent();
  osFollowTheme(this);
  OstrelTokenTheme::instance().connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, this,
                                       [this] { restyle(); });
  restyle();
  relayout();
}

bool LoginSplitScreen::drawsShade() const { return !loginSplitUsesHostBrand(config_.loginType, OstrelTokenTheme::of(this)); }

LoginSplitScreenColors LoginSplitScreen::heroColors() const {
  return loginSplitColors(config_.loginType, OstrelTokenTheme::of(this));
}

void LoginSplitScreen::buildHero() {
  hero_ = new HeroPanel(this);
  if (config_.pixelCover) {
    config_.pixelCover->setParent(hero_);
    config_.pixelCover->setAttribute(Qt::WA_TransparentForMouseEvents);
    config_.pixelCover->setAccessibleName(QString());
  }
  branding_ = new QWidget;
  auto* column = new QVBoxLayout(branding_);
  column->setContentsMargins(48, 48, 48, 48);
  column->setSpacing(0);
  logo_ = new Logo(config_.onLogoTap, branding_);
  column->addWidget(logo_, 0, Qt::AlignLeft);
  column->addStretch(1);
  title_ = new QLabel(branding_);
  title_->setTextFormat(Qt::RichText);
  title_->setWordWrap(true);
  title_->setMaximumWidth(config_.productHero ? 512 : 480);
  column->addWidget(title_);
  column->addSpacing(16);
  subtitle_ = osMakeLabel(config_.heroSubtitle, UIKitTheme::osBodySmall(), kWhite, branding_);
  subtitle_->setWordWrap(true);
  subtitle_->setMaximumWidth(config_.productHero ? 512 : 480);
  column->addWidget(subtitle_);
  column->addStretch(1);
  footer_ = osMakeLabel(config_.footerText, UIKitTheme::osBodySmall(), kWhite, branding_);
  footer_->setWordWrap(true);
  column->addWidget(footer_);
  if (config_.productHero) {
    brandingScroll_ = bareScroll(hero_);
    brandingScroll_->setObjectName(QStringLiteral("login-product-hero-scroll"));
    brandingScroll_->setWidget(branding_);
    // The scroll area makes its widget fill its background; the gradient must show through.
    branding_->setAutoFillBackground(false);
  } else {
    branding_->setParent(hero_);
  }
}

void LoginSplitScreen::buildContent() {
  contentPanel_ = new PanelBackground(this);
  contentScroll_ = bareScroll(contentPanel_);
  auto* holder = new QWidget;
  auto* centre = new QVBoxLayout(holder);
  centre->setContentsMargins(0, 0, 0, 0);
  centre->addStretch(1);
  contentBox_ = new QWidget(holder);
  auto* boxLayout = new QVBoxLayout(contentBox_);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  if (config_.content) boxLayout->addWidget(config_.content);
  centre->addWidget(contentBox_, 0, Qt::AlignHCenter);
  centre->addStretch(1);
  contentScroll_->setWidget(holder);

  bottom_ = new QWidget(contentPanel_);
  auto* row = new QHBoxLayout(bottom_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  if (config_.languageSelector) row->addWidget(config_.languageSelector, 0, Qt::AlignVCenter);
  row->addSpacing(8);
  row->addWidget(new SwitchLink(config_.switchLoginTypeDescription, config_.switchLoginTypeLabel,
                                config_.onSwitchLoginType, bottom_),
                 1);
}

void LoginSplitScreen::restyle() {
  const auto tokens = OstrelTokenTheme::of(this);
  const OsTextStyle style = loginHeroTitleStyle(config_.productHero, width());
  const QRgb highlight = loginHeroHighlightColor(config_.loginType, tokens);
  QString html;
  for (const auto& piece : loginHeroTitlePieces(config_.heroTitle, config_.heroTitleHighlight)) {
    html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                .arg(QColor::fromRgba(piece.highlighted ? highlight : kWhite).name(QColor::HexRgb),
                     piece.text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")));
  }
  title_->setFont(style.toFont());
  title_->setText(html);
  osStyleLabel(subtitle_, config_.productHero ? UIKitTheme::osLoginHeroBody()
                                              : UIKitTheme::osBodyExtraLarge().withWeight(400).withHeight(1.5),
               kWhite);
  osStyleLabel(footer_, config_.productHero ? UIKitTheme::osLoginFooter() : UIKitTheme::osBodySmall().withWeight(500),
               kWhite);
  hero_->update();
  contentPanel_->update();
}

void LoginSplitScreen::relayout() {
  const bool wasWide = wide_;
  wide_ = loginSplitIsWide(width());
  if (wide_) {
    const auto [heroFlex, contentFlex] = loginSplitFlex(width());
    const int heroWidth = width() * heroFlex / (heroFlex + contentFlex);
    hero_->setGeometry(0, 0, heroWidth, height());
    hero_->show();
    contentPanel_->setGeometry(heroWidth, 0, width() - heroWidth, height());
  } else {
    hero_->hide();
    contentPanel_->setGeometry(rect());
  }
  const QRect heroRect(QPoint(0, 0), hero_->size());
  if (config_.pixelCover) config_.pixelCover->setGeometry(heroRect);
  if (brandingScroll_) {
    brandingScroll_->setGeometry(heroRect);
    branding_->setMinimumHeight(hero_->height());
  } else {
    branding_->setGeometry(heroRect);
  }
  // The form: at most 448 wide, padded 48/24 in the product presentation and 24 otherwise.
  auto* boxLayout = contentBox_->layout();
  if (wide_ && config_.productHero) {
    boxLayout->setContentsMargins(48, 24, 48, 24);
    contentBox_->setMaximumWidth(448 + 96);
  } else {
    boxLayout->setContentsMargins(24, 24, 24, 24);
    contentBox_->setMaximumWidth(wide_ ? 448 : QWIDGETSIZE_MAX);
  }
  const int available = contentPanel_->width();
  contentBox_->setMinimumWidth(qMin(available, contentBox_->maximumWidth()));
  contentScroll_->setGeometry(contentPanel_->rect());
  const int bottomHeight = bottom_->sizeHint().height();
  bottom_->setGeometry(24, contentPanel_->height() - 24 - bottomHeight, qMax(0, contentPanel_->width() - 48),
                       bottomHeight);
  bottom_->raise();
  if (wasWide != wide_ || config_.productHero) restyle();
}

void LoginSplitScreen::resizeEvent(QResizeEvent*) { relayout(); }

void LoginSplitScreen::changeEvent(QEvent* e) {
  if (e->type() == QEvent::PaletteChange) restyle();
  QWidget::changeEvent(e);
}

LoginFeatureGrid::LoginFeatureGrid(std::vector<LoginFeatureItem> items, QWidget* parent)
    : QWidget(parent), items_(std::move(items)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  osFollowTheme(this);
}

double LoginFeatureGrid::tileWidth(const LoginFeatureItem& item) const {
  return qMax(40.0, QFontMetricsF(UIKitTheme::osBodyExtraSmall().toFont()).horizontalAdvance(item.label));
}

std::vector<double> LoginFeatureGrid::tileLefts() const {
  double total = 0;
  for (const auto& item : items_) total += tileWidth(item);
  const double gap = qMax(0.0, (width() - total) / (items_.size() + 1.0));
  std::vector<double> lefts;
  double x = gap;
  for (const auto& item : items_) {
    lefts.push_back(x);
    x += tileWidth(item) + gap;
  }
  return lefts;
}

QSize LoginFeatureGrid::sizeHint() const {
  double total = 0;
  for (const auto& item : items_) total += tileWidth(item);
  return QSize(qCeil(total), qCeil(8 + 1 + 32 + 40 + 8 + UIKitTheme::osBodyExtraSmall().lineHeightPx()));
}

void LoginFeatureGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRgb muted = UIKitColor::getForeground3(this);
  p.fillRect(QRectF(0, 8, width(), 1), QColor::fromRgba(osWithAlpha(muted, 0.2)));
  const QRgb box = UIKitTheme::isDarkMode(this) ? osWithAlpha(0xFFFFFFFF, 0.05) : osWithAlpha(0xFF000000, 0.05);
  const QRgb ink = OstrelTokenTheme::of(this).brandText;
  const auto style = UIKitTheme::osBodyExtraSmall();
  p.setFont(style.toFont());
  const auto lefts = tileLefts();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const double w = tileWidth(items_[i]);
    const double cx = lefts[i] + w / 2;
    const QRectF square(cx - 20, 41, 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(box));
    p.drawRoundedRect(square, 12, 12);
    paintUIKitIcon(p, QRectF(cx - 10, square.top() + 10, 20, 20), items_[i].icon, ink);
    p.setPen(QColor::fromRgba(muted));
    p.drawText(QRectF(lefts[i], square.bottom() + 8, w, style.lineHeightPx()), Qt::AlignCenter, items_[i].label);
  }
}

}  // namespace ostrel_ui_kit
