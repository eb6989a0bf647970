#pragma once
// One line of text in a kit style that ends in an ellipsis when it gets less room than it asks.
#include <QRgb>
#include <QWidget>

#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

class OsTextLine : public QWidget {
  Q_OBJECT
 public:
  OsTextLine(const QString& text, const OsTextStyle& style, QRgb color, QWidget* parent = nullptr);
  void setText(const QString& text);
  void setColor(QRgb color);
  const QString& text() const { return text_; }
  QRgb color() const { return color_; }
  const OsTextStyle& style() const { return style_; }
  // The text as drawn in the current width.
  QString shownText() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString text_;
  OsTextStyle style_;
  QRgb color_;
  QFont font_;
  mutable QString elided_;  // shownText for elidedWidth_
  mutable int elidedWidth_ = -1;
};

}  // namespace ostrel_ui_kit
