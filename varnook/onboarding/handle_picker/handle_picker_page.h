#pragma once
// The page where a signed-in user without a handle picks one: the text is checked against the
// handle rule at once, its availability on the server after a pause in typing, and a free
// handle is saved before the user goes home.
#include <QPointer>
#include <QString>
#include <optional>

#include "platform/async/timer_service.h"
#include "varnook/routing/page_content/route_page_content.h"

class QLabel;
class QLineEdit;
class QScrollArea;

namespace ostrel_ui_kit {
class UIKitButton;
class OsIconView;
class UIKitLoadingIndicator;
}  // namespace ostrel_ui_kit

namespace varnook::i18n {
class S;
}

namespace varnook {

// 3 to 50 lower-case letters, digits, '_' and '-', starting and ending with a letter or digit.
bool isValidHandle(const QString& handle);
// The message for a server's reason why a handle cannot be used.
QString handleReasonMessage(const std::optional<std::string>& reason, const i18n::S& s);

class HandlePickerPageContent : public routing::RoutePageContent {
 public:
  using RoutePageContent::RoutePageContent;
  std::unique_ptr<routing::RoutePageContentState> createState() const override;
};

class HandlePickerPageState : public routing::RoutePageContentState {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kCheckDelay{400};
  static constexpr int kSaveFailedSnackbarMs = 4000;

  ~HandlePickerPageState() override;

  QLineEdit* field() const { return field_; }
  ostrel_ui_kit::UIKitButton* continueButton() const { return continue_; }
  bool checking() const { return checking_; }
  bool submitting() const { return submitting_; }
  const std::optional<bool>& availability() const { return availability_; }
  const std::optional<QString>& errorText() const { return errorText_; }
  bool canContinue() const;

 protected:
  RoutePageFrameConfig initialPageFrameConfig() override { return {}; }
  void buildPage() override;
  void changeEvent(QEvent* event) override;

 private:
  void onHandleChanged();
  void checkHandleAvailability(QString handle, int generation);
  // The answer still matters: the page is shown, the check is the newest and the text is the
  // one that was checked.
  bool checkStillCurrent(const QString& handle, int generation) const;
  void onContinuePressed();
  void render();

  QLineEdit* field_ = nullptr;
  QLabel* logo_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QLabel* fieldLabel_ = nullptr;
  QLabel* at_ = nullptr;
  QLabel* error_ = nullptr;
  QLabel* preview_ = nullptr;
  QLabel* rules_ = nullptr;
  QWidget* fieldBox_ = nullptr;
  ostrel_ui_kit::UIKitLoadingIndicator* spinner_ = nullptr;
  ostrel_ui_kit::OsIconView* statusIcon_ = nullptr;
  ostrel_ui_kit::UIKitButton* continue_ = nullptr;

  bool submitting_ = false;
  std::optional<bool> availability_;
  std::optional<QString> errorText_;
  bool checking_ = false;
  platform::TimerHandle debounce_;
  int checkGeneration_ = 0;
};

}  // namespace varnook
