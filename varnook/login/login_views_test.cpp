// The login screens' views offscreen: the code step, the e-mail and SMS forms against the
// loopback identity provider, the phone sign-up dialog, the split screen and the language menu.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "ostrel_common/login/otp/otp_login_repository.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "platform/async/fake_time.h"
#include "platform/http/http_client.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"
#include "ostrel_api/client/api_client.h"
#include "platform/preferences/async_preference_store.h"
#include "varnook/i18n/bloc/i18n_bloc.h"
#include "varnook/i18n/bloc/preferences_language_repository.h"
#include "varnook/login/customer_login_content.h"
#include "varnook/login/email_login_form.h"
#include "varnook/login/enter_code_form.h"
#include "varnook/login/login_form_kit.h"
#include "varnook/login/login_pages.h"
#include "varnook/login/login_pixel_cover.h"
#include "varnook/login/otp_login_form.h"
#include "varnook/login/phone_input.h"
#include "varnook/login/phone_number_dialogs.h"
#include "varnook/login/sms_login_form.h"

namespace varnook::login {
namespace {

using namespace ostrel_common::login;
using platform::testing::FakeResponse;
using platform::testing::pumpEvents;
using platform::testing::waitUntil;
using namespace std::chrono_literals;

void press(LoginFormButton* button) {
  ASSERT_FALSE(button->disabled());
  QTest::keyClick(button->button(), Qt::Key_Space);
}

class LoginViewsTest : public platform::testing::QtTest {
 protected:
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  platform::testing::FakeServer server;
  std::shared_ptr<platform::http::HttpClient> http = std::make_shared<platform::http::HttpClient>();

