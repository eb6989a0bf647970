#include "ostrel_ui_kit/components/work_cards/ui_kit_primary_cards.h"

#include <QPainter>
#include <QPainterPath>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_paint_text.h"
#include "ostrel_ui_kit/components/work_cards/work_card_paint.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

QRgb uiKitPrimaryHeroColor(QRgb accent, bool lightenAccent) {
  return lightenAccent ? UIKitColor::lighten(accent, 70) : accent;
}

QRgb uiKitPrimaryShapeColor(QRgb accent, bool lightenAccent, bool dark) {
  if (lightenAccent) return accent;
  return dark ? 0xFF141821 : 0xFFFFFFFF;
}

std::vector<UIKitPrimaryStat> UIKitLargePrimaryCard::stats(const Config& c) {
  std::vector<UIKitPrimaryStat> out{{osLightIcon(0xF2F2), c.durationValue, c.durationSuffix}};
  if (c.taskCountValue) out.push_back({osLightIcon(0xF302), *c.taskCountValue, c.taskCountSuffix.value_or(QString())});
  if (c.sessionCountValue) {
    out.push_back({osLightIcon(0xF5FD), *c.sessionCountValue, c.sessionCountSuffix.value_or(QString())});
  }
  if (c.remainingValue) out.push_back({osLightIcon(0xF64A), *c.remainingValue, c.remainingSuffix.value_or(QString())});
  return out;
}

UIKitPrimaryCardTitle::UIKitPrimaryCardTitle(QString title, QWidget* parent) : QWidget(parent), title_(std::move(title)) {
  setAccessibleName(title_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

OsTextStyle UIKitPrimaryCardTitle::style() { return UIKitTheme::osHeading2().withHeight(1.2); }

double UIKitPrimaryCardTitle::fittedSize(const QString& title, double width) {
  const OsTextStyle s = style();
  return osAutoSizeFontSize(title, s, width, 0, 1, 12, s.fontSize > 0 ? s.fontSize : 24);
}

QSize UIKitPrimaryCardTitle::sizeHint() const { return QSize(100, qCeil(style().lineHeightPx())); }

void UIKitPrimaryCardTitle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const OsTextStyle s = style().withSize(fittedSize(title_, width()));
  osDrawTextBlock(p, QRectF(0, (height() - s.lineHeightPx()) / 2, width(), s.lineHeightPx()), title_, s,
                  UIKitColor::getTextColor(this), 1);
}

namespace {

void paintHero(QPainter& p, const QWidget* w, const QRectF& hero, QRgb accent, bool lightenAccent, const QString& shape) {
  p.save();
  p.setClipRect(hero, Qt::IntersectClip);
  p.fillRect(hero, QColor::fromRgba(uiKitPrimaryHeroColor(accent, lightenAccent)));
  osPaintShapeToWidth(p, shape, uiKitPrimaryShapeColor(accent, lightenAccent, UIKitTheme::isDarkMode(w)),
                      QPointF(hero.left(), hero.top() - 50), hero.width());
  p.restore();
}

void paintBadge(QPainter& p, const QRectF& circle, const UIKitIcon& icon, double iconSize, QRgb fill, QRgb ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(fill));
  p.drawEllipse(circle);
  paintUIKitIcon(p, QRectF(circle.center().x() - iconSize / 2, circle.center().y() - iconSize / 2, iconSize, iconSize),
                 icon, ink);
}

void clipCard(QPainter& p, const QWidget* w, double radius) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(w->rect()), radius, radius);
  p.setClipPath(clip);
}

void strokeCard(QPainter& p, const QWidget* w) {
  p.setClipping(false);
  p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(w)), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

UIKitChip* labelChip(QWidget* parent, const QString& label, QRgb color, bool outlined, double radius, bool wrap,
                     std::optional<QRgb> textColor = std::nullopt) {
  auto* chip = new UIKitChip({.label = label, .color = color, .padding = {0, 0, 0, 0}, .borderRadius = radius,
                              .outlined = outlined, .textColor = textColor, .bordered = true, .wrap = wrap},
                             parent);
  chip->setAttribute(Qt::WA_TransparentForMouseEvents);
  return chip;
}

