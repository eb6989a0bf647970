#pragma once
// Touch-first button pieces: a pressable that reports its pressed state, the keyboard focus
// ring around it, the pill-shaped secondary button made of the two, and one icon glyph.
#include <QObject>
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

class QVariantAnimation;

namespace ostrel_mobile_kit {

using ostrel_ui_kit::OsTextStyle;
using ostrel_ui_kit::UIKitIcon;

// Whether focus outlines show: keyboard use switches to traditional, pointer use to touch.
class FocusHighlight : public QObject {
  Q_OBJECT
 public:
  enum class Mode { undetermined, traditional, touch };
  static FocusHighlight& instance();
  Mode mode() const { return mode_; }
  // An undetermined mode counts as keyboard.
  bool showsRing() const { return mode_ != Mode::touch; }
  void setMode(Mode mode);

 Q_SIGNALS:
  void changed();

 protected:
  bool eventFilter(QObject*, QEvent*) override;

 private:
  FocusHighlight();
  Mode mode_ = Mode::undetermined;
};

// A tap target that tells its face whether it is pressed and how long the change should take.
class Pressable : public QWidget {
  Q_OBJECT
 public:
  using Builder = std::function<void(bool pressed, int durationMs)>;
  Pressable(std::function<void()> action, Builder builder, QWidget* parent = nullptr);
  bool isPressed() const { return pressed_; }
  // 120 ms, or none when the platform asks for reduced animations.
  static int durationMs();

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;

 private:
  void setPressed(bool pressed);
  std::function<void()> action_;
  Builder builder_;
  bool pressed_ = false;
};

class ButtonFocus : public QWidget {
  Q_OBJECT
 public:
  ButtonFocus(QString label, std::function<void()> action, QRgb focusColor, QWidget* child, double radius = 999,
              QWidget* parent = nullptr);
  bool isEnabledButton() const { return static_cast<bool>(action_); }
  bool ringShown() const;
  QRgb focusColor() const { return focusColor_; }
  QWidget* child() const { return child_; }
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void keyReleaseEvent(QKeyEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;

 private:
  friend class FocusRing;
  static bool isActivationKey(const QKeyEvent* e);
  QString label_;
  std::function<void()> action_;
  QRgb focusColor_;
  double radius_;
  QPointer<QWidget> child_;
  QWidget* ring_ = nullptr;
  bool focused_ = false;
};

struct MobileSkin {
  // The label style of the action buttons.
  static OsTextStyle action(const QWidget* context);
};

class SecondaryButton : public ButtonFocus {
  Q_OBJECT
 public:
  SecondaryButton(const QString& label, std::function<void()> action, QWidget* parent = nullptr);
  // The face's fill now: the tokens' surface colour pressed, none otherwise.
  QRgb fillColor() const;
  Pressable* pressable() const;
};

// The glyph of the solid style at a code point (0xF071 is the warning triangle).
inline UIKitIcon mobileSolidIcon(char32_t codePoint) {
  return UIKitIcon::fromCodePoint(codePoint, ostrel_ui_kit::UIKitIconFamily::solid);
}

// One glyph in a size x size box; decorative, never scaled with the system text size.
class MobileIcon : public QWidget {
  Q_OBJECT
 public:
  MobileIcon(const UIKitIcon& glyph, double size, QRgb color, QWidget* parent = nullptr);
  const UIKitIcon& glyph() const { return glyph_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  UIKitIcon glyph_;
  double size_;
  QRgb color_;
};

}  // namespace ostrel_mobile_kit