  OtpProviderConfig provider() {
    return {"tenant.example", "client-1", "aud", QUrl(QString::fromStdString(server.baseUrl()))};
  }
  ostrel_api::Swagger swagger() {
    ostrel_api::ApiClientConfig config;
    config.apiUrl = server.baseUrl() + "/api/v1/";
    return ostrel_api::ApiClient::create(std::move(config));
  }
  void answerProvider(FakeResponse send = FakeResponse::json(200, "{}")) {
    server.on("POST", "/passwordless/start", std::move(send));
    server.on("POST", "/oauth/token",
              FakeResponse::json(200, R"({"id_token":"i","refresh_token":"r","access_token":"a"})"));
  }
};

TEST_F(LoginViewsTest, CodeStepReportsSixDigitsOnceAfterAPause) {
  std::vector<QString> codes;
  int backs = 0;
  CommonEnterCodeForm form(timers, {nullptr, [&](QString code) { codes.push_back(code); }, [&] { ++backs; }});
  form.apply({nullptr, false, true, "Send code", std::nullopt, false});
  form.codeField()->setText("12345");
  timers.advance(1s);
  EXPECT_TRUE(codes.empty());
  form.codeField()->setText("12345678");  // pasted: cut to six
  EXPECT_EQ(form.codeField()->text(), "123456");
  timers.advance(299ms);
  EXPECT_TRUE(codes.empty());
  timers.advance(1ms);
  EXPECT_EQ(codes, std::vector<QString>{"123456"});
  timers.advance(1s);
  EXPECT_EQ(codes.size(), 1u);

  // A refused code empties the boxes and says so; other errors give the generic line.
  form.apply({std::make_exception_ptr(OtpException()), false, true, "Send code", std::nullopt, false});
  EXPECT_EQ(form.codeField()->text(), "");
  EXPECT_EQ(form.errorLabel()->text(), "Invalid code");
  form.apply({std::make_exception_ptr(OtpValidateException(500, "x")), false, true, "Send code", std::nullopt, false});
  EXPECT_EQ(form.errorLabel()->text(), "An error occurred. Please try again.");
  // While an exchange runs, neither the resend button nor the back action is there.
  form.apply({nullptr, true, true, "Send code", std::nullopt, false});
  EXPECT_TRUE(form.resendButton()->isHidden());
  EXPECT_TRUE(form.backButton()->isHidden());
  EXPECT_FALSE(form.progress()->isHidden());
  form.apply({nullptr, false, false, "Retry in 30 seconds", std::nullopt, false});
  EXPECT_TRUE(form.resendButton()->disabled());
  ASSERT_FALSE(form.backButton()->isHidden());
  QTest::keyClick(form.backButton(), Qt::Key_Space);
  EXPECT_EQ(backs, 1);
}

TEST(EmailAddresses, SyntaxCheck) {
  for (const char* good : {"a@b.io", "jo.doe+x@mail.example.com", "\"j d\"@example.org", "jörg@bücher.de",
                           "a@[10.0.0.1]"}) {
    EXPECT_TRUE(isValidEmailAddress(QString::fromUtf8(good))) << good;
  }
  for (const char* bad : {"", "a", "a@b", "a@b.123", "@b.io", "a@.io", "a b@c.io", "a@@b.io"}) {
    EXPECT_FALSE(isValidEmailAddress(QString::fromUtf8(bad))) << bad;
  }
}

TEST_F(LoginViewsTest, EmailFormChecksTheAccountSendsACodeAndHandsOverTheTokens) {
  answerProvider();
  server.on("POST", "/api/v1/coworkers/email-exists/", FakeResponse::json(200, R"({"email":"a@b.io","exists":true})"));
  std::string validated;
  EmailLoginFormOptions options;
  options.checkEmailExists = true;
  options.onTokensValidated = [&](std::shared_ptr<const OtpTokens> tokens, std::string email) {
    validated = tokens->idToken + " " + email;
  };
  EmailLoginForm form(std::make_shared<EmailLoginRepository>(provider(), http, swagger()), timers, options);
  EXPECT_TRUE(form.sendButton()->disabled());
  form.emailField()->setText("a@b");
  EXPECT_TRUE(form.sendButton()->disabled());
  form.emailField()->setText("a@b.io");
  press(form.sendButton());
  ASSERT_TRUE(waitUntil([&] { return form.codeStep() != nullptr; }));
  pumpEvents();
  // The countdown runs on both steps: 60, 59, ... then "Send code" again.
  EXPECT_EQ(form.codeStep()->resendButton()->text(), "Retry in 60 seconds");
  timers.advance(1s);
  EXPECT_EQ(form.codeStep()->resendButton()->text(), "Retry in 59 seconds");
  EXPECT_TRUE(form.codeStep()->resendButton()->disabled());
  timers.advance(59s);
  EXPECT_EQ(form.codeStep()->resendButton()->text(), "Send code");
  EXPECT_FALSE(form.codeStep()->resendButton()->disabled());

  form.codeStep()->codeField()->setText("123456");
  timers.advance(300ms);
  ASSERT_TRUE(waitUntil([&] { return !validated.empty(); }));
  EXPECT_EQ(validated, "i a@b.io");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].path, "/api/v1/coworkers/email-exists/");
  EXPECT_EQ(requests[1].path, "/passwordless/start");
  EXPECT_EQ(requests[2].path, "/oauth/token");
}

TEST_F(LoginViewsTest, EmailWithoutAnAccountSendsNothingUnlessTheOwnerProceeds) {
  answerProvider();
  server.on("POST", "/api/v1/coworkers/email-exists/", FakeResponse::json(200, R"({"email":"a@b.io","exists":false})"));
  EmailLoginFormOptions options;
  options.checkEmailExists = true;
  options.onTokensValidated = [](std::shared_ptr<const OtpTokens>, std::string) {};
  EmailLoginForm silent(std::make_shared<EmailLoginRepository>(provider(), http, swagger()), timers, options);
  silent.emailField()->setText("a@b.io");
  press(silent.sendButton());
  ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
  pumpEvents(100);
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_FALSE(silent.codeStep());

  std::string notFound;
  options.onEmailNotFound = [&](std::string email, std::function<void()> proceed) {
    notFound = email;
    proceed();
  };
  EmailLoginForm proceeding(std::make_shared<EmailLoginRepository>(provider(), http, swagger()), timers, options);
  proceeding.emailField()->setText("a@b.io");
  press(proceeding.sendButton());
  ASSERT_TRUE(waitUntil([&] { return proceeding.codeStep() != nullptr; }));
  EXPECT_EQ(notFound, "a@b.io");
  EXPECT_EQ(server.requests().back().path, "/passwordless/start");
}

