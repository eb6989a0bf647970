// The coworker login form over the loopback server: a new coworker is asked for the phone
// number after the code, and the phone-validated confirmation signs in once however often it
// is pressed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QtTest/QTest>

#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "platform/async/fake_time.h"
#include "platform/http/http_client.h"
#include "varnook/authentication/testing/auth_fixture.h"
#include "varnook/login/coworker_login.h"
#include "varnook/login/email_login_form.h"
#include "varnook/login/enter_code_form.h"
#include "varnook/login/id_token_login_cubit.h"
#include "varnook/login/login_form_kit.h"
#include "varnook/login/phone_input.h"
#include "varnook/login/phone_number_dialogs.h"
#include "varnook/login/sms_login_form.h"

namespace varnook::login {
namespace {

using namespace ostrel_common::login;
using namespace std::chrono_literals;
using platform::testing::FakeResponse;
using platform::testing::pumpEvents;
using platform::testing::waitUntil;

std::size_t countTo(const platform::testing::FakeServer& server, const std::string& path) {
  std::size_t n = 0;
  for (const auto& r : server.requests()) n += r.path == path;
  return n;
}

class CoworkerLoginTest : public varnook::testing::AuthFixture {
 protected:
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  std::shared_ptr<platform::http::HttpClient> http = std::make_shared<platform::http::HttpClient>();
  QWidget window;
  CoworkerLoginForm* form = nullptr;

  void SetUp() override {
    AuthFixture::SetUp();
    const OtpProviderConfig provider{"tenant.example", "client", "aud", QUrl(QString::fromStdString(server.baseUrl()))};
    server.on("POST", "/passwordless/start", FakeResponse::json(200, "{}"));
    server.on("POST", "/oauth/token",
              FakeResponse::json(200, R"({"id_token":"provider-id","refresh_token":"r","access_token":"a"})"));
    form = new CoworkerLoginForm({auth, std::make_shared<EmailLoginRepository>(provider, http, swagger),
                                  std::make_shared<SmsLoginRepository>(provider, http), &timers},
                                 &window);
    window.resize(1200, 900);
    window.show();
  }
  template <class T>
  T* find() const {
    return window.findChild<T*>();
  }
  void typeCode(CommonEnterCodeForm* step) {
    step->codeField()->setText("123456");
    timers.advance(300ms);
  }
};

TEST_F(CoworkerLoginTest, ANewCoworkerGivesThePhoneNumberAndTheAccountIsCreated) {
  server.on("POST", "/api/v1/coworkers/email-exists/", FakeResponse::json(200, R"({"email":"new@example.com","exists":false})"));
  server.on("POST", "/api/v1/users/login/", FakeResponse::json(400, R"({"code":"phone_required"})"));
  form->emailForm()->emailField()->setText("new@example.com");
  QTest::keyClick(form->emailForm()->sendButton()->button(), Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] { return form->emailForm()->codeStep() != nullptr; }));
  EXPECT_EQ(form->pendingSignupEmail(), "new@example.com");
  pumpEvents();
  typeCode(form->emailForm()->codeStep());
  ASSERT_TRUE(waitUntil([&] { return find<PhoneNumberSignupDialog>() != nullptr; }));
  EXPECT_EQ(form->phoneSignupDialogs(), 1);

  auto* dialog = find<PhoneNumberSignupDialog>();
  dialog->phoneInput()->numberField()->setText("2015550123");
  dialog->firstNameField()->setText("Jo");
  dialog->lastNameField()->setText("Doe");
  dialog->countryField()->setCurrentIndex(dialog->countryField()->findData("us"));
  answerLogin("platform-coworker", "u1");
  dialog->submit();
  ASSERT_TRUE(waitUntil([&] { return auth->currentStatus() == AuthenticationStatus::authenticated; }));
  EXPECT_EQ(server.requests().back().body,
            "id_token=provider-id&phone_number=2015550123&phone_country=US&first_name=Jo&last_name=Doe&country=us");
  ASSERT_TRUE(waitUntil([&] { return form->phoneSignupDialogs() == 0; }));
}

TEST_F(CoworkerLoginTest, AnExistingCoworkerIsNeverAskedForAPhone) {
  server.on("POST", "/api/v1/coworkers/email-exists/", FakeResponse::json(200, R"({"email":"ann@example.com","exists":true})"));
  server.on("POST", "/api/v1/users/login/", FakeResponse::json(400, R"({"code":"phone_required"})"));
  form->emailForm()->emailField()->setText("ann@example.com");
  QTest::keyClick(form->emailForm()->sendButton()->button(), Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] { return form->emailForm()->codeStep() != nullptr; }));
  pumpEvents();
  typeCode(form->emailForm()->codeStep());
  ASSERT_TRUE(waitUntil([&] { return countTo(server, "/api/v1/users/login/") == 1; }));
  pumpEvents(50);
  EXPECT_FALSE(find<PhoneNumberSignupDialog>());
  EXPECT_EQ(form->loginCubit().state().status, LoginStatus::idle);
}

TEST_F(CoworkerLoginTest, PhoneValidatedConfirmationSignsInOnce) {
  server.on("POST", "/api/v1/users/login/", [](const platform::testing::RecordedRequest&) {
    FakeResponse answer = FakeResponse::json(200, R"({"id_token":"p","user":)" + varnook::testing::userJson("u1") + "}");
    answer.holdUntil = "answer";
    return answer;
  });
  form->showSmsLogin();
  EXPECT_FALSE(form->pendingSignupEmail());
  ASSERT_TRUE(waitUntil([&] { return find<SmsLoginForm>() != nullptr; }));
  auto* sms = find<SmsLoginForm>();
  sms->phoneInput()->numberField()->setText("2015550123");
  QTest::keyClick(sms->sendButton()->button(), Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] { return sms->codeStep() != nullptr; }));
  pumpEvents();
  typeCode(sms->codeStep());
  ASSERT_TRUE(waitUntil([&] { return window.findChild<QWidget*>("phone-validated-ok") != nullptr; }));
  auto* ok = window.findChild<QWidget*>("phone-validated-ok");
  QTest::keyClick(ok, Qt::Key_Space);
  QTest::keyClick(ok, Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] { return countTo(server, "/api/v1/users/login/") == 1; }));
  server.release("answer");
  ASSERT_TRUE(waitUntil([&] { return auth->currentStatus() == AuthenticationStatus::authenticated; }));
  pumpEvents(50);
  EXPECT_EQ(countTo(server, "/api/v1/users/login/"), 1u);
  EXPECT_EQ(server.requests().back().target, "/api/v1/users/login/?type=coworker");
}

}  // namespace
}  // namespace varnook::login
