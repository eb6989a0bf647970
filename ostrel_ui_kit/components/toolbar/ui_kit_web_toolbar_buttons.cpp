#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/buttons/button_status.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

constexpr double kChevronSize = 8;

UIKitIcon chevronDown() { return UIKitIcon::fromCodePoint(0xF078, UIKitIconFamily::light); }

QHBoxLayout* row(QWidget* owner, Qt::Alignment alignment = Qt::AlignCenter) {
  auto* h = new QHBoxLayout(owner);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  h->setAlignment(alignment | Qt::AlignVCenter);
  return h;
}

// A picture of fixed size (the mark of the toolbar).
class ImageView : public QWidget {
 public:
  ImageView(QImage image, double logicalHeight, QWidget* parent = nullptr) : QWidget(parent), image_(std::move(image)) {
    const double w = image_.height() > 0 ? image_.width() * logicalHeight / image_.height() : 0;
    setFixedSize(qCeil(w), qCeil(logicalHeight));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(rect()), image_);
  }

 private:
  QImage image_;
};

QRgb statusIconColor(const QWidget* w, bool enabled) {
  return defaultButtonIconColor(w, enabled ? ButtonStatus::idle : ButtonStatus::disabled);
}

}  // namespace

// ---- icon button ----

UIKitWebToolbarIconButton::UIKitWebToolbarIconButton(Config config, QWidget* parent)
    : UIKitWebBaseToolbarButton({}, nullptr, parent), config_(std::move(config)) {
  rebuild();
}

void UIKitWebToolbarIconButton::setConfig(Config config) {
  config_ = std::move(config);
  rebuild();
}

QRgb UIKitWebToolbarIconButton::shownIconColor() const {
  const bool enabled = config_.action || config_.holdAction;
  return config_.iconColor.value_or(statusIconColor(this, enabled));
}

void UIKitWebToolbarIconButton::rebuild() {
  const bool enabled = config_.action || config_.holdAction;
  const QRgb status = statusIconColor(this, enabled);
  auto* content = new QWidget;
  auto* h = row(content);
  const double iconSize = config_.iconSize.value_or(UIKitTheme::getLightTheme().iconSize);
  h->addWidget(new OsIconView(config_.icon, iconSize, shownIconColor()));
  if (config_.showChevron) {
    h->addSpacing(6);
    h->addWidget(new OsIconView(chevronDown(), kChevronSize, status));
  }
  setOptions({.idleFill = config_.backgroundColor.value_or(UIKitColor::getAppToolbarColor(this)),
              .pressedFill = config_.pressedColor.value_or(defaultButtonBaseColor(this, ButtonStatus::tap)),
              .hoverFill = defaultButtonBaseColor(this, ButtonStatus::hover),
              .width = config_.width,
              .height = config_.height,
              .tooltip = config_.tooltip,
              .action = config_.action,
              .holdAction = config_.holdAction,
              .radius = config_.radius,
              .pressOffset = config_.pressOffset});
  setContent(content);
}

// ---- icon and label ----

UIKitWebToolbarIconLabelButton::UIKitWebToolbarIconLabelButton(Config config, QWidget* parent)
    : UIKitWebBaseToolbarButton({}, nullptr, parent), config_(std::move(config)) {
  rebuild();
}

OsTextStyle UIKitWebToolbarIconLabelButton::labelStyle() const {
  OsTextStyle style = UIKitTheme::osBodySmall();
  const bool enabled = static_cast<bool>(config_.onPressed);
  style.color = defaultButtonTextColor(this, enabled ? ButtonStatus::idle : ButtonStatus::disabled);
  if (config_.emphasised) style = style.withColor(OstrelTokenTheme::of(this).brandText).withWeight(700);
  return style;
}

double UIKitWebToolbarIconLabelButton::automaticWidth() const {
  return QFontMetricsF(labelStyle().toFont()).horizontalAdvance(config_.label) + 20;
}

