#pragma once
// The dialog where a user describes a bug or an improvement; the prompt goes to the server,
// which answers with a reply shown in the dialog. Only the prompt is sent.
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/async/alive_guard.h"

class QLabel;
class QPlainTextEdit;
class QStackedLayout;

namespace platform {
class Registry;
}

namespace ostrel_api {
class Swagger;
}

namespace ostrel_ui_kit {
class OsDialogRoute;
class UIKitButton;
}  // namespace ostrel_ui_kit

namespace varnook::routing {

class BugReportDialog : public QWidget {
  Q_OBJECT
 public:
  enum class Phase { input, loading, response, error };
  static constexpr int kWidth = 500;
  static constexpr int kHeight = 360;
  static constexpr int kResponseHeight = 400;

  BugReportDialog(std::shared_ptr<const ostrel_api::Swagger> swagger, QWidget* parent = nullptr);
  ~BugReportDialog() override;

  // Opens the dialog over `context`'s window with the REST service of `registry`.
  static ostrel_ui_kit::OsDialogRoute* show(QWidget* context, platform::Registry& registry);

  Phase phase() const { return phase_; }
  const QString& aiResponse() const { return aiResponse_; }
  const QString& errorMessage() const { return errorMessage_; }
  QPlainTextEdit* textField() const { return text_; }
  ostrel_ui_kit::UIKitButton* submitButton() const { return submit_; }
  ostrel_ui_kit::UIKitButton* doneButton() const { return done_; }

  void submit();

 private:
  void setPhase(Phase phase);
  void updateSubmit();
  void close();

  std::shared_ptr<const ostrel_api::Swagger> swagger_;
  Phase phase_ = Phase::input;
  QString aiResponse_;
  QString errorMessage_;
  QPlainTextEdit* text_ = nullptr;
  QStackedLayout* body_ = nullptr;
  QLabel* response_ = nullptr;
  QLabel* error_ = nullptr;
  ostrel_ui_kit::UIKitButton* submit_ = nullptr;
  ostrel_ui_kit::UIKitButton* done_ = nullptr;
  platform::AliveGuard alive_;
};

}  // namespace varnook::routing