class LargeFace : public QWidget {
 public:
  explicit LargeFace(UIKitLargePrimaryCard::Config c) : c_(std::move(c)), fixed_(c_.heroHeight.has_value()) {
    const QRgb text = UIKitColor::getTextColor(this);
    primary_ = labelChip(this, c_.primaryLabel, osWithAlpha(c_.accentColor, 0.7), false, 4, fixed_, text);
    secondary_ = labelChip(this, c_.secondaryLabel, c_.secondaryLabelColor.value_or(text), true, 9999, fixed_);
    if (c_.button.hasButton()) {
      const bool iconOnly = *c_.button.iconOnly;
      QWidget* content = iconOnly ? osCentred(new OsIconView(osLightIcon(0xF061), 16, 0xFFFFFFFF)) : nullptr;
      button_ = makeUIKitButtonTypeOne({.action = [] {}, .label = iconOnly ? QString() : c_.button.label.value_or(QString()),
                                        .child = content, .width = c_.button.width(), .height = 35,
                                        .fillColor = c_.accentColor, .radius = 4},
                                       this);
      // A press on the button is a press on the card.
      button_->setAttribute(Qt::WA_TransparentForMouseEvents);
      button_->setFocusPolicy(Qt::NoFocus);
    }
    if (c_.extraStat) {
      c_.extraStat->setParent(this);
      c_.extraStat->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
  }
  UIKitPushButton* button() const { return button_; }
  double heroHeight() const { return fixed_ ? *c_.heroHeight : height() / 2.0; }
  double statsHeight() const {
    const auto n = UIKitLargePrimaryCard::stats(c_).size();
    double h = n * osStatLineHeight() + (n - 1) * 4.0;
    if (c_.extraStat) h += (fixed_ ? 8 : 10) + c_.extraStat->sizeHint().height();
    return h;
  }
  // Content height of the fixed layout for a width.
  double fixedHeight(double w) const {
    const double inner = w - 32;
    double h = *c_.heroHeight + 16;
    // The chips may flow onto two lines; room for both is kept.
    auto chipHeight = [inner](const QWidget* chip) { return qMax(chip->sizeHint().height(), chip->heightForWidth(qRound(inner))); };
    h += chipHeight(primary_) + 8 + chipHeight(secondary_);
    h += 12 + osTextBlockHeight(c_.title, UIKitTheme::osHeading2().withHeight(1.2), inner, 4);
    if (!c_.description.isEmpty()) h += 12 + osTextBlockHeight(c_.description, UIKitTheme::osBodyExtraSmall(), inner, 6);
    h += 12 + statsHeight();
    if (button_) h += 8 + 35 + UIKitPushButton::kRise;
    return h + 16;
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const double inner = width() - 32;
    const double top = heroHeight() + 16;
    primary_->setMaximumWidth(qRound(fixed_ ? inner : inner / 2 - 4));
    secondary_->setMaximumWidth(qRound(fixed_ ? inner : inner / 2 - 4));
    primary_->adjustSize();
    secondary_->adjustSize();
    primary_->move(16, qRound(top));
    if (fixed_) {
      // Flowing chips: the second follows on the same line when it fits, else below.
      if (primary_->width() + 8 + secondary_->width() <= inner) {
        secondary_->move(16 + primary_->width() + 8, qRound(top));
      } else {
        secondary_->move(16, qRound(top) + primary_->height() + 8);
      }
    } else {
      secondary_->move(width() - 16 - secondary_->width(), qRound(top));
    }
    const double bottom = height() - 16;
    if (button_) {
      const QSize b = button_->sizeHint();
      if (fixed_) {
        button_->setGeometry(16, qRound(bottom - b.height()), qRound(inner), b.height());
      } else {
        button_->setGeometry(width() - 16 - b.width(), qRound(bottom - statsHeight() / 2 - b.height() / 2.0),
                             b.width(), b.height());
      }
    }
    if (c_.extraStat) {
      const int h = c_.extraStat->sizeHint().height();
      const double statsBottom = fixed_ && button_ ? button_->y() - 8 : bottom;
      c_.extraStat->setGeometry(16, qRound(statsBottom - h), qRound(inner), h);
    }
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    clipCard(p, this, 4);
    const double hh = heroHeight();
    p.fillRect(QRectF(0, hh, width(), height() - hh), QColor::fromRgba(c_.bodyColor));
    const QRectF hero(0, 0, width(), hh);
    paintHero(p, this, hero, c_.accentColor, c_.lightenAccent, c_.shapeAsset);
    paintBadge(p, QRectF(16, 16, 72, 72), c_.icon, 40, c_.bodyColor, c_.accentColor);
    if (c_.secondaryIcon) paintBadge(p, QRectF(width() - 88, 16, 72, 72), *c_.secondaryIcon, 40, c_.bodyColor, c_.accentColor);
    const QRgb text = UIKitColor::getTextColor(this);
    const double inner = width() - 32;
    const double chipsBottom = qMax(primary_->geometry().bottom(), secondary_->geometry().bottom()) + 1;
    const double statsH = statsHeight();
    const double bottom = height() - 16 - (fixed_ && button_ ? button_->height() + 8 : 0);
    if (fixed_) {
      double y = chipsBottom + 12;
      y += osDrawTextBlock(p, QRectF(16, y, inner, 400), c_.title, UIKitTheme::osHeading2().withHeight(1.2), text, 4);
      if (!c_.description.isEmpty()) {
        y += 12 + osDrawTextBlock(p, QRectF(16, y + 12, inner, 400), c_.description, UIKitTheme::osBodyExtraSmall(), text, 6);
      }
    } else {
      // Title, description and note spread between the chips and the statistics.
      const OsTextStyle t = UIKitPrimaryCardTitle::style();
      const double ts = titleFit_.fit(c_.title, t, inner, 1, 12, t.fontSize);  // as UIKitPrimaryCardTitle
      const OsTextStyle title = t.withSize(ts);
      const OsTextStyle d = UIKitTheme::osBodyExtraSmall();
      const double ds = descFit_.fit(c_.description, d, inner, 3, 8, 12);
      const double ns = noteFit_.fit(c_.note, d, inner, 3, 8, 12);
      const double th = title.lineHeightPx();
      const double dh = osTextBlockHeight(c_.description, d.withSize(ds), inner, 3);
      const double nh = c_.note.isEmpty() ? 0 : osTextBlockHeight(c_.note, d.withSize(ns), inner, 3);
      const double gap = qMax(0.0, (bottom - statsH - chipsBottom - th - dh - nh) / 3.0);
      double y = chipsBottom + gap;
      osDrawTextBlock(p, QRectF(16, y, inner, th), c_.title, title, text, 1);
      y += th + gap;
      osDrawTextBlock(p, QRectF(16, y, inner, dh), c_.description, d.withSize(ds), text, 3);
      y += dh;
      if (!c_.note.isEmpty()) osDrawTextBlock(p, QRectF(16, y, inner, nh), c_.note, d.withSize(ns), text, 3);
    }
    double y = bottom - statsH;
    for (const auto& stat : UIKitLargePrimaryCard::stats(c_)) {
      osPaintStatLine(p, this, 16, y + osStatLineHeight() / 2, stat.icon, stat.value, stat.suffix);
      y += osStatLineHeight() + 4;
    }
    strokeCard(p, this);
  }

 private:
  UIKitLargePrimaryCard::Config c_;
  bool fixed_;
  UIKitChip* primary_ = nullptr;
  UIKitChip* secondary_ = nullptr;
  UIKitPushButton* button_ = nullptr;
  OsFittedText titleFit_, descFit_, noteFit_;
};

class SmallFace : public QWidget {
 public:
  explicit SmallFace(UIKitSmallPrimaryCard::Config c) : c_(std::move(c)) {
    const QRgb text = UIKitColor::getTextColor(this);
    primary_ = labelChip(this, c_.primaryLabel, text, true, 9999, false);
    if (c_.secondaryLabel) secondary_ = labelChip(this, *c_.secondaryLabel, c_.secondaryLabelColor, true, 9999, false);
  }

