#pragma once
// Frosted panels and window-class layouts: a rounded clip over a blur of what lies behind the
// child, and a holder that builds its content for the current window-size class.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <functional>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_ui_kit {

// A Gaussian-like blur (three box passes) of `image` with standard deviation `sigma` pixels.
QImage osBlurImage(const QImage& image, double sigma);
// What lies behind `widget` (its parent's own painting and the siblings beneath it), blurred;
// null without a parent or with sigma 0 or below.
QImage osBackdrop(const QWidget* widget, double sigma);

class UIKitBlur : public QWidget {
  Q_OBJECT
 public:
  UIKitBlur(QWidget* child, double sigma, double cornerRadius, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }
  bool blurs() const { return sigma_ > 0; }
  // What is behind the widget now (the parent and the siblings beneath), blurred.
  QImage backdrop() const;
  QSize sizeHint() const override { return child_ ? child_->sizeHint() : QSize(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QPointer<QWidget> child_;
  double sigma_, radius_;
};

// The width a responsive layout decides by: the offered width, or the window's when unbounded.
inline double osResponsiveWidth(double offered, double windowWidth) {
  return std::isfinite(offered) ? offered : windowWidth;
}

class OsResponsiveBuilder : public QWidget {
  Q_OBJECT
 public:
  using Builder = std::function<QWidget*(QWidget* context, OsWindowClass windowClass)>;
  explicit OsResponsiveBuilder(Builder builder, QWidget* parent = nullptr);
  OsWindowClass windowClass() const { return class_; }
  QWidget* content() const { return content_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void rebuild();
  Builder builder_;
  OsWindowClass class_ = OsWindowClass::compact;
  bool built_ = false;
  QPointer<QWidget> content_;
};

}  // namespace ostrel_ui_kit
