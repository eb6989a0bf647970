#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card_hero.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

UIKitIcon osDataModalityIcon(OsDataModality modality) {
  switch (modality) {
    case OsDataModality::image: return UIKitIcon::fromCodePoint(0xF03E, UIKitIconFamily::light);
    case OsDataModality::lidar: return UIKitIcon::fromCodePoint(0xF1B2, UIKitIconFamily::light);
    case OsDataModality::video: return UIKitIcon::fromCodePoint(0xF03D, UIKitIconFamily::light);
    case OsDataModality::mcap: return UIKitIcon::fromCodePoint(0xF008, UIKitIconFamily::light);
    case OsDataModality::splat: return UIKitIcon::fromCodePoint(0xF1B2, UIKitIconFamily::light);
    case OsDataModality::rrd: return UIKitIcon::fromCodePoint(0xF008, UIKitIconFamily::light);
    case OsDataModality::unknown: return UIKitIcon::fromCodePoint(0xF1C0, UIKitIconFamily::light);
  }
  return UIKitIcon::fromCodePoint(0xF1C0, UIKitIconFamily::light);
}

QString osDataModalityLabel(OsDataModality modality) {
  switch (modality) {
    case OsDataModality::image: return QStringLiteral("image");
    case OsDataModality::lidar: return QStringLiteral("lidar");
    case OsDataModality::video: return QStringLiteral("video");
    case OsDataModality::mcap: return QStringLiteral("mcap");
    case OsDataModality::splat: return QStringLiteral("splat");
    case OsDataModality::rrd: return QStringLiteral("rrd");
    case OsDataModality::unknown: return QStringLiteral("dataset");
  }
  return QStringLiteral("dataset");
}

std::vector<OsDataFormat> osEffectiveFormats(OsDataModality modality, const std::optional<std::vector<OsDataFormat>>& formats) {
  if (formats) return *formats;
  if (modality == OsDataModality::mcap) return {OsDataFormat{QStringLiteral(".mcap")}};
  return {};
}

void osPaintCardPlate(QPainter& painter, const QRectF& rect, QRgb color) {
  QLinearGradient g(rect.topLeft(), rect.bottomRight());
  g.setColorAt(0, QColor::fromRgba(osWithAlpha(color, 0.05)));
  g.setColorAt(1, QColor::fromRgba(osWithAlpha(color, 0.13)));
  painter.fillRect(rect, g);
}

// ---------------------------------------------------------------------------------------------

OsCardHeroOverlayClearance OsCardHeroOverlayClearance::of(const QWidget*, bool hasLeadingIcon, const QString& text,
                                                          double textScale) {
  return {text, hasLeadingIcon, UIKitTheme::osLabelThin(), textScale, std::nullopt};
}

double OsCardHeroOverlayClearance::topPaddingFor(double width) const {
  double available = width - 32 - 8 - 2 - 12;
  if (hasLeadingIcon) available -= 18.8;
  available = std::max(0.0, available);
  QFont font = style.toFont();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(style.fontSize * textScale))));
  const double lineHeight = style.fontSize * textScale * style.height.value_or(1.5);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  int lines = 0;
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(available);
    ++lines;
    if (maxLines && lines >= *maxLines) break;
  }
  layout.endLayout();
  double h = lines * lineHeight;
  if (hasLeadingIcon) h = std::max(h, 12.8);
  return std::max(44.0, std::ceil(h + 4 + 2) + 16 + 4);
}

double OsCardHeroOverlayClearance::extraExtentFor(double cardWidth) const {
  return std::max(0.0, topPaddingFor(std::max(cardWidth - 16 - 2, 0.0)) - 44);
}

// ---------------------------------------------------------------------------------------------

OsHeroPlateContent osHeroPlateContent(OsDataModality modality, const std::optional<std::vector<OsDataFormat>>& formats,
                                      const std::optional<QString>& label) {
  OsHeroPlateContent c;
  const std::vector<OsDataFormat> effective = osEffectiveFormats(modality, formats);
  c.hasFormats = !effective.empty();
  const QString name = label.value_or(osDataModalityLabel(modality));
  c.headline = c.hasFormats ? effective.front().text : name;
  if (c.hasFormats) {
    QString bare = c.headline.toLower();
    const int dot = bare.indexOf(u'.');
    if (dot >= 0) bare.remove(dot, 1);
    if (name.toLower() != bare) c.subLabel = name;
  }
  if (effective.size() >= 2) c.extraFormats.assign(effective.begin() + 1, effective.end());
  return c;
}

