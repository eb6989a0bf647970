#pragma once
// The older confirmation dialog of the work-session and lesson screens, drawn inside MyDialog:
// a centred title, scrolling content, and full-width confirm and cancel buttons whose labels
// shrink together.
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>

#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

class UIKitPushButton;
class OsButtonContent;

// The largest size from the style's own down to `minSize` (in steps of 1) at which every text
// fits `width` in at most `maxLines` lines; `minSize` when none does.
double osAutoSizeFontSize(const QStringList& texts, const OsTextStyle& style, double width, int maxLines,
                          double minSize);

class MyDialog : public QWidget {
  Q_OBJECT
 public:
  MyDialog(QWidget* content, QRgb backgroundColor, QWidget* parent = nullptr);
  QRgb backgroundColor() const { return background_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRgb background_;
};

class ConfirmDialog : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QString title;
    QWidget* content = nullptr;
    QString confirmLabel = "Confirm";
    QString cancelLabel = "Cancel";
    std::function<void()> onConfirm, onCancel;
    bool hideCancel = false;
    std::optional<QRgb> confirmColor, confirmTextColor;
    std::optional<double> confirmProgress;
    std::optional<QRgb> backgroundColor;
    std::optional<double> width;  // default: the window's width
  };
  explicit ConfirmDialog(Config config, QWidget* parent = nullptr);
  MyDialog* frame() const { return frame_; }
  UIKitPushButton* confirmButton() const { return confirm_; }
  UIKitPushButton* cancelButton() const { return cancel_; }
  double buttonFontSize() const { return buttonFontSize_; }
  double titleFontSize() const { return titleFontSize_; }
  double dialogWidth() const { return width_; }

 private:
  Config config_;
  MyDialog* frame_ = nullptr;
  UIKitPushButton* confirm_ = nullptr;
  UIKitPushButton* cancel_ = nullptr;
  double buttonFontSize_ = 0, titleFontSize_ = 0, width_ = 0;
};

}  // namespace ostrel_ui_kit