void UIKitWebToolbarIconLabelButton::rebuild() {
  const bool enabled = static_cast<bool>(config_.onPressed);
  const QRgb iconColor = statusIconColor(this, enabled);
  const OsTextStyle style = labelStyle();
  auto* content = new QWidget;
  auto* h = row(content, config_.alignment);
  if (config_.icon) h->addWidget(new OsIconView(*config_.icon, config_.iconSize, iconColor));
  h->addSpacing(10);
  h->addWidget(new OsTextLine(config_.label, style, style.color.value_or(iconColor)), 0);
  if (config_.showChevron) {
    h->addSpacing(10);
    h->addWidget(new OsIconView(chevronDown(), kChevronSize, iconColor));
  }
  h->addSpacing(10);
  setOptions({.idleFill = config_.backgroundColor.value_or(UIKitColor::getAppToolbarColor(this)),
              .pressedFill = defaultButtonBaseColor(this, ButtonStatus::tap),
              .hoverFill = config_.hoverColor.value_or(defaultButtonBaseColor(this, ButtonStatus::hover)),
              .width = config_.automaticWidth ? automaticWidth() : config_.width,
              .height = config_.height,
              .action = config_.onPressed,
              .radius = config_.radius,
              .pressOffset = config_.pressOffset});
  setContent(content);
}

// ---- mark ----

UIKitWebToolbarMarkButton::UIKitWebToolbarMarkButton(Config config, QWidget* parent)
    : UIKitWebBaseToolbarButton({}, nullptr, parent), config_(std::move(config)) {
  rebuild();
}

QString UIKitWebToolbarMarkButton::markAsset() const {
  const bool dark = UIKitTheme::isDarkMode(this);
  if (config_.wide) return dark ? "assets/marks/horizontalWhite.svg" : "assets/marks/horizontalBlack.svg";
  return dark ? "assets/marks/logomarkWhite.svg" : "assets/marks/logomarkBlack.svg";
}

void UIKitWebToolbarMarkButton::rebuild() {
  const double markHeight = config_.wide ? 24 : 22.56;
  auto* content = new QWidget;
  auto* h = row(content);
  h->setContentsMargins(8, 0, 0, 0);
  h->addWidget(new ImageView(getUIKitShape(markAsset(), std::nullopt, markHeight, devicePixelRatioF()), markHeight));
  if (config_.showChevron) {
    h->addSpacing(6);
    h->addWidget(new OsIconView(chevronDown(), kChevronSize, statusIconColor(this, bool(config_.action))));
  }
  setOptions({.idleFill = 0,
              .pressedFill = defaultButtonBaseColor(this, ButtonStatus::tap),
              .hoverFill = defaultButtonBaseColor(this, ButtonStatus::hover),
              .width = config_.wide ? 114.0 : 51.0,
              .height = 51,
              .tooltip = config_.tooltip,
              .action = config_.action,
              .radius = 0,
              .pressOffset = config_.pressOffset});
  setContent(content);
}

// ---- icon toggle ----

UIKitWebToolbarIconToggleButton::UIKitWebToolbarIconToggleButton(Config config, QWidget* parent)
    : UIKitWebBaseToolbarButton({}, nullptr, parent), config_(std::move(config)) {
  rebuild();
}

void UIKitWebToolbarIconToggleButton::setConfig(Config config) {
  config_ = std::move(config);
  rebuild();
}

void UIKitWebToolbarIconToggleButton::rebuild() {
  auto* content = new QWidget;
  row(content)->addWidget(
      new OsIconView(shownIcon(), 16, config_.iconColor.value_or(defaultButtonIconColor(this, ButtonStatus::idle))));
  const QRgb idle = config_.backgroundColor.value_or(
      config_.active ? defaultButtonBaseColor(this, ButtonStatus::hover) : UIKitColor::getAppToolbarColor(this));
  setOptions({.idleFill = idle,
              .pressedFill = defaultButtonBaseColor(this, ButtonStatus::tap),
              .hoverFill = defaultButtonBaseColor(this, ButtonStatus::hover),
              .width = config_.width,
              .height = config_.height,
              .tooltip = config_.tooltip,
              .action = config_.action,
              .radius = config_.radius,
              .pressOffset = config_.pressOffset});
  setContent(content);
}

// ---- toggle with built content ----

UIKitWebToolbarToggleButton::UIKitWebToolbarToggleButton(Config config, QWidget* parent)
    : UIKitWebBaseToolbarButton({}, nullptr, parent), config_(std::move(config)) {
  rebuild();
}

