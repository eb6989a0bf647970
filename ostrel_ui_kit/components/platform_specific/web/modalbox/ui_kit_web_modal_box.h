#pragma once
// The panels that carry modal content (an animated card and a plain one) and a phone frame that
// previews a mobile layout on the desktop.
#include <QMargins>
#include <QRgb>
#include <QSize>
#include <QWidget>
#include <optional>

class QVariantAnimation;

namespace ostrel_ui_kit {

enum class UIKitWebModalBoxAnimationStyle { none, fast };

class UIKitWebModalBox : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QWidget* child = nullptr;
    std::optional<QRgb> backgroundColor;  // fully transparent: a frosted panel without shadow
    std::optional<double> width, height;
    UIKitWebModalBoxAnimationStyle animationStyle = UIKitWebModalBoxAnimationStyle::fast;
    bool slideFromTop = false;
    bool showBorder = false;
    Qt::Alignment alignment = Qt::AlignCenter;
    QMargins margin;
  };
  explicit UIKitWebModalBox(Config config, QWidget* parent = nullptr);
  QWidget* panel() const { return panel_; }
  bool frosted() const;
  bool hasShadow() const { return !frosted(); }
  QRgb fillColor() const;
  double entryProgress() const { return progress_; }

 protected:
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  void placePanel();
  Config config_;
  QWidget* panel_ = nullptr;
  QVariantAnimation* entry_ = nullptr;
  double progress_ = 1;
};

class UIKitWebPlainModalBox : public QWidget {
  Q_OBJECT
 public:
  UIKitWebPlainModalBox(QWidget* child, double width, std::optional<double> height, bool showBorder,
                        Qt::Alignment alignment = Qt::AlignCenter, QWidget* parent = nullptr);
  QWidget* panel() const { return panel_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  QWidget* panel_ = nullptr;
  Qt::Alignment alignment_;
};

enum class PhoneStandard {
  custom,
  iPhone13Pro,
  iPhoneXR,
  iPhoneXS,
  iPhoneXSMax,
  iPhoneX,
  iPhone8Plus,
  iPhone8,
  iPhone7Plus,
  iPhone7,
  iPhone6Plus,
  iPhone6,
  iPhone5,
  pixel5,
  samsungGalaxyS20,
};
QSize phoneStandardSize(PhoneStandard standard);
QString phoneStandardName(PhoneStandard standard);
std::vector<PhoneStandard> allPhoneStandards();

class UIKitMockDevice : public QWidget {
  Q_OBJECT
 public:
  UIKitMockDevice(QWidget* child, int selectedTab, QWidget* parent = nullptr);
  PhoneStandard standard() const { return standard_; }
  void setStandard(PhoneStandard standard);
  QWidget* frame() const { return frame_; }
  QWidget* statusBar() const { return statusBar_; }
  QWidget* tabBar() const { return tabBar_; }
  // Opens the model picker; returns when it closes.
  void openPicker();

 protected:
  bool eventFilter(QObject*, QEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void rebuild();
  QWidget* child_;
  int selectedTab_;
  PhoneStandard standard_ = PhoneStandard::iPhoneXSMax;
  QWidget* frame_ = nullptr;
  QWidget* statusBar_ = nullptr;
  QWidget* tabBar_ = nullptr;
};

}  // namespace ostrel_ui_kit