TEST_F(LoginViewsTest, SmsFormSendsTheE164NumberAndBlocksOnlyAfterBlockingFailures) {
  struct Case {
    FakeResponse answer;
    bool offersCode;
    bool countdown;
  };
  std::vector<Case> cases = {{FakeResponse::json(429, "{}"), true, true},
                             {FakeResponse::json(400, R"({"error":"bad.phone_number"})"), false, false}};
  for (auto& c : cases) {
    answerProvider(c.answer);
    SmsLoginForm form(std::make_shared<SmsLoginRepository>(provider(), http), timers,
                      [](std::shared_ptr<const OtpTokens>, std::string) {});
    EXPECT_TRUE(form.sendButton()->disabled());  // United States, no number yet
    form.phoneInput()->numberField()->setText("2015550123");
    EXPECT_EQ(form.formCubit().state().username(), "+12015550123");
    server.clearRequests();
    press(form.sendButton());
    ASSERT_TRUE(waitUntil([&] { return form.formCubit().state().error != nullptr; }));
    EXPECT_NE(server.requests().at(0).body.find("\"phone_number\":\"+12015550123\""), std::string::npos);
    EXPECT_FALSE(form.errorBlock()->isHidden());
    EXPECT_EQ(!form.enterCodeButton()->isHidden(), c.offersCode);
    if (c.offersCode) {  // a user whose message came anyway can still type the code
      QTest::keyClick(form.enterCodeButton(), Qt::Key_Space);
      EXPECT_TRUE(form.enterCodeButton()->isHidden());
    }
    EXPECT_EQ(form.sendButton()->disabled(), c.countdown);
    EXPECT_EQ(form.formCubit().state().timeToRetry > 0s, c.countdown);
  }
}

