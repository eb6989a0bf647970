#pragma once
// Small page states: loading, a retryable error and not-found.
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace ostrel_ui_kit {
class UIKitButton;
}

class QVBoxLayout;

namespace varnook {

// A column as small as its content, at most `maxWidth`, centred in a vertical scroller inset 24
// that fills `host`; the block is the column's widget.
QVBoxLayout* centredBlock(QWidget* host, int maxWidth);

// The app's busy indicator, centred: the kit's spinner of `size` with an optional text below,
// optionally on a translucent box.
class JxProgressIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit JxProgressIndicator(QWidget* parent = nullptr, int size = 32, QString text = {}, bool boxed = false);
  bool isBoxed() const { return boxed_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QWidget* column_ = nullptr;
  bool boxed_ = false;
};

// A small spinner in the primary text colour shown in place of a running action's icon.
QWidget* makeJxDisabledActionIndicator(const QString& label, QWidget* parent = nullptr, double size = 16,
                                       double strokeWidth = 2);
// The red circled exclamation.
QWidget* makeErrorIconView(QWidget* parent = nullptr, double size = 16);
// The crossed-out image in a square box, where a network image failed.
QWidget* makeNetworkImageError(QWidget* parent = nullptr, int size = 50);

// A centred message with a retry button.
class RetryableErrorView : public QWidget {
  Q_OBJECT
 public:
  RetryableErrorView(QString buttonKey, std::function<void()> onRetry, QString message = {},
                     QString buttonLabel = {}, QWidget* parent = nullptr);
  QLabel* messageLabel() const { return message_; }
  ostrel_ui_kit::UIKitButton* retryButton() const { return button_; }

 private:
  QLabel* message_;
  ostrel_ui_kit::UIKitButton* button_;
};

// Centred not-found view: icon, "Not Found", "This page is not available." and "Go Home".
class UniversalNotFoundView : public QWidget {
  Q_OBJECT
 public:
  explicit UniversalNotFoundView(std::function<void()> onGoHome, QWidget* parent = nullptr);
  ostrel_ui_kit::UIKitButton* goHomeButton() const { return button_; }

 private:
  ostrel_ui_kit::UIKitButton* button_;
};

}  // namespace varnook
