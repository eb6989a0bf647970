// The login screens' steps and dialogs that the routed pictures do not reach, in both themes:
// the e-mail code step, the SMS dialog's phone step after a refused send and its code step, the
// phone sign-up and phone-validated dialogs, and the e-mail validation form.
//   varnook_login_shots <output dir>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <cstdio>

#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_api/client/generated/swagger.h"
#include "platform/http/http_client.h"
#include "platform/preferences/async_preference_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/providers/registry.h"
#include "platform/secure_store/secure_store.h"
#include "platform/testing/fake_server.h"
#include "varnook/app/app.h"
#include "varnook/app/app_view.h"
#include "varnook/app/main_window.h"
#include "varnook/login/coworker_login.h"
#include "varnook/login/email_login_form.h"
#include "varnook/login/login_form_kit.h"
#include "varnook/login/phone_input.h"
#include "varnook/login/phone_number_dialogs.h"
#include "varnook/login/sms_login_form.h"
#include "varnook/routing/bloc/current_route_bloc.h"

namespace {

using platform::testing::FakeResponse;
using namespace varnook::login;

void pump(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool save(QWidget& window, const QString& folder, const char* name) {
  pump(150);
  const QString file = folder + "/" + name + ".png";
  if (window.grab().save(file)) return true;
  std::fprintf(stderr, "could not write %s\n", qPrintable(file));
  return false;
}

template <class T>
T* waitFor(QWidget& root, int ms = 3000) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    if (auto* found = root.findChild<T*>()) return found;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return nullptr;
}

void closeDialogs(QWidget& window) {
  for (auto* route : window.findChildren<ostrel_ui_kit::OsDialogRoute*>()) route->pop();
  pump(50);
}

bool render(const QString& outDir, bool dark) {
  platform::testing::FakeServer server;
  server.on("GET", "/api/v1/users/me/", FakeResponse::json(401, R"({"detail":"signed out"})"));
  server.on("GET", "/api/v1/maintenance-status/", FakeResponse::json(200, R"({"is_active":false})"));
  server.on("POST", "/passwordless/start", FakeResponse::json(200, "{}"));
  server.on("POST", "/api/v1/coworkers/email-exists/", FakeResponse::json(200, R"({"email":"ann@example.com","exists":true})"));

  auto preferences = std::make_shared<platform::MemoryPreferenceStore>();
  preferences->setString("themeMode", dark ? "dark" : "light");
  varnook::AppOptions options;
  options.syncPreferences = preferences;
  options.asyncPreferences = std::make_shared<platform::AsyncPreferenceStore>(preferences);
  options.apiUrl = server.baseUrl() + "/api/v1/";
  options.secureStore = std::make_shared<platform::MemorySecureStore>();
  ostrel_ui_kit::applyOstrelAppTheme(dark);
  const QString folder = outDir + "/" + (dark ? "dark" : "light");
  QDir().mkpath(folder);
  bool ok = true;

  varnook::App app(options);
  // The code forms talk to the loopback server instead of the identity provider.
  ostrel_common::login::OtpProviderConfig provider{"tenant.example", "client", "audience",
                                                   QUrl(QString::fromStdString(server.baseUrl()))};
  auto scope = app.registry()->createChild();
  auto http = scope->read<platform::http::HttpClient>();
  scope->provide<ostrel_common::login::EmailLoginRepository>(std::make_shared<ostrel_common::login::EmailLoginRepository>(
      provider, http, *scope->read<ostrel_api::Swagger>()));
  scope->provide<ostrel_common::login::SmsLoginRepository>(
      std::make_shared<ostrel_common::login::SmsLoginRepository>(provider, http));

  varnook::MainWindow window;
  auto* view = new varnook::AppView(scope, {}, &window);
  window.setCentralWidget(view);
  window.resize(1440, 900);
  window.show();
  pump(300);
  scope->read<varnook::routing::CurrentRouteBloc>()->add(
      varnook::routing::CurrentRouteNewRouteRequested{"/coworker", varnook::routing::AddToBrowserHistory{}});
  auto* form = waitFor<CoworkerLoginForm>(window);
  if (!form) {
    std::fprintf(stderr, "no coworker form\n");
    return false;
  }
  // The e-mail code step.
  form->emailForm()->emailField()->setText("ann@example.com");
  form->emailForm()->sendButton()->button()->setFocus();
  QMetaObject::invokeMethod(form->emailForm(), [form] {
    form->emailForm()->otpForm()->onSendCode("ann@example.com");
  });
  pump(400);
  ok = save(window, folder, "coworker-email-code-step") && ok;

  // The SMS dialog: a refused send (rate limit), then the code step.
  server.on("POST", "/passwordless/start", FakeResponse::json(429, R"({"error":"too_many_requests"})"));
  form->showSmsLogin();
  auto* smsForm = waitFor<SmsLoginForm>(window);
  if (smsForm) {
    smsForm->phoneInput()->numberField()->setText("2015550123");
    smsForm->otpForm()->onSendCode(smsForm->formCubit().state().username());
    pump(400);
    ok = save(window, folder, "coworker-sms-phone-step-error") && ok;
    server.on("POST", "/passwordless/start", FakeResponse::json(200, "{}"));
    smsForm->formCubit().onLeftStep();
    smsForm->otpForm()->onEnterCodeManually();
    pump(200);
    ok = save(window, folder, "coworker-sms-code-step") && ok;
  }
  closeDialogs(window);

  ostrel_ui_kit::showOsDialog(
      form,
      [](ostrel_ui_kit::OsDialogRoute*) -> QWidget* {
        return new PhoneNumberSignupDialog([](PhoneSignupValues) -> QCoro::Task<std::optional<std::string>> {
          co_return std::nullopt;
        });
      },
      ostrel_ui_kit::OsDialogSize::md, 550);
  ok = save(window, folder, "coworker-phone-signup-dialog") && ok;
  closeDialogs(window);
  ostrel_ui_kit::showOsDialog(
      form, [form](ostrel_ui_kit::OsDialogRoute*) { return makePhoneNumberValidatedDialog([] {}, form); },
      ostrel_ui_kit::OsDialogSize::sm);
  ok = save(window, folder, "coworker-phone-validated-dialog") && ok;
  closeDialogs(window);

  // The e-mail validation form, as the validate-email page frames it.
  EmailLoginFormOptions validate;
  validate.backgroundColor = ostrel_ui_kit::UIKitColor::getAppToolbarColor(form);
  validate.showTerms = true;
  validate.showWelcome = true;
  validate.onCodeValidated = [](std::string, std::string, std::string) {};
  ostrel_ui_kit::showOsDialog(
      form,
      [&](ostrel_ui_kit::OsDialogRoute*) -> QWidget* {
        auto* emailForm = new EmailLoginForm(scope->read<ostrel_common::login::EmailLoginRepository>(),
                                             platform::QtTimerService::instance(), validate);
        emailForm->setFixedSize(450, 550);
        return emailForm;
      },
      ostrel_ui_kit::OsDialogSize::md, 550);
  ok = save(window, folder, "validate-email-form") && ok;
  closeDialogs(window);
  delete window.takeCentralWidget();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: varnook_login_shots <output dir>\n");
    return 2;
  }
  ostrel_ui_kit::loadOstrelFonts();
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  bool ok = true;
  for (const bool dark : {true, false}) ok = render(outDir, dark) && ok;
  std::printf("login shots written to %s\n", qPrintable(outDir));
  return ok ? 0 : 1;
}
