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

// A small centred busy indicator, 32 logical pixels by default.
class JxProgressIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit JxProgressIndicator(QWidget* parent = nullptr, int size = 32);
};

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
