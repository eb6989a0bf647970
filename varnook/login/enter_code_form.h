#pragma once
// The code step of the one-time-code forms: six digit boxes, the error of the last exchange, the
// resend button with its countdown label, a back action and, on request, the terms line.
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

#include "platform/async/timer_service.h"

class QLabel;
class QVBoxLayout;

namespace varnook::login {

class LoginFormButton;

// Six boxes that show the typed digits. Typing or pasting fills them from the left; longer text
// is cut to six. With six digits the field lets go of the focus and, 300 ms later, reports them.
class PinCodeField : public QLineEdit {
  Q_OBJECT
 public:
  static constexpr int kLength = 6;
  static constexpr std::chrono::milliseconds kCompleteDelay{300};

  PinCodeField(platform::TimerService& timers, QWidget* parent = nullptr);
  void setOnCompleted(std::function<void(QString)> onCompleted) { onCompleted_ = std::move(onCompleted); }
  void setBoxBackground(QRgb color);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void onChanged(const QString& text);

  platform::TimerService& timers_;
  platform::TimerHandle completion_;
  std::function<void(QString)> onCompleted_;
  QRgb background_ = 0;
};

struct EnterCodeParams {
  std::exception_ptr error;
  bool validatingCode = false;
  bool resendEnabled = false;
  QString resendButtonText;
  std::optional<QRgb> backgroundColor;
  bool showTerms = false;
};

class CommonEnterCodeForm : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> onResend;
    std::function<void(QString code)> onCodeCompleted;
    std::function<void()> onBack;
  };
  CommonEnterCodeForm(platform::TimerService& timers, Actions actions, QWidget* parent = nullptr);

  void apply(const EnterCodeParams& params);

  PinCodeField* codeField() const { return code_; }
  QLabel* errorLabel() const { return error_; }
  LoginFormButton* resendButton() const { return resend_; }
  QWidget* backButton() const { return back_; }
  QWidget* progress() const { return progress_; }

 private:
  Actions actions_;
  PinCodeField* code_ = nullptr;
  QLabel* error_ = nullptr;
  QWidget* progress_ = nullptr;
  LoginFormButton* resend_ = nullptr;
  QWidget* back_ = nullptr;
  QWidget* terms_ = nullptr;
  bool hadError_ = false;
};

// The text of a code step's error: "Invalid code" for a refused code, else the generic line.
QString enterCodeErrorText(const std::exception_ptr& error, const QObject* context);

}  // namespace varnook::login
