#pragma once
// The general button (a style and a size) and the preset buttons, all drawn by UIKitPushButton.
#include <QRgb>
#include <functional>
#include <optional>

#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_ui_kit {

class OsButtonContent;

enum class UIKitButtonStyle { primary, secondary, ghost, danger };
enum class UIKitButtonSize { lg, md, sm, xs };

struct UIKitButtonSizeMetrics {
  double height, horizontalPadding, iconSize, iconGap, fontSize;
};
UIKitButtonSizeMetrics uiKitButtonSizeMetrics(UIKitButtonSize size);

class UIKitButton : public UIKitPushButton {
  Q_OBJECT
 public:
  struct Config {
    QString label;
    UIKitButtonStyle style = UIKitButtonStyle::primary;
    UIKitButtonSize size = UIKitButtonSize::md;
    std::optional<UIKitIcon> leadingIcon, trailingIcon, icon;
    std::function<void()> action;
    bool enabled = true;
    double width = 0;  // 0: hug the content
    bool multiLine = false;
    std::optional<QRgb> customColor;
  };
  explicit UIKitButton(Config config, QWidget* parent = nullptr);
  void setConfig(Config config);
  const Config& config() const { return config_; }
  bool isDisabled() const { return !config_.enabled || !config_.action; }
  QRgb foregroundColor() const;
  OsButtonContent* buttonContent() const { return content_; }

 protected:
  void changeEvent(QEvent*) override;

 private:
  void apply();
  Config config_;
  OsButtonContent* content_ = nullptr;
};

// Preset buttons. Each returns a push button configured as its preset; the label (if any) is
// centred in the kit's button style.
struct UIKitButtonTypeOneConfig {
  std::function<void()> action;
  QString label;
  QWidget* child = nullptr;  // used when there is no label
  double width = 0;
  double height = 48;
  std::optional<QRgb> fillColor;  // default: the tokens' brand colour
  std::optional<QRgb> borderColor;
  std::optional<QRgb> textColor;
  std::optional<double> progress;
  double radius = 4;
  bool pressOffset = true;
  bool enabled = true;
  bool contentSizing = false;
  bool growVertically = false;
};
UIKitPushButton* makeUIKitButtonTypeOne(const UIKitButtonTypeOneConfig& config, QWidget* parent = nullptr);
UIKitPushButton* makeUIKitButtonTypeTwo(std::function<void()> action, const QString& label, double width,
                                        std::optional<QRgb> textColor, QWidget* parent = nullptr);
UIKitPushButton* makeUIKitButtonTypeThree(std::function<void()> action, const QString& label,
                                          double width, QWidget* parent = nullptr);
UIKitPushButton* makeUIKitButtonTypeFour(std::function<void()> action, const QString& label,
                                         double width, double height, std::optional<QRgb> textColor,
                                         bool pressOffset, bool contentSizing, QWidget* parent = nullptr);
UIKitPushButton* makeUIKitButtonTypeFive(std::function<void()> action, const QString& label, double width,
                                         double height, std::optional<QRgb> fillColor,
                                         QWidget* parent = nullptr);

}  // namespace ostrel_ui_kit