TEST_F(LoginViewsTest, SmsFormAfterANetworkFailureAndACountryChange) {
  auto c = provider();
  c.baseUrl = QUrl("http://127.0.0.1:1");
  SmsLoginForm form(std::make_shared<SmsLoginRepository>(c, http), timers,
                    [](std::shared_ptr<const OtpTokens>, std::string) {});
  form.phoneInput()->numberField()->setText("2015550123");
  press(form.sendButton());
  ASSERT_TRUE(waitUntil([&] { return form.formCubit().state().error != nullptr; }));
  EXPECT_TRUE(form.enterCodeButton()->isHidden());
  EXPECT_EQ(form.formCubit().state().timeToRetry, 0s);
  // The same digits for another country are judged anew.
  form.phoneInput()->numberField()->setText("123");
  EXPECT_TRUE(form.sendButton()->disabled());
  EXPECT_FALSE(form.phoneInput()->errorLabel()->isHidden());
  form.phoneInput()->numberField()->setText("30901820");
  form.phoneInput()->selectCountry("DE");
  EXPECT_EQ(form.formCubit().state().countryCode, "DE");
  EXPECT_EQ(form.formCubit().state().countryDialCode, "49");
  EXPECT_EQ(form.formCubit().state().username(), "+4930901820");
  // Closing the form stops its countdown.
  form.formCubit().startCountdown();
  form.formCubit().close();
  EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST_F(LoginViewsTest, PhoneSignupDialogCollectsTheAccountFields) {
  std::vector<PhoneSignupValues> submitted;
  std::optional<std::string> answer = "This phone number is already registered. Please log in with your phone instead.";
  PhoneNumberSignupDialog dialog([&](PhoneSignupValues values) -> QCoro::Task<std::optional<std::string>> {
    submitted.push_back(values);
    std::optional<std::string> copy = answer;
    co_return copy;
  });
  dialog.phoneInput()->numberField()->setText("030 901820");
  dialog.phoneInput()->selectCountry("DE");
  dialog.firstNameField()->setText(" Jo ");
  dialog.lastNameField()->setText("Doe");
  EXPECT_FALSE(dialog.canSubmit());  // no country yet
  dialog.countryField()->setCurrentIndex(dialog.countryField()->findData("de"));
  EXPECT_TRUE(dialog.canSubmit());
  dialog.lastNameField()->setText("   ");
  EXPECT_FALSE(dialog.canSubmit());
  dialog.lastNameField()->setText("Doe");
  dialog.phoneInput()->selectCountry("US");  // the US plan refuses the number
  EXPECT_FALSE(dialog.canSubmit());
  EXPECT_FALSE(dialog.phoneInput()->errorLabel()->isHidden());
  dialog.phoneInput()->selectCountry("DE");
  press(dialog.createButton());
  ASSERT_TRUE(waitUntil([&] { return !dialog.submitting(); }));
  ASSERT_EQ(submitted.size(), 1u);
  EXPECT_EQ(submitted[0], (PhoneSignupValues{"030 901820", "DE", "Jo", "Doe", "de"}));
  EXPECT_EQ(dialog.errorLabel()->text().toStdString(), *answer);
  EXPECT_TRUE(dialog.canSubmit());

  // Without an answer it stays waiting for its owner.
  answer.reset();
  press(dialog.createButton());
  pumpEvents(20);
  EXPECT_TRUE(dialog.submitting());
  EXPECT_EQ(dialog.createButton()->text(), "Creating account…");
  EXPECT_TRUE(dialog.createButton()->disabled());
}

TEST_F(LoginViewsTest, CustomerContentOffersOneKeyedButtonPerProvider) {
  std::vector<std::string> started;
  CustomerLoginContent content({[] {}, socialLoginProvidersFor({}),
                                [&](const SocialLoginProvider& p) { started.push_back(p.connection); }},
                               false);
  for (const char* key : {"jx-login-social-google-button", "jx-login-social-microsoft-button",
                          "jx-login-social-github-button"}) {
    auto* button = content.findChild<QWidget*>(key);
    ASSERT_TRUE(button) << key;
    QTest::keyClick(button, Qt::Key_Space);
  }
  EXPECT_EQ(started, (std::vector<std::string>{"google-oauth2", "windowslive", "github"}));
  CustomerLoginContent empty({[] {}, {}, nullptr}, false);
  EXPECT_FALSE(empty.findChild<QWidget*>("jx-login-social-google-button"));
}

TEST_F(LoginViewsTest, TermsLineOpensOnlyTheMakersTwoLegalPages) {
  auto config = loginTermsConfig({"By continuing, you agree to ", "Terms <b>", " and ", "Privacy"}, 0xFFFF5C00);
  std::vector<QUrl> opened;
  config.openUrl = [&](const QUrl& url) { opened.push_back(url); };
  ostrel_ui_kit::TermsOfService terms(config);
  for (const char* which : {"terms", "privacy", "https://elsewhere.example/legal/terms", "/legal/terms", "file:///etc/passwd"}) {
    terms.activateLink(which);
  }
  QUrl expectedTerms = makerSiteUrl(), expectedPrivacy = makerSiteUrl();
  expectedTerms.setPath("/legal/terms");
  expectedPrivacy.setPath("/legal/privacy");
  EXPECT_EQ(opened, (std::vector<QUrl>{expectedTerms, expectedPrivacy}));
  // The texts are shown as text, never as markup.
  EXPECT_TRUE(terms.label()->text().contains("Terms &lt;b&gt;"));
}

TEST_F(LoginViewsTest, LanguageSelectorSendsTheChosenLocale) {
  auto bloc = std::make_shared<i18n::I18nBloc>(
      i18n::Locale("en"), std::make_shared<i18n::PreferencesLanguageRepository>(
                              std::make_shared<platform::AsyncPreferenceStore>(
                                  std::make_shared<platform::MemoryPreferenceStore>())));
  LoginLanguageSelector selector(bloc);
  ASSERT_EQ(selector.combo()->count(), 10);
  EXPECT_EQ(selector.combo()->currentText(), "English");
  const int japanese = selector.combo()->findText("日本語");
  ASSERT_GE(japanese, 0);
  // A choice in the menu, as the user makes it.
  Q_EMIT selector.combo()->activated(japanese);
  ASSERT_TRUE(waitUntil([&] { return bloc->state().locale.languageCode() == "ja"; }));
  ASSERT_TRUE(waitUntil([&] { return selector.combo()->currentText() == "日本語"; }));
  selector.choose("xx");
  ASSERT_TRUE(waitUntil([&] { return bloc->state().locale.languageCode() == "en"; }));
  ASSERT_TRUE(waitUntil([&] { return selector.combo()->currentText() == "English"; }));
  bloc->close();
}

}  // namespace
}  // namespace varnook::login

