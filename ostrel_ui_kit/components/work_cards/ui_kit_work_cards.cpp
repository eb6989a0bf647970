#include "ostrel_ui_kit/components/work_cards/ui_kit_work_cards.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_paint_text.h"
#include "ostrel_ui_kit/components/work_cards/work_card_paint.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

OsGradientEnds uiHomeTaskCardGradient(std::optional<QRgb> accentColor, const OstrelTokens& tokens) {
  const QRgb accent = accentColor.value_or(tokens.brand);
  const QRgb second = accentColor.value_or(tokens.brandPressed);
  return {osWithAlpha(accent, 0.35), osWithAlpha(second, 0.25)};
}

QString uiHomeTaskCardActionKey(const std::optional<QString>& actionId) {
  if (!actionId || actionId->isEmpty()) return {};
  return QStringLiteral("ui-home-task-card-action-") + *actionId;
}

UIKitLessonButtonLook uiKitLessonButtonLook(bool locked, bool completed) {
  if (locked) return {UIKitLessonButtonLook::canvas, 0xF023};
  if (completed) return {UIKitLessonButtonLook::transparent, 0xF00C};
  return {UIKitLessonButtonLook::accent, 0xF061};
}

QRgb uiKitToolSquareColor(QRgb accent, int index) {
  switch (((index % 4) + 4) % 4) {
    case 0: return UIKitColor::lighten(accent, 30);
    case 1: return accent;
    case 2: return UIKitColor::darken(accent, 30);
    default: return UIKitColor::darken(accent, 60);
  }
}

QString uiKitToolShapeAsset(const QString& shapeAsset) {
  QString s = shapeAsset;
  return s.replace(QStringLiteral("medium"), QStringLiteral("small"));
}

namespace {

void paintFrame(QPainter& p, const QRectF& r, QRgb fill, QRgb border, double radius) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgba(border), 1));
  p.setBrush(QColor::fromRgba(fill));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

