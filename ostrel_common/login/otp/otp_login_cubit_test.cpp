// The code login's state machine, over a scripted service whose answers the test releases.
#include <gtest/gtest.h>

#include "ostrel_common/login/otp/otp_login_cubit.h"
#include "platform/async/shared_future.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace ostrel_common::login {
namespace {

using platform::SharedFuture;
using platform::testing::pumpEvents;
using platform::testing::start;

// Each call waits for its gate; the test completes or fails it.
class GatedService final : public OtpLoginRepository {
 public:
  QCoro::Task<> sendCode(std::string recipient) override {
    sends.push_back(recipient);
    auto gate = SharedFuture<void>::pending();
    sendGates.push_back(gate);
    co_await gate.get();
  }
  QCoro::Task<OtpTokens> validateCode(std::string code, std::string) override {
    codes.push_back(code);
    auto gate = SharedFuture<void>::pending();
    validateGates.push_back(gate);
    co_await gate.get();
    co_return OtpTokens("id-" + code, "refresh", "access");
  }
  std::vector<std::string> sends, codes;
  std::vector<SharedFuture<void>> sendGates, validateGates;
};

class RecordingAttempt final : public OtpLoginAttempt {
 public:
  QCoro::Task<> prepare() override { co_return; }
  QCoro::Task<std::shared_ptr<const OtpTokens>> acceptTokens(OtpTokens tokens) override {
    ++accepted;
    co_return std::make_shared<const OtpTokens>(tokens);
  }
  std::optional<ContinueMfa> continueMfa() override {
    if (!hookAnswer) return std::nullopt;
    return ContinueMfa([answer = *hookAnswer](std::function<bool()>) -> QCoro::Task<bool> { co_return answer; });
  }
  void cancel() override { ++cancels; }
  int accepted = 0;
  int cancels = 0;
  std::optional<bool> hookAnswer;
};

template <class E>
std::exception_ptr failure(E error) {
  return std::make_exception_ptr(std::move(error));
}

class OtpLoginCubitTest : public platform::testing::QtTest {
 protected:
  std::shared_ptr<GatedService> service = std::make_shared<GatedService>();
  std::vector<std::shared_ptr<RecordingAttempt>> attempts;
  std::optional<bool> hookAnswer;
  std::unique_ptr<OtpLoginCubit> makeCubit() {
    return std::make_unique<OtpLoginCubit>(service, [this] {
      auto attempt = std::make_shared<RecordingAttempt>();
      attempt->hookAnswer = hookAnswer;
      attempts.push_back(attempt);
      return attempt;
    });
  }
  std::unique_ptr<OtpLoginCubit> cubit = makeCubit();

