#pragma once
// One line of banner text. When wider than its space it sweeps slowly back and forth (after a
// settle delay), so the whole text can be read without wrapping the strip.
#include <QRgb>
#include <QWidget>

#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

class QVariantAnimation;
class QTimer;

namespace ostrel_ui_kit {

class UIKitAnimatedBannerText : public QWidget {
  Q_OBJECT
 public:
  UIKitAnimatedBannerText(const QString& text, const OsTextStyle& style, QRgb color, int settleMs,
                          QWidget* parent = nullptr);
  void setText(const QString& text);
  void setColor(QRgb color);
  const QString& text() const { return text_; }
  // How far the text overflows its width (0 when it fits).
  double overflow() const;
  bool isSweeping() const;
  // Sweep time for an overflow: 1 s per 40 px, clamped to 2..20 s.
  static int sweepMsFor(double overflow);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void restart();

  QString text_;
  OsTextStyle style_;
  QRgb color_;
  int settleMs_;
  double offset_ = 0;
  bool forward_ = true;
  QTimer* settle_ = nullptr;
  QVariantAnimation* sweep_ = nullptr;
};

}  // namespace ostrel_ui_kit