void UIKitWebToolbarToggleButton::rebuild() {
  auto* content = new QWidget;
  QWidget* inner = nullptr;
  if (config_.contentBuilder) {
    osCallSafely([&] { inner = config_.contentBuilder(config_.active, statusIconColor(this, bool(config_.action))); });
  }
  if (inner) row(content)->addWidget(inner);
  setOptions({.idleFill = config_.active ? defaultButtonBaseColor(this, ButtonStatus::hover)
                                         : UIKitColor::getAppToolbarColor(this),
              .pressedFill = defaultButtonBaseColor(this, ButtonStatus::tap),
              .hoverFill = defaultButtonBaseColor(this, ButtonStatus::hover),
              .width = config_.width,
              .height = 51,
              .action = config_.action,
              .radius = 0,
              .pressOffset = true});
  setContent(content);
}

// ---- navigation tile ----

UIKitWebSimpleNavTile::UIKitWebSimpleNavTile(NavItem item, double textScale, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), textScale_(textScale) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(item_.padding.left(), item_.padding.top(), item_.padding.right(),
                        item_.padding.bottom() + 2);
  button_ = new UIKitWebBaseToolbarButton({}, nullptr, this);
  v->addWidget(button_);
  connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, this, [this] { rebuild(); });
  rebuild();
}

void UIKitWebSimpleNavTile::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ParentChange) rebuild();
  QWidget::changeEvent(e);
}

double UIKitWebSimpleNavTile::tileHeight(const OsTextStyle& labelStyle, double textScale) {
  const double scale = std::isfinite(textScale) && textScale > 0 ? textScale : 1.0;
  const double compactRow = 40;
  return std::max(compactRow, labelStyle.fontSize * scale * labelStyle.height.value_or(1.0) + 16);
}

OsTextStyle UIKitWebSimpleNavTile::labelStyle() const {
  const OstrelTokens tokens = OstrelTokens::resolve(false, UIKitTheme::isDarkMode(this), OstrelDensity::compact,
                                                    OstrelTokenTheme::of(this).brandPalette);
  const ButtonStatus status =
      !item_.enabled ? ButtonStatus::disabled : (item_.selected ? ButtonStatus::selected : ButtonStatus::idle);
  return tokens.bodySmall.withColor(defaultButtonTextColor(this, status)).withWeight(item_.selected ? 500 : 400);
}

QRgb UIKitWebSimpleNavTile::iconColor() const {
  return defaultButtonIconColor(
      this, !item_.enabled ? ButtonStatus::disabled : (item_.selected ? ButtonStatus::selectedAlt : ButtonStatus::idle));
}

void UIKitWebSimpleNavTile::rebuild() {
  const OsTextStyle style = labelStyle();
  auto* content = new QWidget;
  auto* h = row(content, Qt::AlignLeft);
  auto* iconBox = new QWidget;
  iconBox->setFixedSize(37, 37);
  auto* ib = row(iconBox);
  const UIKitIcon icon = item_.selected && item_.selectedIcon ? *item_.selectedIcon : item_.icon;
  ib->addWidget(new OsIconView(icon, 16, iconColor()));
  h->addWidget(iconBox);
  h->addSpacing(8);
  h->addWidget(new OsTextLine(item_.label, style, *style.color), 1);
  h->addSpacing(8);
  const QRgb selectedFill = defaultButtonBaseColor(this, ButtonStatus::selected);
  button_->setOptions({.idleFill = item_.selected ? selectedFill : 0,
                       .pressedFill = defaultButtonBaseColor(this, ButtonStatus::tap),
                       .hoverFill = item_.selected ? selectedFill : defaultButtonBaseColor(this, ButtonStatus::hover),
                       .width = 0,
                       .height = tileHeight(style, textScale_),
                       .tooltip = item_.label,
                       .action = item_.enabled ? item_.action : std::function<void()>(),
                       .radius = 4,
                       .pressOffset = false});
  button_->setContent(content);
  setAccessibleName(item_.label);
  setAccessibleDescription(item_.selected ? QStringLiteral("selected") : QString());
}

}  // namespace ostrel_ui_kit