namespace varnook::login {
namespace {

TEST(LoginPixelCoverTiming, WipesDuringTheLastPartOfEachSlot) {
  EXPECT_EQ(pixelCoverFrame(0, 5), (PixelCoverFrame{0, 1, 0, 0}));
  EXPECT_EQ(pixelCoverFrame(2.35, 5).wipe, 0.0);
  EXPECT_GT(pixelCoverFrame(2.7, 5).wipe, 0.0);
  EXPECT_LT(pixelCoverFrame(2.7, 5).wipe, 1.0);
  EXPECT_NEAR(pixelCoverFrame(2.9999, 5).wipe, 1.0, 1e-3);
  // At 3 s the next picture is the current one, without a jump.
  EXPECT_EQ(pixelCoverFrame(3.0, 5).current, 1);
  EXPECT_EQ(pixelCoverFrame(3.0, 5).wipe, 0.0);
  EXPECT_EQ(pixelCoverFrame(14.0, 5).current, 4);
  EXPECT_EQ(pixelCoverFrame(14.0, 5).next, 0);
  EXPECT_NEAR(pixelCoverFrame(12.0, 5).drift, 1.0, 1e-12);
  // One picture: it is both current and next, so nothing is wiped in.
  EXPECT_EQ(pixelCoverFrame(2.8, 1).current, 0);
  EXPECT_EQ(pixelCoverFrame(2.8, 1).next, 0);
}

TEST(LoginPixelCoverTiming, TreatmentPaintsCellsBetweenBackdropAndInk) {
  QImage picture(14, 7, QImage::Format_ARGB32);
  picture.fill(Qt::black);
  for (int y = 0; y < 7; ++y) {
    for (int x = 7; x < 14; ++x) picture.setPixel(x, y, qRgb(255, 255, 255));
  }
  const QImage treated = pixelTreatment(picture, 0xFFFF5C00, 0xFFFFFFFF, {});
  ASSERT_EQ(treated.size(), QSize(14, 7));
  EXPECT_EQ(treated.pixel(0, 0), 0xFFFF5C00u);
  EXPECT_EQ(treated.pixel(13, 6), 0xFFFFFFFFu);
}

TEST_F(LoginViewsTest, PixelCoverWithoutPicturesStaysStill) {
  LoginPixelCover cover({QStringLiteral(":/no/such/picture.webp")});
  cover.resize(400, 300);
  cover.show();
  EXPECT_EQ(cover.decodedCount(), 0);
  EXPECT_FALSE(cover.isAnimating());
  EXPECT_FALSE(cover.grab().isNull());
}

}  // namespace
}  // namespace varnook::login

namespace varnook::login {
namespace {

TEST_F(LoginViewsTest, PixelCoverHoldsStillUnderReducedMotionAndResumesWhereItStopped) {
  QTemporaryDir dir;
  const QString path = dir.filePath("picture.png");
  QImage picture(64, 32, QImage::Format_ARGB32);
  picture.fill(Qt::gray);
  ASSERT_TRUE(picture.save(path));
  LoginPixelCover cover({path, dir.filePath("missing.png")});
  cover.resize(400, 300);
  cover.show();
  EXPECT_EQ(cover.decodedCount(), 1);
  EXPECT_TRUE(cover.isAnimating());
  pumpEvents(60);
  ostrel_ui_kit::OsMotion::instance().setReduced(true);
  EXPECT_FALSE(cover.isAnimating());
  const double stopped = cover.animationTime();
  EXPECT_GT(stopped, 0.0);
  pumpEvents(60);
  EXPECT_EQ(cover.animationTime(), stopped);
  ostrel_ui_kit::OsMotion::instance().setReduced(false);
  EXPECT_TRUE(cover.isAnimating());
  EXPECT_GE(cover.animationTime(), stopped);
  EXPECT_LT(cover.animationTime(), stopped + 0.05);
  cover.hide();
  EXPECT_FALSE(cover.isAnimating());
}

}  // namespace
}  // namespace varnook::login
