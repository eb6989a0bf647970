#pragma once
// Loading states: the spinner, the determinate bar, the pulsing loading mark and the shimmer
// (one app-wide sweep that every placeholder paints through).
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <memory>
#include <optional>

class QVariantAnimation;
class QLinearGradient;
class QImage;

namespace ostrel_ui_kit {

class UIKitLoadingIndicator : public QWidget {
  Q_OBJECT
 public:
  UIKitLoadingIndicator(double size, std::optional<QRgb> color = std::nullopt, double strokeWidth = 4,
                        std::optional<QString> semanticsLabel = std::nullopt, QWidget* parent = nullptr);
  QRgb color() const;
  QRgb trackColor() const;
  bool isSpinning() const;
  // The still arc shown under reduced motion.
  static constexpr double kStillValue = 0.72;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  void sync();
  double size_, strokeWidth_;
  std::optional<QRgb> color_;
  QVariantAnimation* spin_ = nullptr;
  double phase_ = 0;
};

class UIKitDeterminateProgress : public QWidget {
  Q_OBJECT
 public:
  explicit UIKitDeterminateProgress(double value, std::optional<QRgb> color = std::nullopt,
                                    std::optional<QRgb> backgroundColor = std::nullopt,
                                    double minHeight = 4, QWidget* parent = nullptr);
  void setValue(double value);
  // NaN and infinities show an empty bar; other values are clamped to [0, 1].
  double shownValue() const;
  QRgb color() const;
  QRgb trackColor() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double value_;
  std::optional<QRgb> color_, background_;
  double minHeight_;
};

class UIKitLoadingMark : public QWidget {
  Q_OBJECT
 public:
  explicit UIKitLoadingMark(double size = 48, const QString& semanticsLabel = "Loading Varnook",
                            QWidget* parent = nullptr);
  double opacity() const { return opacity_; }
  bool isPulsing() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  void sync();
  double size_;
  double opacity_ = 1.0;
  QVariantAnimation* pulse_ = nullptr;
};

// The app-wide shimmer driver: placed once around the page area. Its sweep runs only while
// some placeholder below it is loading and reduced motion is off.
class UIKitShimmerController : public QWidget {
  Q_OBJECT
 public:
  explicit UIKitShimmerController(QWidget* parent = nullptr);
  ~UIKitShimmerController() override;
  static UIKitShimmerController* of(const QWidget* widget);

  void subscribeOnAnimation();
  void unSubscribeFromAnimation();
  int subscriberCount() const { return subscribers_; }
  bool isSweeping() const;
  double slide() const { return slide_; }
  // The gradient in this driver's coordinates (the band already slid).
  QLinearGradient gradient() const;

 Q_SIGNALS:
  void shimmerChanged();

 protected:
  void changeEvent(QEvent*) override;

 private:
  void syncAnimation();
  int subscribers_ = 0;
  QVariantAnimation* sweep_ = nullptr;
  double slide_ = 0;
};

// A placeholder: shows its content normally, or, while loading, the content's shape painted
// with the shared shimmer band.
class UIKitShimmerLoading : public QWidget {
  Q_OBJECT
 public:
  explicit UIKitShimmerLoading(QWidget* content, bool isLoading = true, QWidget* parent = nullptr);
  ~UIKitShimmerLoading() override;
  void setLoading(bool loading);
  bool isLoading() const { return loading_; }
  QWidget* content() const { return content_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  friend class UIKitShimmerController;
  void attach();
  void detach();
  void forgetShimmer();  // the driver goes away before its placeholders
  QPointer<QWidget> content_;
  QPointer<UIKitShimmerController> shimmer_;
  bool loading_ = false;
  bool subscribed_ = false;
  std::unique_ptr<QImage> shape_;  // the content's shape, drawn once per size
};

}  // namespace ostrel_ui_kit