namespace {

// One line that shrinks its font (never grows it) until it fits its width.
class FitText : public QWidget {
 public:
  FitText(QString text, OsTextStyle style, QRgb color) : text_(std::move(text)), style_(std::move(style)), color_(color) {
    setMinimumWidth(0);
    setFixedHeight(static_cast<int>(std::ceil(style_.fontSize * style_.height.value_or(1.0))) + 2);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font = style_.toFont();
    const QFontMetricsF fm(font);
    const double natural = fm.horizontalAdvance(text_);
    if (natural > width() && natural > 0) {
      const double k = width() / natural;
      if (font.pixelSize() > 0) {
        font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * k)));
      } else {
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * k));
      }
    }
    p.setFont(font);
    p.setPen(QColor::fromRgba(color_));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
  }

 private:
  QString text_;
  OsTextStyle style_;
  QRgb color_;
};

}  // namespace

OsCardHeroPlate::OsCardHeroPlate(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-card-hero-plate"));
  content_ = osHeroPlateContent(config_.modality, config_.formats, config_.label);
  const QRgb accent = osBrandAccent(this);
  const QRgb text = OsAccentForeground::harmonizeForeground(accent, this);

  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  auto* top = new QHBoxLayout;
  top->setSpacing(0);
  top->addWidget(new OsIconView(config_.icon.value_or(osDataModalityIcon(config_.modality)), 17.6, osWithAlpha(accent, 0.6)));
  if (content_.subLabel) {
    top->addSpacing(8);
    OsTextStyle s = UIKitTheme::overline().withSize(10);
    s.letterSpacing = 1.2;
    top->addWidget(new OsTextLine(content_.subLabel->toUpper(), s, text));
  }
  top->addStretch(1);
  column->addLayout(top);
  column->addStretch(1);
  OsTextStyle headline;
  if (content_.hasFormats) {
    headline = UIKitTheme::code().withSize(30).withHeight(1.0);
    headline.letterSpacing = -0.5;
  } else {
    headline = UIKitTheme::osBodyRegular().withSize(22).withWeight(300).withHeight(1.0);
  }
  auto* title = new FitText(content_.headline, headline, osWithAlpha(text, 0.85));
  title->setObjectName(QStringLiteral("os-card-hero-headline"));
  column->addWidget(title);
  column->addStretch(1);
  badges_ = new QWidget(this);
  auto* badges = new QHBoxLayout(badges_);
  badges->setContentsMargins(0, 0, 0, 0);
  badges->setSpacing(4);
  for (const auto& f : content_.extraFormats) badges->addWidget(new OsFormatBadge(f, OsFormatBadgeEmphasis::ghost, accent));
  badges->addStretch(1);
  column->addWidget(badges_);
  column->setContentsMargins(16, static_cast<int>(std::lround(topPadding())), 16, 16);
}

double OsCardHeroPlate::topPadding() const {
  if (!config_.overlayClearance) return 44;
  return config_.overlayClearance->topPaddingFor(width());
}

int OsCardHeroPlate::badgeCount() const { return static_cast<int>(content_.extraFormats.size()); }

void OsCardHeroPlate::resizeEvent(QResizeEvent*) {
  if (config_.overlayClearance) {
    layout()->setContentsMargins(16, static_cast<int>(std::lround(topPadding())), 16, 16);
  }
}

void OsCardHeroPlate::paintEvent(QPaintEvent*) {
  QPainter p(this);
  osPaintCardPlate(p, rect(), osBrandAccent(this));
}

// ---------------------------------------------------------------------------------------------

namespace {

// A small pill of text: brand fill for the modality, translucent white for further formats.
class Pill : public QWidget {
 public:
  Pill(QString text, OsTextStyle style, QRgb fill) : text_(std::move(text)), style_(std::move(style)), fill_(fill) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    const QFontMetricsF fm(style_.toFont());
    return QSize(static_cast<int>(std::ceil(fm.horizontalAdvance(text_) + 12)),
                 static_cast<int>(std::ceil(style_.lineHeightPx() + 2)));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(fill_));
    p.drawRoundedRect(QRectF(rect()), 4, 4);
    p.setFont(style_.toFont());
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
  }

 private:
  QString text_;
  OsTextStyle style_;
  QRgb fill_;
};

}  // namespace

OsHeroFormatScrim::OsHeroFormatScrim(OsDataModality modality, std::vector<OsDataFormat> formats,
                                     std::optional<QString> label, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("os-hero-format-scrim"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(4);
  if (!formats.empty()) {
    row->addWidget(new OsFormatBadge(formats.front(), OsFormatBadgeEmphasis::solid));
  } else {
    row->addWidget(new Pill(label.value_or(osDataModalityLabel(modality)), UIKitTheme::labelSm().withSize(11),
                            osBrandAccent(this)));
  }
  OsTextStyle code = UIKitTheme::codeSm().withSize(11);
  code.letterSpacing = 0.3;
  for (size_t i = 1; i < formats.size(); ++i) row->addWidget(new Pill(formats[i].text, code, 0x2EFFFFFF));
  row->addStretch(1);
}

void OsHeroFormatScrim::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(0, 0, 0, 0));
  g.setColorAt(1, QColor::fromRgba(0x99000000));
  p.fillRect(rect(), g);
}

}  // namespace ostrel_ui_kit
