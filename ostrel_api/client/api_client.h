#pragma once
// Construction of the REST service: the client of the signed-in application with its six
// interceptors (work unit, line lease, credential, "_v", minimum version, session end), and
// the plain service without any.
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ostrel_api/client/api_auth.h"
#include "ostrel_api/client/api_runtime.h"
#include "ostrel_api/client/generated/swagger.h"
#include "ostrel_api/client/version_monitor.h"
#include "ostrel_api/client/work_context.h"

namespace ostrel_api {

struct SwaggerCreateOptions {
  std::shared_ptr<const ApiRuntimeClient> client;  // used as it is when given
  std::shared_ptr<platform::http::HttpClient> httpClient;
  QUrl baseUrl;
};

struct ApiClientConfig {
  // The configured server API URL (one trailing "/" is dropped).
  std::string apiUrl;
  // Put, with one space, before the user token in "Authorization".
  std::string authHeaderPrefix = "Bearer";
  std::shared_ptr<ApiTokenManager> tokenManager;
  // The process-wide ones when null.
  std::shared_ptr<CoworkerWorkPolicy> workPolicy;
  std::shared_ptr<LineWriteAuthority> lineAuthority;
  std::shared_ptr<JxVersionMonitor> versionMonitor;
  // The application's version text; the installed package's when empty. Read on the first
  // request, kept once read; a failure is retried by the next request.
  std::function<std::string()> appVersion;
  std::shared_ptr<platform::http::HttpClient> httpClient;
};

class ApiClient {
 public:
  static Swagger create(ApiClientConfig config);
  // The readers the client registers before any endpoint runs (its own ProjectConfig reader
  // among them).
  static void registerStartupReaders();
};

// The API URL text as configured, without one trailing "/".
QUrl parseApiUrl(std::string_view apiUrl);

// POST to the sign-out URL: same scheme, host, port, user info and path.
bool isApiLogoutRequest(const QUrl& logoutUrl, QByteArrayView method, const QUrl& requestUrl);
bool responseBodyCarriesSessionInvalidatedCode(std::string_view body);
bool responseBodyCarriesMfaRequiredCode(std::string_view body);

// ---- the interceptors --------------------------------------------------------------------

class WorkContextInterceptor : public Interceptor {
 public:
  WorkContextInterceptor(std::shared_ptr<CoworkerWorkPolicy> policy, QUrl apiUrl);
  QCoro::Task<ChainResponse> intercept(Chain& chain) override;

 private:
  std::shared_ptr<CoworkerWorkPolicy> policy_;
  QUrl apiUrl_;
};

class LineWriteAuthorityInterceptor : public Interceptor {
 public:
  LineWriteAuthorityInterceptor(std::shared_ptr<LineWriteAuthority> authority, QUrl apiUrl);
  QCoro::Task<ChainResponse> intercept(Chain& chain) override;

 private:
  std::shared_ptr<LineWriteAuthority> authority_;
  QUrl apiUrl_;
};

class AuthHeaderInterceptor : public Interceptor {
 public:
  AuthHeaderInterceptor(std::shared_ptr<ApiTokenManager> tokens, QUrl apiUrl,
                        std::string headerPrefix);
  QCoro::Task<ChainResponse> intercept(Chain& chain) override;

 private:
  std::shared_ptr<ApiTokenManager> tokens_;
  QUrl apiUrl_;
  QUrl logoutUrl_;
  std::string headerPrefix_;
};

class AppVersionQueryInterceptor : public Interceptor {
 public:
  explicit AppVersionQueryInterceptor(std::function<std::string()> appVersion);
  QCoro::Task<ChainResponse> intercept(Chain& chain) override;

 private:
  std::function<std::string()> appVersion_;
  std::optional<std::string> version_;
};

class ForceUpgradeInterceptor : public Interceptor {
 public:
  explicit ForceUpgradeInterceptor(std::shared_ptr<JxVersionMonitor> monitor);
  QCoro::Task<ChainResponse> intercept(Chain& chain) override;

 private:
  std::shared_ptr<JxVersionMonitor> monitor_;
};

class SessionInvalidatedInterceptor : public Interceptor {
 public:
  explicit SessionInvalidatedInterceptor(std::shared_ptr<ApiTokenManager> tokens);
  QCoro::Task<ChainResponse> intercept(Chain& chain) override;

 private:
  std::shared_ptr<ApiTokenManager> tokens_;
};

}  // namespace ostrel_api