 protected:
  double heroHeight() const { return height() / 4.0; }
  void resizeEvent(QResizeEvent*) override {
    const int top = qRound(heroHeight()) + 12;
    primary_->adjustSize();
    primary_->move(12, top);
    if (secondary_) {
      secondary_->adjustSize();
      secondary_->move(width() - 12 - secondary_->width(), top);
    }
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    clipCard(p, this, 3);
    const QRgb card = UIKitColor::getAppCardColor(this);
    const double hh = heroHeight();
    p.fillRect(QRectF(0, hh, width(), height() - hh), QColor::fromRgba(card));
    paintHero(p, this, QRectF(0, 0, width(), hh), c_.accentColor, c_.lightenAccent, c_.shapeAsset);
    paintBadge(p, QRectF(12, hh / 2 - 16, 32, 32), c_.icon, 16, card, c_.accentColor);
    if (c_.secondaryIcon) paintBadge(p, QRectF(width() - 44, hh / 2 - 16, 32, 32), *c_.secondaryIcon, 16, card, c_.accentColor);
    const QRgb text = UIKitColor::getTextColor(this);
    const double inner = width() - 24;
    const double chipsBottom = primary_->geometry().bottom() + 1;
    const OsTextStyle t = UIKitTheme::osHeading5();
    const OsTextStyle title = t.withSize(titleFit_.fit(c_.title, t, inner, 2, 12, t.fontSize));
    const OsTextStyle d = UIKitTheme::osBodyExtraSmall();
    const OsTextStyle desc = d.withSize(descFit_.fit(c_.description, d, inner, 3, 8, 12));
    const double th = osTextBlockHeight(c_.title, title, inner, 2);
    const double dh = osTextBlockHeight(c_.description, desc, inner, 3);
    const double sh = 2 * osStatLineHeight() + 4;
    const double gap = qMax(0.0, (height() - 12 - chipsBottom - th - dh - sh) / 3.0);
    double y = chipsBottom + gap;
    osDrawTextBlock(p, QRectF(12, y, inner, th), c_.title, title, text, 2);
    y += th + gap;
    osDrawTextBlock(p, QRectF(12, y, inner, dh), c_.description, desc, text, 3);
    y = height() - 12 - sh;
    osPaintStatLine(p, this, 12, y + osStatLineHeight() / 2, osLightIcon(0xF09D), QStringLiteral("$") + c_.rateValue,
                    c_.rateSuffix);
    y += osStatLineHeight() + 4;
    osPaintStatLine(p, this, 12, y + osStatLineHeight() / 2, osLightIcon(0xF302), c_.countValue, c_.countSuffix);
    strokeCard(p, this);
  }