QPainterPath roundedClip(const QRectF& r, double radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

using FittedText = OsFittedText;

UIKitChip* chip(QWidget* parent, const QString& label, std::optional<QRgb> color, bool outlined) {
  auto* c = new UIKitChip({.label = label, .color = color, .padding = {0, 0, 0, 0}, .outlined = outlined,
                           .bordered = true},
                          parent);
  c->setAttribute(Qt::WA_TransparentForMouseEvents);
  return c;
}

// ---- Lesson card ----
class LessonFace : public QWidget {
 public:
  explicit LessonFace(const UIKitLessonCard::Config& c) : config_(c) {
    setFixedHeight(UIKitLessonCard::kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lessonChip_ = chip(this, QStringLiteral("Lesson"), UIKitColor::getTextColor(this), true);
    if (c.tag) tagChip_ = chip(this, *c.tag, c.accentColor, false);
    const auto look = uiKitLessonButtonLook(!c.onTap, c.completed);
    const QRgb fill = look.fill == UIKitLessonButtonLook::canvas    ? UIKitColor::getAppCanvasColor(this)
                      : look.fill == UIKitLessonButtonLook::accent ? c.accentColor
                                                                    : 0x00000000;
    const QRgb ink = look.fill == UIKitLessonButtonLook::transparent ? UIKitColor::getTextColor(this) : 0xFFFFFFFF;
    // The button only shows the state: the whole card is the tap target.
    button_ = makeUIKitButtonTypeOne({.action = [] {}, .child = osCentred(new OsIconView(osLightIcon(look.icon), 16, ink)),
                                      .width = 48, .height = 48, .fillColor = fill, .borderColor = fill},
                                     this);
    button_->setAttribute(Qt::WA_TransparentForMouseEvents);
    button_->setFocusPolicy(Qt::NoFocus);
  }
  UIKitPushButton* button() const { return button_; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    lessonChip_->adjustSize();
    lessonChip_->move(16, 16);
    if (tagChip_) {
      tagChip_->adjustSize();
      tagChip_->move(width() - 16 - tagChip_->width(), 16);
    }
    const QSize b = button_->sizeHint();
    button_->setGeometry(width() - 16 - b.width(), height() - 16 - b.height(), b.width(), b.height());
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRectF r = rect();
    p.setClipPath(roundedClip(r, 4));
    paintFrame(p, r, UIKitColor::getAppCardColor(this), UIKitColor::getWebBorderColor(this), 4);
    // Middle: title and description, vertically centred, clear of the button column.
    const double textWidth = width() - 32 - 48;
    const OsTextStyle title = UIKitTheme::osHeading3();
    const double ts = titleFit_.fit(config_.title, title, textWidth, 3, 12, title.fontSize);
    const OsTextStyle shownTitle = title.withSize(ts);
    double block = osTextBlockHeight(config_.title, shownTitle, textWidth, 3);
    OsTextStyle shownDescription = UIKitTheme::osBodySmall();
    if (config_.description) {
      const double ds = descFit_.fit(*config_.description, shownDescription, textWidth, 5, 12, shownDescription.fontSize);
      shownDescription = shownDescription.withSize(ds);
      block += 10 + osTextBlockHeight(*config_.description, shownDescription, textWidth, 5);
    }
    double y = (height() - block) / 2;
    const QRgb text = UIKitColor::getTextColor(this);
    y += osDrawTextBlock(p, QRectF(16, y, textWidth, height()), config_.title, shownTitle, text, 3);
    if (config_.description) {
      osDrawTextBlock(p, QRectF(16, y + 10, textWidth, height()), *config_.description, shownDescription, text, 5);
    }
    osPaintStatLine(p, this, 16, height() - 16 - 24, osLightIcon(0xF2F2), config_.minutesText.value_or(QStringLiteral("--")),
                    QStringLiteral("minutes"));
    osPaintProgressLine(p, r, config_.progress, config_.accentColor);
  }

 private:
  UIKitLessonCard::Config config_;
  UIKitChip* lessonChip_ = nullptr;
  UIKitChip* tagChip_ = nullptr;
  UIKitPushButton* button_ = nullptr;
  FittedText titleFit_, descFit_;
};

// ---- Tool card ----
class ToolFace : public QWidget {
 public:
  explicit ToolFace(const UIKitToolCard::Config& c) : config_(c) {
    tag_ = chip(this, c.tag, c.accentColor, true);
    if (c.footer) {
      c.footer->setParent(this);
      c.footer->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
  }

 protected:
  double upperHeight() const { return height() * 2.0 / 6.0; }
  void resizeEvent(QResizeEvent*) override {
    tag_->adjustSize();
    tag_->move(10, qRound(upperHeight()) + 10);
    if (config_.footer) {
      const int h = config_.footer->sizeHint().height();
      config_.footer->setGeometry(10, height() - 10 - h, width() - 20, h);
    }
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    p.setClipPath(roundedClip(r, 4));
    const QRectF upper(0, 0, width(), upperHeight());
    p.fillRect(upper, QColor::fromRgba(UIKitColor::lighten(config_.accentColor, 70)));
    p.save();
    p.setClipRect(upper, Qt::IntersectClip);
    osPaintShapeToWidth(p, uiKitToolShapeAsset(config_.shapeAsset), config_.accentColor, QPointF(-20, -80), width() + 40);
    const double side = upper.height() - 10;
    for (int i = config_.squareCount - 1; i >= 0; --i) {  // square 0 ends on top
      const QRectF sq(10 + 30.0 * i, 10, side, side);
      QPainterPath path;
      path.moveTo(sq.bottomLeft());
      path.lineTo(sq.left(), sq.top() + 4);
      path.quadTo(sq.topLeft(), QPointF(sq.left() + 4, sq.top()));
      path.lineTo(sq.right() - 4, sq.top());
      path.quadTo(sq.topRight(), QPointF(sq.right(), sq.top() + 4));
      path.lineTo(sq.bottomRight());
      path.closeSubpath();
      p.fillPath(path, QColor::fromRgba(uiKitToolSquareColor(config_.accentColor, i)));
      paintUIKitIcon(p, QRectF(sq.center().x() - 9, sq.center().y() - 9, 18, 18), config_.icon, 0xFFFFFFFF);
    }
    p.restore();
    const QRectF lower(0, upper.height(), width(), height() - upper.height());
    QPainterPath body;
    body.moveTo(lower.topLeft());
    body.lineTo(lower.topRight());
    body.lineTo(lower.right(), lower.bottom() - 4);
    body.quadTo(lower.bottomRight(), QPointF(lower.right() - 4, lower.bottom()));
    body.lineTo(lower.left() + 4, lower.bottom());
    body.quadTo(lower.bottomLeft(), QPointF(lower.left(), lower.bottom() - 4));
    body.closeSubpath();
    p.fillPath(body, QColor::fromRgba(UIKitColor::getAppCardColor(this)));
    QPainterPath edges;  // left, bottom and right, drawn inside; none on top
    const QRectF in = lower.adjusted(0.5, 0, -0.5, -0.5);
    edges.moveTo(in.topLeft());
    edges.lineTo(in.left(), in.bottom() - 4);
    edges.quadTo(in.bottomLeft(), QPointF(in.left() + 4, in.bottom()));
    edges.lineTo(in.right() - 4, in.bottom());
    edges.quadTo(in.bottomRight(), QPointF(in.right(), in.bottom() - 4));
    edges.lineTo(in.topRight());
    p.strokePath(edges, QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1));
    const double footerTop = config_.footer ? config_.footer->y() : height() - 10;
    const OsTextStyle title = UIKitTheme::osHeading4();
    const double textWidth = width() - 20;
    const double ts = fit_.fit(config_.title, title, textWidth, 2, 12, title.fontSize);
    const OsTextStyle shown = title.withSize(ts);
    const double th = osTextBlockHeight(config_.title, shown, textWidth, 2);
    osDrawTextBlock(p, QRectF(10, footerTop - 8 - th, textWidth, th), config_.title, shown, UIKitColor::getTextColor(this), 2);
    osPaintProgressLine(p, r, config_.progress, config_.accentColor);
  }

 private:
  UIKitToolCard::Config config_;
  UIKitChip* tag_ = nullptr;
  FittedText fit_;
};

// ---- Stat card ----
class StatCardFace : public QWidget {
 public:
  explicit StatCardFace(const UIKitStatCard::Config& c) : config_(c) {
    setFixedHeight(UIKitStatCard::kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintFrame(p, rect(), config_.backgroundColor, config_.borderColor, 4);
    const auto label = UIKitTheme::osLabelMedium();
    const auto value = UIKitTheme::osHeading3();
    const double lh = label.lineHeightPx(), vh = value.lineHeightPx();
    const double w = width() - 32;
    osDrawTextBlock(p, QRectF(16, height() - 16 - lh, w, lh), config_.label, label, config_.textColor, 1);
    osDrawTextBlock(p, QRectF(16, height() - 16 - lh - vh, w, vh), config_.value, value, config_.textColor, 1);
  }

 private:
  UIKitStatCard::Config config_;
};

// ---- Stat row ----
class StatRowFace : public QWidget {
 public:
  explicit StatRowFace(const UIKitStatRow::Config& c) : config_(c) { setMinimumHeight(62); }
  double valueSize() const {
    return valueFit_.fit(config_.value, UIKitTheme::osBodyLarge(), qMax(1, width() - 8), 1, 8, 16);
  }
  double captionSize() const {
    return captionFit_.fit(config_.caption, UIKitTheme::osBodyExtraSmall(), qMax(1, width() - 8), 1, 6, 10);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRectF box(0, 7.5, width(), height() - 7.5);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const OsTextStyle value = UIKitTheme::osBodyLarge().withSize(valueSize());
    const OsTextStyle caption = UIKitTheme::osBodyExtraSmall().withSize(captionSize());
    const double block = 10 + value.lineHeightPx() + caption.lineHeightPx();
    double y = box.top() + (box.height() - block) / 2 + 10;
    osDrawTextBlock(p, QRectF(4, y, width() - 8, value.lineHeightPx()), config_.value, value,
                    UIKitColor::getTextColor(this), 1, Qt::AlignHCenter);
    y += value.lineHeightPx();
    osDrawTextBlock(p, QRectF(4, y, width() - 8, caption.lineHeightPx()), config_.caption, caption,
                    UIKitTheme::isDarkMode(this) ? 0xFFE6E8ED : 0xFF41454D, 1, Qt::AlignHCenter);
    // The icon patch sits on the top edge and hides the border behind it.
    const QRectF patch(width() / 2.0 - 15, 0, 30, 15);
    p.fillRect(patch, QColor::fromRgba(UIKitColor::getAppCardColor(this)));
    paintUIKitIcon(p, QRectF(width() / 2.0 - 7.5, 0, 15, 15), config_.icon, config_.iconColor);
  }

 private:
  UIKitStatRow::Config config_;
  mutable FittedText valueFit_, captionFit_;
};

}  // namespace

// ---- UiHomeTaskCard ----
UiHomeTaskCard::UiHomeTaskCard(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setFixedSize(kWidth, kHeight);
  osFollowTheme(this);
  if (config_.onTap) setCursor(Qt::PointingHandCursor);
  // One soft shadow standing for the pair of faint ones (3 % at 1/4 and 2 % at 2/8).
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(8);
  shadow->setOffset(0, 1.5);
  shadow->setColor(QColor::fromRgba(0x0D000000));
  setGraphicsEffect(shadow);
  const auto tokens = OstrelTokenTheme::of(this);
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addStretch(1);
  row->addWidget(osMakeLabel(config_.actionText, UIKitTheme::osLabelMedium().withWeight(600), 0xFFFFFFFF));
  row->addWidget(new OsIconView(osSolidIcon(0xF061), 16, 0xFFFFFFFF));
  row->addStretch(1);
  UIKitPushButton::Options o;
  o.fillColor = tokens.controlFill;
  o.borderColor = tokens.controlFill;
  o.height = qCeil(24 + UIKitTheme::osLabelMedium().lineHeightPx());
  o.pressOffset = false;
  o.radius = 4;
  button_ = new UIKitPushButton(o, this);
  button_->setContent(content);
  button_->setAction(config_.onTap);
  const QString key = uiHomeTaskCardActionKey(config_.actionId);
  if (!key.isEmpty()) button_->setObjectName(key);
  if (config_.menu) config_.menu->setParent(this);
  if (!config_.metaRow.empty()) {
    meta_ = new QWidget(this);
    auto* metaRow = new QHBoxLayout(meta_);
    metaRow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : config_.metaRow) metaRow->addWidget(w);
    metaRow->addStretch(1);
  }
}

QRgb UiHomeTaskCard::accent() const { return config_.accentColor.value_or(OstrelTokenTheme::of(this).brand); }
OsGradientEnds UiHomeTaskCard::gradient() const {
  return uiHomeTaskCardGradient(config_.accentColor, OstrelTokenTheme::of(this));
}

void UiHomeTaskCard::resizeEvent(QResizeEvent*) {
  const int bh = button_->sizeHint().height();
  button_->setGeometry(20, height() - 20 - bh, width() - 40, bh);
  if (meta_) {
    const int mh = meta_->sizeHint().height();
    meta_->setGeometry(20, button_->y() - 16 - mh, width() - 40, mh);
  }
  if (config_.menu) {
    const QSize m = config_.menu->sizeHint();
    config_.menu->setGeometry(width() - 16 - m.width(), 16, m.width(), m.height());
  }
}

void UiHomeTaskCard::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && config_.onTap) {
    osCallSafely(config_.onTap);
  }
}

void UiHomeTaskCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRectF r = rect();
  const QRgb accentColor = accent();
  paintFrame(p, r, config_.backgroundColor.value_or(UIKitColor::getAppCardColor(this)),
             UIKitColor::getWebBorderColor(this), 4);
  p.setClipPath(roundedClip(r.adjusted(1, 1, -1, -1), 4));
  const QRectF header(0, 0, width(), kHeaderHeight);
  const auto ends = gradient();
  QLinearGradient g(header.topLeft(), header.bottomRight());
  g.setColorAt(0, QColor::fromRgba(ends.first));
  g.setColorAt(1, QColor::fromRgba(ends.second));
  p.fillRect(header, g);
  // Icon badge: a white circle around the icon.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(16, 16, 36, 36));
  paintUIKitIcon(p, QRectF(24, 24, 20, 20), config_.icon, accentColor);
  // Tag and code pills along the header's bottom.
  const OsTextStyle tagStyle = UIKitTheme::osLabelSmall().withWeight(600);
  auto pill = [&](double x, const QString& text, const OsTextStyle& style, QRgb fill, QRgb ink) {
    const QFont font = style.toFont();
    const double tw = QFontMetricsF(font).horizontalAdvance(text);
    const double h = style.lineHeightPx() + 8;
    const QRectF box(x, kHeaderHeight - 16 - h, tw + 16, h);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(fill));
    p.drawRoundedRect(box, 12, 12);
    p.setFont(font);
    p.setPen(QColor::fromRgba(ink));
    p.drawText(box, Qt::AlignCenter, text);
    return box.right();
  };
  double x = pill(16, config_.tag, tagStyle, 0xFFFFFFFF, accentColor);
  if (config_.code) {
    OsTextStyle mono = UIKitTheme::osLabelSmall();
    mono.fontFamily = QStringLiteral("monospace");
    pill(x + 8, *config_.code, osTechnicalTextStyle(mono), 0xB3FFFFFF, UIKitColor::getTextColor(this));
  }
  // Body: title and subtitle at the top.
  const double w = width() - 40;
  double y = kHeaderHeight + 20;
  y += osDrawTextBlock(p, QRectF(20, y, w, 200), config_.title, UIKitTheme::osHeading5().withWeight(700),
                       UIKitColor::getTextColor(this), 2);
  if (config_.subtitle) {
    osDrawTextBlock(p, QRectF(20, y + 8, w, 200), *config_.subtitle, UIKitTheme::osBodySmall(),
                    UIKitColor::getTextColorL600D400(this), 2);
  }
}

