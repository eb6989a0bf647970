#pragma once
// A REST client wired to the loopback fake server, with a scripted token manager.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "ostrel_api/client/api_client.h"
#include "platform/http/http_test_util.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"

namespace ostrel_api::testing {

class FakeTokens : public ApiTokenManager {
 public:
  std::optional<OstrelAuthToken> token;
  std::atomic<int> generation{1};
  std::atomic<bool> attempt{false};
  int invalidations = 0;

  QCoro::Task<std::optional<OstrelAuthToken>> getAuthToken() override {
    // A named copy: GCC 12 moves from a member named in co_return.
    std::optional<OstrelAuthToken> copy = token;
    co_return copy;
  }
  void notifySessionInvalidated() override { ++invalidations; }
  int loginGeneration() const override { return generation.load(); }
  bool loginAttemptInProgress() const override { return attempt.load(); }
};

inline constexpr const char* kVersion = "9.8.7";

class ClientTest : public platform::testing::QtTest {
 protected:
  platform::testing::FakeServer server;
  std::shared_ptr<FakeTokens> tokens = std::make_shared<FakeTokens>();
  std::shared_ptr<CoworkerWorkPolicy> workPolicy = std::make_shared<CoworkerWorkPolicy>();
  std::shared_ptr<LineWriteAuthority> lineAuthority = std::make_shared<LineWriteAuthority>();
  std::shared_ptr<JxVersionMonitor> versionMonitor = std::make_shared<JxVersionMonitor>(
      [] { return JxVersionMonitor::AppVersion{"1.4.0", "40"}; });

  std::string apiUrl() const { return server.baseUrl() + "/api/v1/"; }

  Swagger makeClient() {
    ApiClientConfig config;
    config.apiUrl = apiUrl();
    config.authHeaderPrefix = "Bearer";
    config.tokenManager = tokens;
    config.workPolicy = workPolicy;
    config.lineAuthority = lineAuthority;
    config.versionMonitor = versionMonitor;
    config.appVersion = [] { return std::string(kVersion); };
    return ApiClient::create(std::move(config));
  }

  template <class T>
  static T run(QCoro::Task<T> task) {
    return platform::http::test::run(std::move(task));
  }

  platform::testing::RecordedRequest lastRequest() const {
    const auto all = server.requests();
    return all.empty() ? platform::testing::RecordedRequest{} : all.back();
  }
};

}  // namespace ostrel_api::testing