 private:
  UIKitSmallPrimaryCard::Config c_;
  UIKitChip* primary_ = nullptr;
  UIKitChip* secondary_ = nullptr;
  OsFittedText titleFit_, descFit_;
};

}  // namespace

UIKitLargePrimaryCard::UIKitLargePrimaryCard(Config config, QWidget* parent)
    : UIKitZoomAnimator(new LargeFace(config), config.onTap, {}, parent), fixed_(config.heroHeight.has_value()) {
  if (fixed_) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  } else {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  if (fixed_) setFixedHeight(qCeil(static_cast<LargeFace*>(child())->fixedHeight(qMax(200, width()))));
}

void UIKitLargePrimaryCard::resizeEvent(QResizeEvent* event) {
  UIKitZoomAnimator::resizeEvent(event);
  if (fixed_) setFixedHeight(qCeil(static_cast<LargeFace*>(child())->fixedHeight(width())));
}

UIKitPushButton* UIKitLargePrimaryCard::button() const { return static_cast<LargeFace*>(child())->button(); }
double UIKitLargePrimaryCard::heroHeight() const { return static_cast<LargeFace*>(child())->heroHeight(); }

UIKitSmallPrimaryCard::UIKitSmallPrimaryCard(Config config, QWidget* parent)
    : UIKitZoomAnimator(new SmallFace(config), config.onTap, {}, parent) {}

}  // namespace ostrel_ui_kit
