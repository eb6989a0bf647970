#pragma once
// The cards of the home, learning and statistics views: the home task card under its gradient
// header, the lesson card, the learning module tile, and the small statistic cards.
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/components/animators/ui_kit_animators.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"

class QLabel;

namespace ostrel_ui_kit {

class UIKitPushButton;

// The two ends of the task card's header gradient (accent at 35 %, second colour at 25 %).
struct OsGradientEnds {
  QRgb first, second;
  bool operator==(const OsGradientEnds&) const = default;
};
OsGradientEnds uiHomeTaskCardGradient(std::optional<QRgb> accentColor, const OstrelTokens& tokens);
// The object name of the task card's action button: the fixed prefix and the id, none when empty.
QString uiHomeTaskCardActionKey(const std::optional<QString>& actionId);

class UiHomeTaskCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 300, kHeight = 350, kHeaderHeight = 100;
  struct Config {
    QString title;
    std::optional<QString> subtitle;
    UIKitIcon icon;
    QString tag;
    std::optional<QString> code;
    std::vector<QWidget*> metaRow;  // taken over
    QString actionText;
    std::function<void()> onTap;
    QWidget* menu = nullptr;  // taken over: the context menu at the header's top right
    std::optional<QRgb> accentColor;
    std::optional<QRgb> backgroundColor;
    std::optional<QString> actionId;
  };
  explicit UiHomeTaskCard(Config config, QWidget* parent = nullptr);
  UIKitPushButton* actionButton() const { return button_; }
  QRgb accent() const;
  OsGradientEnds gradient() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  Config config_;
  UIKitPushButton* button_ = nullptr;
  QWidget* meta_ = nullptr;
};

// The lesson card's button: fill and icon by state.
struct UIKitLessonButtonLook {
  enum Fill { canvas, transparent, accent } fill;
  char32_t icon;  // light icon font
  bool operator==(const UIKitLessonButtonLook&) const = default;
};
UIKitLessonButtonLook uiKitLessonButtonLook(bool locked, bool completed);

class UIKitLessonCard : public UIKitZoomAnimator {
  Q_OBJECT
 public:
  static constexpr int kHeight = 200;
  struct Config {
    QString title;
    std::optional<QString> description;
    std::optional<QString> minutesText;
    std::optional<QString> tag;
    QRgb accentColor = 0xFFFF5C00;
    std::function<void()> onTap;  // none: locked
    bool completed = false;
    double progress = 0;
  };
  explicit UIKitLessonCard(Config config, QWidget* parent = nullptr);
  bool isLocked() const { return !config_.onTap; }
  UIKitPushButton* button() const;
  const Config& config() const { return config_; }

 private:
  Config config_;
};

// Colour of the tool card's square `index`: lighter, plain, darker, darkest in turn.
QRgb uiKitToolSquareColor(QRgb accent, int index);
// The tool tile draws the small variant of its shape.
QString uiKitToolShapeAsset(const QString& shapeAsset);

class UIKitToolCard : public UIKitZoomAnimator {
  Q_OBJECT
 public:
  struct Config {
    std::function<void()> onTap;
    UIKitIcon icon;
    QString title;
    QWidget* footer = nullptr;  // taken over
    QString tag;
    QRgb accentColor = 0xFFFF5C00;
    QString shapeAsset;
    double progress = 0;
    int squareCount = 0;
  };
  explicit UIKitToolCard(Config config, QWidget* parent = nullptr);
};

class UIKitStatCard : public UIKitZoomAnimator {
  Q_OBJECT
 public:
  static constexpr int kHeight = 90;
  struct Config {
    std::function<void()> onTap;
    QString value;
    QString label;
    QRgb borderColor = 0, textColor = 0, backgroundColor = 0;
  };
  explicit UIKitStatCard(Config config, QWidget* parent = nullptr);
};

class UIKitStatRow : public UIKitZoomAnimator {
  Q_OBJECT
 public:
  struct Config {
    QString value;
    QString caption;
    UIKitIcon icon;
    QRgb iconColor = 0xFFA422E1;
  };
  explicit UIKitStatRow(Config config, QWidget* parent = nullptr);
  // A statistic line in a 93 x 62 box with the purple icon.
  static UIKitStatRow* sized(const UIKitIcon& icon, const QString& caption, const QString& value,
                             QWidget* parent = nullptr);
  // Sizes the value and caption take in the current width (shrunk to stay on one line).
  double valueFontSize() const;
  double captionFontSize() const;
};

struct OsTextSpan {
  QString text;
  std::optional<QRgb> color;
  std::optional<int> weight;
};

class UIKitInfoCard : public QWidget {
  Q_OBJECT
 public:
  UIKitInfoCard(const UIKitIcon& icon, std::vector<OsTextSpan> spans, QMargins margin = {}, QWidget* parent = nullptr);
  QLabel* textLabel() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  UIKitIcon icon_;
  QMargins margin_;
  QLabel* text_ = nullptr;
};

}  // namespace ostrel_ui_kit
