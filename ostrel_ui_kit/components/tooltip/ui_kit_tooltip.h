#pragma once
// The kit's tooltip: an inverted rounded box with a short text, shown after a pause under the
// pointer and hidden as soon as the pointer leaves or presses.
#include <QObject>
#include <QPointer>
#include <QRgb>
#include <optional>

#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

class QTimer;
class QWidget;

namespace ostrel_ui_kit {

struct UIKitTooltipOptions {
  QString message;
  bool preferBelow = true;
  int waitMs = 400;
  double verticalOffset = 32;
  std::optional<QRgb> background;
  std::optional<double> padding;
  std::optional<QRgb> borderColor;
  std::optional<OsTextStyle> textStyle;
  double maxWidth = 320;  // longer texts wrap
};

class UIKitTooltip : public QObject {
  Q_OBJECT
 public:
  // Attaches a tooltip to `child`; with an empty message nothing is attached (null result).
  static UIKitTooltip* attach(QWidget* child, const UIKitTooltipOptions& options);
  ~UIKitTooltip() override;

  bool isShowing() const;
  QWidget* bubble() const { return bubble_; }
  QRgb backgroundColor() const;
  QRgb textColor() const;
  // Shows at once (as after the wait) / hides.
  void showNow();
  void hideNow();

 protected:
  bool eventFilter(QObject*, QEvent*) override;

 private:
  UIKitTooltip(QWidget* child, const UIKitTooltipOptions& options);
  QPointer<QWidget> child_;
  UIKitTooltipOptions options_;
  QTimer* wait_ = nullptr;
  QPointer<QWidget> bubble_;
};

}  // namespace ostrel_ui_kit