  template <class S>
  bool is() const {
    return std::holds_alternative<S>(cubit->state());
  }
  // A fresh login whose code exchange is answered "mfa_required".
  void exchangeAnsweredMfa() {
    cubit = makeCubit();
    toCodeStep();
    start(cubit->validateCode("123456", "a@b.io"));
    pumpEvents();
    service->validateGates.back().fail(failure(OtpMfaRequiredException()));
    pumpEvents();
  }
  void toCodeStep() {
    start(cubit->sendCode("a@b.io"));
    service->sendGates.back().complete();
    pumpEvents();
    ASSERT_TRUE(is<OtpLoginSendCodeSuccessState>());
  }
};

TEST_F(OtpLoginCubitTest, SendThenValidateHandsOverTheAcceptedTokens) {
  start(cubit->sendCode("a@b.io"));
  start(cubit->sendCode("a@b.io"));  // a second press while sending is ignored
  EXPECT_TRUE(is<OtpLoginSendCodeInProgressState>());
  EXPECT_EQ(service->sends.size(), 1u);
  service->sendGates.back().complete();
  pumpEvents();
  EXPECT_TRUE(is<OtpLoginSendCodeSuccessState>());
  EXPECT_TRUE(showsCodeStep(cubit->state()));

  start(cubit->validateCode("123456", "a@b.io"));
  EXPECT_TRUE(is<OtpLoginValidateCodeInProgressState>());
  pumpEvents();
  service->validateGates.back().complete();
  pumpEvents();
  ASSERT_TRUE(is<OtpLoginValidateCodeSuccessState>());
  EXPECT_EQ(std::get<OtpLoginValidateCodeSuccessState>(cubit->state()).tokens->idToken, "id-123456");
  ASSERT_EQ(attempts.size(), 1u);
  EXPECT_EQ(attempts[0]->accepted, 1);
}

TEST_F(OtpLoginCubitTest, StaleAnswersChangeNothing) {
  start(cubit->sendCode("a@b.io"));
  cubit->reset();  // back to the recipient step before the answer
  service->sendGates.back().complete();
  pumpEvents();
  EXPECT_TRUE(is<OtpLoginInitialState>());

  // A failed resend keeps the code step.
  toCodeStep();
  start(cubit->sendCode("a@b.io"));
  EXPECT_TRUE(is<OtpLoginResendCodeInProgressState>());
  service->sendGates.back().fail(failure(OtpSendException(OtpFailureKind::server, 503, "x", std::nullopt)));
  pumpEvents();
  EXPECT_TRUE(is<OtpLoginResendCodeErrorState>());
  EXPECT_TRUE(showsCodeStep(cubit->state()));
}

TEST_F(OtpLoginCubitTest, FailedFirstSendAllowsEnteringACodeManually) {
  cubit->enterCodeManually();
  EXPECT_TRUE(is<OtpLoginInitialState>());
  start(cubit->sendCode("a@b.io"));
  service->sendGates.back().fail(failure(OtpSendException(OtpFailureKind::rateLimited, 429, "", std::nullopt)));
  pumpEvents();
  EXPECT_TRUE(is<OtpLoginSendCodeErrorState>());
  cubit->enterCodeManually();
  EXPECT_TRUE(is<OtpLoginEnterCodeManuallyState>());
}

TEST_F(OtpLoginCubitTest, FailedExchangeCancelsItsAttempt) {
  toCodeStep();
  start(cubit->validateCode("000000", "a@b.io"));
  pumpEvents();
  service->validateGates.back().fail(failure(OtpException()));
  pumpEvents();
  ASSERT_TRUE(is<OtpLoginValidateCodeErrorState>());
  EXPECT_EQ(attempts.back()->cancels, 1);
  // The next code starts a new attempt.
  start(cubit->validateCode("111111", "a@b.io"));
  pumpEvents();
  EXPECT_EQ(attempts.size(), 2u);
  service->validateGates.back().fail(failure(OtpException()));  // nothing is left waiting
  pumpEvents();
}

TEST_F(OtpLoginCubitTest, MfaAnswerEndsInAnErrorWhenNotContinued) {
  for (const std::optional<bool> hook : {std::optional<bool>(), std::optional<bool>(false)}) {
    hookAnswer = hook;
    exchangeAnsweredMfa();
    ASSERT_TRUE(is<OtpLoginValidateCodeErrorState>());
    EXPECT_THROW(std::rethrow_exception(std::get<OtpLoginValidateCodeErrorState>(cubit->state()).error),
                 OtpMfaRequiredException);
  }
  hookAnswer = true;
  exchangeAnsweredMfa();
  EXPECT_TRUE(is<OtpLoginHostedAuthPendingState>());
}

TEST_F(OtpLoginCubitTest, ClosingDuringAnExchangeCancelsAndEmitsNothing) {
  toCodeStep();
  start(cubit->validateCode("123456", "a@b.io"));
  pumpEvents();
  int changes = 0;
  auto sub = cubit->listen([&](const OtpLoginState&) { ++changes; });
  cubit->close();
  EXPECT_EQ(attempts.back()->cancels, 1);
  service->validateGates.back().complete();
  pumpEvents();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(attempts.back()->accepted, 0);
}

}  // namespace
}  // namespace ostrel_common::login
