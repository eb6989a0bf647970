#pragma once
// The primary cards of work sessions and learning modules: a coloured hero with badges over a
// body of label chips, title, description and small statistics; the whole card is one tap target.
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>

#include "ostrel_ui_kit/components/animators/ui_kit_animators.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

class UIKitPushButton;

struct UIKitPrimaryCardButtonConfig {
  std::optional<QString> label;
  std::optional<bool> iconOnly;  // none: no button
  bool hasButton() const { return iconOnly.has_value(); }
  double width() const { return iconOnly.value_or(false) ? 48 : 96; }
};

// Hero fill and shape colour by `lightenAccent` and the mode.
QRgb uiKitPrimaryHeroColor(QRgb accent, bool lightenAccent);
QRgb uiKitPrimaryShapeColor(QRgb accent, bool lightenAccent, bool dark);

struct UIKitPrimaryStat {
  UIKitIcon icon;
  QString value, suffix;
};

// The large card's title: one line in the second heading style (line height 1.2), shrinking
// from the style's size down to 12 to fit.
class UIKitPrimaryCardTitle : public QWidget {
  Q_OBJECT
 public:
  explicit UIKitPrimaryCardTitle(QString title, QWidget* parent = nullptr);
  static OsTextStyle style();
  static double fittedSize(const QString& title, double width);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString title_;
};

class UIKitLargePrimaryCard : public UIKitZoomAnimator {
  Q_OBJECT
 public:
  struct Config {
    std::function<void()> onTap;
    UIKitIcon icon;
    std::optional<UIKitIcon> secondaryIcon;
    QString title;
    QString description;
    QString note;
    QString primaryLabel;
    QString secondaryLabel;
    std::optional<QRgb> secondaryLabelColor;
    QString durationValue, durationSuffix;
    std::optional<QString> taskCountValue, taskCountSuffix;
    std::optional<QString> sessionCountValue, sessionCountSuffix;
    std::optional<QString> remainingValue, remainingSuffix;
    QWidget* extraStat = nullptr;  // taken over
    QRgb accentColor = 0xFFFF5C00;
    QRgb bodyColor = 0xFF141821;
    QString shapeAsset;
    bool lightenAccent = false;
    UIKitPrimaryCardButtonConfig button;
    std::optional<double> heroHeight;  // set: fixed-height layout
  };
  explicit UIKitLargePrimaryCard(Config config, QWidget* parent = nullptr);
  // The statistic lines shown, in order.
  static std::vector<UIKitPrimaryStat> stats(const Config& config);
  UIKitPushButton* button() const;
  bool isFixed() const { return fixed_; }
  double heroHeight() const;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  bool fixed_;
};

class UIKitSmallPrimaryCard : public UIKitZoomAnimator {
  Q_OBJECT
 public:
  struct Config {
    std::function<void()> onTap;
    UIKitIcon icon;
    std::optional<UIKitIcon> secondaryIcon;
    QString title;
    QString description;
    QString primaryLabel;
    std::optional<QString> secondaryLabel;
    QRgb secondaryLabelColor = 0xFF50CC3D;
    QString rateValue, rateSuffix;
    QString countValue, countSuffix;
    QRgb accentColor = 0xFFFF5C00;
    QString shapeAsset;
    bool lightenAccent = false;
  };
  explicit UIKitSmallPrimaryCard(Config config, QWidget* parent = nullptr);
};

}  // namespace ostrel_ui_kit
