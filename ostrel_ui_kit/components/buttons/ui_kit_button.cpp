#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"

#include <QEvent>

#include "ostrel_ui_kit/components/buttons/os_button_content.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

constexpr QRgb kDisabledGrey = 0xFF9E9E9E;

QRgb disabledFill(const QWidget* w) {
  if (const UIKitAppTheme* t = OstrelTokenTheme::instance().currentTheme()) {
    if (t->dark == UIKitTheme::isDarkMode(w)) return t->disabled;
  }
  return UIKitTheme::isDarkMode(w) ? 0xFF41454D : 0xFFD2D4D9;
}

OsButtonContent::Look labelLook(const QString& label, QRgb color, int weight = 400) {
  OsButtonContent::Look look;
  look.label = label;
  look.style = UIKitTheme::osButton().withWeight(weight);
  look.color = color;
  return look;
}

UIKitPushButton* preset(const UIKitPushButton::Options& options, std::function<void()> action,
                        QWidget* content, QWidget* parent) {
  auto* button = new UIKitPushButton(options, parent);
  button->setContent(content);
  button->setAction(std::move(action));
  return button;
}

}  // namespace

UIKitButtonSizeMetrics uiKitButtonSizeMetrics(UIKitButtonSize size) {
  switch (size) {
    case UIKitButtonSize::lg: return {48, 24, 18, 10, 16};
    case UIKitButtonSize::md: return {40, 20, 16, 8, 14};
    case UIKitButtonSize::sm: return {35, 16, 14, 8, 13};
    case UIKitButtonSize::xs: return {28, 12, 12, 6, 12};
  }
  return {40, 20, 16, 8, 14};
}

UIKitButton::UIKitButton(Config config, QWidget* parent)
    : UIKitPushButton(Options{}, parent), config_(std::move(config)) {
  content_ = new OsButtonContent({}, this);
  setContent(content_);
  connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, this, [this] { apply(); });
  apply();
}

void UIKitButton::setConfig(Config config) {
  config_ = std::move(config);
  apply();
}

void UIKitButton::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ParentChange) apply();  // a new parent may bring another theme
  UIKitPushButton::changeEvent(e);
}

QRgb UIKitButton::foregroundColor() const {
  if (isDisabled()) return kDisabledGrey;
  switch (config_.style) {
    case UIKitButtonStyle::primary:
    case UIKitButtonStyle::danger: return 0xFFFFFFFF;
    case UIKitButtonStyle::secondary: return UIKitColor::getTextColor(this);
    case UIKitButtonStyle::ghost: return OstrelTokenTheme::of(this).brandText;
  }
  return 0xFFFFFFFF;
}

void UIKitButton::apply() {
  const bool disabled = isDisabled();
  const auto size = uiKitButtonSizeMetrics(config_.size);
  const OstrelTokens tokens = OstrelTokenTheme::of(this);
  Options o;
  o.baseColor = 0;
  o.radius = 4;
  o.pressDurationMs = 160;
  o.height = size.height;
  o.width = config_.width;
  o.contentSizing = true;
  o.growVertically = config_.multiLine;
  o.pressOffset = config_.style != UIKitButtonStyle::ghost;
  o.bordered = !(config_.style == UIKitButtonStyle::ghost);
  switch (config_.style) {
    case UIKitButtonStyle::primary: o.fillColor = config_.customColor.value_or(tokens.brand); break;
    case UIKitButtonStyle::danger: o.fillColor = config_.customColor.value_or(0xFFD93636); break;
    case UIKitButtonStyle::secondary:
    case UIKitButtonStyle::ghost: o.fillColor = 0; break;
  }
  if (disabled) o.fillColor = disabledFill(this);
  if (config_.style == UIKitButtonStyle::secondary) o.borderColor = UIKitColor::getWebBorderColor(this);
  setOptions(o);

  OsButtonContent::Look look;
  look.label = config_.label;
  look.icon = config_.icon;
  look.leadingIcon = config_.leadingIcon;
  look.trailingIcon = config_.trailingIcon;
  look.style = UIKitTheme::osButton().withSize(size.fontSize).withWeight(
      config_.style == UIKitButtonStyle::ghost ? 700 : UIKitTheme::osButton().fontWeight);
  look.color = foregroundColor();
  look.iconSize = size.iconSize;
  look.iconGap = size.iconGap;
  look.horizontalPadding = size.horizontalPadding;
  look.multiLine = config_.multiLine;
  content_->setLook(look);
  setAction(disabled ? std::function<void()>() : config_.action);
  setAccessibleName(config_.label);
  updateGeometry();
}