// ---- Lesson, tool and statistic cards ----
UIKitLessonCard::UIKitLessonCard(Config config, QWidget* parent)
    : UIKitZoomAnimator(new LessonFace(config), config.onTap, {}, parent), config_(std::move(config)) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  UIKitColor::desaturate(isLocked(), this);
}

UIKitPushButton* UIKitLessonCard::button() const { return static_cast<LessonFace*>(child())->button(); }

UIKitToolCard::UIKitToolCard(Config config, QWidget* parent)
    : UIKitZoomAnimator(new ToolFace(config), config.onTap, {}, parent) {}

UIKitStatCard::UIKitStatCard(Config config, QWidget* parent)
    : UIKitZoomAnimator(new StatCardFace(config), config.onTap, {}, parent) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

UIKitStatRow::UIKitStatRow(Config config, QWidget* parent)
    : UIKitZoomAnimator(new StatRowFace(config), nullptr, {}, parent) {}

UIKitStatRow* UIKitStatRow::sized(const UIKitIcon& icon, const QString& caption, const QString& value, QWidget* parent) {
  auto* row = new UIKitStatRow({.value = value, .caption = caption, .icon = icon, .iconColor = 0xFFA422E1}, parent);
  row->setFixedSize(93, 62);
  return row;
}

double UIKitStatRow::valueFontSize() const { return static_cast<StatRowFace*>(child())->valueSize(); }
double UIKitStatRow::captionFontSize() const { return static_cast<StatRowFace*>(child())->captionSize(); }

