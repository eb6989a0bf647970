#pragma once
// The top bar of the mobile-style pages, flat and blurred, with an optional upper-cased title
// that shrinks to fit; and the list row with a title, a subtitle and a brand-coloured switch.
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>

namespace ostrel_ui_kit {

// The status-bar style: light content over dark pages and dark content over light ones.
enum class OsSystemOverlayStyle { light, dark };
inline OsSystemOverlayStyle uiKitMobileHeaderOverlay(std::optional<OsSystemOverlayStyle> given, bool dark) {
  return given.value_or(dark ? OsSystemOverlayStyle::light : OsSystemOverlayStyle::dark);
}

class UIKitMobileHeader : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kStandardBarHeight = 56;
  struct Config {
    std::optional<QString> title;
    double appBarHeight = kStandardBarHeight;  // the preferred height of the bar
    QWidget* leading = nullptr;                // taken over
    QWidget* titleView = nullptr;              // taken over
    std::optional<QRgb> backgroundColor;
    std::optional<OsSystemOverlayStyle> systemOverlayStyle;
    QWidget* bottom = nullptr;         // taken over, under the bar at its size hint
    QWidget* flexibleSpace = nullptr;  // taken over; used only without a title
  };
  explicit UIKitMobileHeader(Config config, QWidget* parent = nullptr);
  OsSystemOverlayStyle overlayStyle() const;
  QString shownTitle() const;
  double titleFontSize() const;
  QWidget* flexibleSpace() const { return flexible_; }
  static constexpr double kBlurSigma = 10;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;

 private:
  Config config_;
  QPointer<QWidget> flexible_;
};

class UIKitSwitchListTile : public QWidget {
  Q_OBJECT
 public:
  UIKitSwitchListTile(QWidget* title, QWidget* subtitle, bool value, std::function<void(bool)> onChanged,
                      QWidget* parent = nullptr);
  bool value() const { return value_; }
  QRgb thumbColor() const;
  QRect switchRect() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  void toggle();
  bool value_;
  std::function<void(bool)> onChanged_;
};

}  // namespace ostrel_ui_kit