UIKitPushButton* makeUIKitButtonTypeOne(const UIKitButtonTypeOneConfig& c, QWidget* parent) {
  const bool disabled = !c.enabled || !c.action;
  const OstrelTokens tokens = OstrelTokenTheme::of(parent);
  const QRgb fill = disabled ? disabledFill(parent) : c.fillColor.value_or(tokens.brand);
  UIKitPushButton::Options o;
  o.fillColor = fill;
  o.borderColor = c.borderColor.value_or(fill);
  o.width = c.width;
  o.height = c.height;
  o.progress = c.progress;
  o.radius = c.radius;
  o.pressOffset = c.pressOffset;
  o.contentSizing = c.contentSizing;
  o.growVertically = c.growVertically;
  QWidget* content = c.child;
  if (!c.label.isEmpty() || !c.child) {
    QRgb color = kDisabledGrey;
    if (!disabled) {
      color = qAlpha(c.fillColor.value_or(tokens.brand)) == 0
                  ? c.textColor.value_or(UIKitTheme::isDarkMode(parent) ? 0xFFFFFFFF : 0xFF141821)
                  : tokens.foregroundForFilledControl(fill, c.textColor);
    }
    content = new OsButtonContent(labelLook(c.label, color));
  }
  return preset(o, disabled ? std::function<void()>() : c.action, content, parent);
}

UIKitPushButton* makeUIKitButtonTypeTwo(std::function<void()> action, const QString& label, double width,
                                        std::optional<QRgb> textColor, QWidget* parent) {
  const bool disabled = !action;
  UIKitPushButton::Options o;
  o.fillColor = disabled ? disabledFill(parent) : 0xFFFFFFFF;
  o.bordered = false;
  o.width = width;
  o.height = 48;
  const QRgb color = disabled ? kDisabledGrey
                              : textColor.value_or(OstrelTokenTheme::of(parent).brandPalette.inkOnLight);
  return preset(o, std::move(action), new OsButtonContent(labelLook(label, color)), parent);
}

UIKitPushButton* makeUIKitButtonTypeThree(std::function<void()> action, const QString& label,
                                          double width, QWidget* parent) {
  UIKitPushButton::Options o;
  o.fillColor = 0xFFFFFFFF;
  o.width = width;
  o.height = 48;
  return preset(o, std::move(action), new OsButtonContent(labelLook(label, 0xFF141821)), parent);
}

UIKitPushButton* makeUIKitButtonTypeFour(std::function<void()> action, const QString& label,
                                         double width, double height, std::optional<QRgb> textColor,
                                         bool pressOffset, bool contentSizing, QWidget* parent) {
  const bool disabled = !action;
  UIKitPushButton::Options o;
  o.fillColor = disabled ? disabledFill(parent) : 0;
  o.bordered = false;
  o.width = width;
  o.height = height;
  o.pressOffset = pressOffset;
  o.contentSizing = contentSizing;
  const QRgb color = disabled ? kDisabledGrey : textColor.value_or(OstrelTokenTheme::of(parent).brandText);
  return preset(o, std::move(action), new OsButtonContent(labelLook(label, color, 700)), parent);
}

UIKitPushButton* makeUIKitButtonTypeFive(std::function<void()> action, const QString& label, double width,
                                         double height, std::optional<QRgb> fillColor, QWidget* parent) {
  const bool disabled = !action;
  UIKitPushButton::Options o;
  o.fillColor = disabled ? disabledFill(parent) : fillColor.value_or(OstrelTokenTheme::of(parent).brand);
  o.bordered = false;
  o.width = width;
  o.height = height;
  o.pressOffset = false;
  QWidget* content = label.isEmpty() ? nullptr
                                     : new OsButtonContent(labelLook(label, disabled ? kDisabledGrey : 0xFFFFFFFF));
  return preset(o, std::move(action), content, parent);
}

}  // namespace ostrel_ui_kit