// ---- Info card ----
UIKitInfoCard::UIKitInfoCard(const UIKitIcon& icon, std::vector<OsTextSpan> spans, QMargins margin, QWidget* parent)
    : QWidget(parent), icon_(icon), margin_(margin) {
  osFollowTheme(this);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(margin.left() + 64, margin.top() + 12, margin.right() + 12, margin.bottom() + 12);
  const OsTextStyle base = UIKitTheme::osBodySmall();
  QString html;
  for (const auto& span : spans) {
    QString style;
    if (span.color) style += QStringLiteral("color:%1;").arg(QColor::fromRgba(*span.color).name());
    if (span.weight) style += QStringLiteral("font-weight:%1;").arg(*span.weight);
    html += style.isEmpty() ? span.text.toHtmlEscaped()
                            : QStringLiteral("<span style=\"%1\">%2</span>").arg(style, span.text.toHtmlEscaped());
  }
  text_ = new QLabel(this);
  text_->setTextFormat(Qt::RichText);
  text_->setWordWrap(true);
  text_->setText(html);
  osStyleLabel(text_, base, UIKitColor::getTextColor(this));
  text_->setMaximumHeight(qCeil(base.lineHeightPx() * 4));  // at most four lines
  row->addWidget(text_, 1, Qt::AlignVCenter);
  setMinimumHeight(64 + margin.top() + margin.bottom());
}

void UIKitInfoCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(margin_));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(UIKitColor::getAppCardColor(this)));
  p.drawRoundedRect(box, 4, 4);
  paintUIKitIcon(p, QRectF(box.left() + 16, box.center().y() - 16, 32, 32), icon_, UIKitColor::getTextColor(this));
}

}  // namespace ostrel_ui_kit
