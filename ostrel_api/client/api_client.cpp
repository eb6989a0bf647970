#include "ostrel_api/client/api_client.h"

#include <nlohmann/json.hpp>

#include "ostrel_api/record_conversions.h"
#include "platform/app_services/package_info.h"

namespace ostrel_api {

namespace http = platform::http;

namespace {

bool bodyCarriesCode(std::string_view body, std::string_view code) {
  const Json value = Json::parse(body, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return false;
  const auto it = value.find("code");
  return it != value.end() && it->is_string() && it->get_ref<const std::string&>() == code;
}

// The client's own catalogue reader: "tasks" is never read, "pricing_config" must be an object.
ProjectConfig readClientProjectConfig(const Json& json) {
  const auto it = json.find("pricing_config");
  if (it == json.end() || !it->is_object()) {
    throw ApiTypeError("ProjectConfig: \"pricing_config\" must be a JSON object");
  }
  return projectConfigFromClientJson(json);
}

// Stands in when no token manager is given: anonymous requests, nothing to invalidate.
class NoTokens : public ApiTokenManager {
 public:
  QCoro::Task<std::optional<OstrelAuthToken>> getAuthToken() override { co_return std::nullopt; }
  void notifySessionInvalidated() override {}
  int loginGeneration() const override { return 0; }
  bool loginAttemptInProgress() const override { return false; }
};

int effectivePort(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.port(scheme == "https" ? 443 : scheme == "http" ? 80 : -1);
}

}  // namespace

QUrl parseApiUrl(std::string_view apiUrl) {
  std::string text(apiUrl);
  if (!text.empty() && text.back() == '/') text.pop_back();
  return QUrl(QString::fromStdString(text), QUrl::StrictMode);
}

bool isApiLogoutRequest(const QUrl& logoutUrl, QByteArrayView method, const QUrl& requestUrl) {
  return method == QByteArrayView("POST") &&
         logoutUrl.scheme().compare(requestUrl.scheme(), Qt::CaseInsensitive) == 0 &&
         logoutUrl.host().compare(requestUrl.host(), Qt::CaseInsensitive) == 0 &&
         effectivePort(logoutUrl) == effectivePort(requestUrl) &&
         logoutUrl.userInfo() == requestUrl.userInfo() &&
         logoutUrl.path(QUrl::FullyEncoded) == requestUrl.path(QUrl::FullyEncoded);
}

bool responseBodyCarriesSessionInvalidatedCode(std::string_view body) {
  if (body.empty()) return false;
  return bodyCarriesCode(body, "session_invalidated");
}

bool responseBodyCarriesMfaRequiredCode(std::string_view body) {
  return bodyCarriesCode(body, "mfa_required");
}

// ---- 1: work unit --------------------------------------------------------------------------

WorkContextInterceptor::WorkContextInterceptor(std::shared_ptr<CoworkerWorkPolicy> policy,
                                               QUrl apiUrl)
    : policy_(std::move(policy)), apiUrl_(std::move(apiUrl)) {}

QCoro::Task<ChainResponse> WorkContextInterceptor::intercept(Chain& chain) {
  http::Request request = chain.request();
  request.headers = policy_->headersFor(request.url, request.headers, apiUrl_);
  ChainResponse response = co_await chain.proceed(std::move(request));
  policy_->observeHeaders(response.http.headers);
  co_return response;
}

// ---- 2: line lease -------------------------------------------------------------------------

LineWriteAuthorityInterceptor::LineWriteAuthorityInterceptor(
    std::shared_ptr<LineWriteAuthority> authority, QUrl apiUrl)
    : authority_(std::move(authority)), apiUrl_(std::move(apiUrl)) {}

QCoro::Task<ChainResponse> LineWriteAuthorityInterceptor::intercept(Chain& chain) {
  http::Request request = chain.request();
  request.headers =
      authority_->headersFor(request.url, request.headers, apiUrl_, chain.context().pinnedLease);
  co_return co_await chain.proceed(std::move(request));
}

// ---- 3: credential -------------------------------------------------------------------------

AuthHeaderInterceptor::AuthHeaderInterceptor(std::shared_ptr<ApiTokenManager> tokens, QUrl apiUrl,
                                             std::string headerPrefix)
    : tokens_(std::move(tokens)),
      apiUrl_(std::move(apiUrl)),
      logoutUrl_(joinBaseUrl(apiUrl_, "/users/logout/")),
      headerPrefix_(std::move(headerPrefix)) {}

QCoro::Task<ChainResponse> AuthHeaderInterceptor::intercept(Chain& chain) {
  chain.context().credentialGeneration = tokens_->loginGeneration();
  http::Request request = chain.request();
  if (isApiLogoutRequest(logoutUrl_, request.method, request.url)) {
    request.headers.remove("authorization");
    request.headers.remove("X-Ostrel-API-key");
    co_return co_await chain.proceed(std::move(request));
  }
  const std::optional<OstrelAuthToken> token = co_await tokens_->getAuthToken();
  bool userToken = false;
  // Credentials are only ever sent to the API's own origin.
  if (token && sameOrigin(request.url, apiUrl_)) {
    if (const auto* key = std::get_if<ApiKeyOstrelAuthToken>(&*token)) {
      request.headers.set("X-Ostrel-API-key", QByteArray::fromStdString(key->apiKey), true);
    } else if (const auto* user = std::get_if<UserTokenOstrelAuthToken>(&*token)) {
      request.headers.set("Authorization",
                          QByteArray::fromStdString(headerPrefix_ + " " + user->idToken), true);
      userToken = true;
    }
  }
  chain.context().nativeBearer = userToken;
  co_return co_await chain.proceed(std::move(request));
}

// ---- 4: "_v" -------------------------------------------------------------------------------

AppVersionQueryInterceptor::AppVersionQueryInterceptor(std::function<std::string()> appVersion)
    : appVersion_(std::move(appVersion)) {
  if (!appVersion_) appVersion_ = [] { return platform::PackageInfo::current().version; };
}

QCoro::Task<ChainResponse> AppVersionQueryInterceptor::intercept(Chain& chain) {
  if (!version_) version_ = appVersion_();
  http::Request request = chain.request();
  QString version = QString::fromStdString(*version_);
  QList<http::QueryParam> query;
  query.reserve(request.query.size() + 1);
  for (const http::QueryParam& param : request.query) {
    // The request's own "_v" keeps the first place and wins.
    if (param.key == QLatin1String("_v")) version = param.value;
  }
  query.push_back({QStringLiteral("_v"), version});
  for (const http::QueryParam& param : request.query) {
    if (param.key != QLatin1String("_v")) query.push_back(param);
  }
  request.query = std::move(query);
  co_return co_await chain.proceed(std::move(request));
}

// ---- 5: minimum version --------------------------------------------------------------------

ForceUpgradeInterceptor::ForceUpgradeInterceptor(std::shared_ptr<JxVersionMonitor> monitor)
    : monitor_(std::move(monitor)) {}

QCoro::Task<ChainResponse> ForceUpgradeInterceptor::intercept(Chain& chain) {
  ChainResponse response = co_await chain.proceed(chain.request());
  monitor_->checkMinJxVersion(response.http.headers);
  co_return response;
}

// ---- 6: session end ------------------------------------------------------------------------

SessionInvalidatedInterceptor::SessionInvalidatedInterceptor(std::shared_ptr<ApiTokenManager> tokens)
    : tokens_(std::move(tokens)) {}

QCoro::Task<ChainResponse> SessionInvalidatedInterceptor::intercept(Chain& chain) {
  const std::optional<int> generation = chain.context().credentialGeneration;
  ChainResponse response = co_await chain.proceed(chain.request());
  const bool nativeBearer = chain.context().nativeBearer.value_or(false);
  if (!nativeBearer || !generation || *generation != tokens_->loginGeneration() ||
      tokens_->loginAttemptInProgress()) {
    co_return response;
  }
  const std::string_view body(response.http.body.constData(),
                              static_cast<std::size_t>(response.http.body.size()));
  if ((response.http.status == 401 && responseBodyCarriesSessionInvalidatedCode(body)) ||
      (response.http.status == 403 && responseBodyCarriesMfaRequiredCode(body))) {
    tokens_->notifySessionInvalidated();
  }
  co_return response;
}

// ---- construction --------------------------------------------------------------------------

void ApiClient::registerStartupReaders() {
  auto& mapping = GeneratedMapping::instance();
  registerReader<ExportsGet_Response>();
  registerReader<CustomersGet_Response>();
  registerReader<DatasetsDatasetUidCollaboratorsGet_Response>();
  registerReader<DatasetsGet_Response>();
  registerReader<ProjectsGet_Response>();
  registerReader<CoworkersGet_Response>();
  registerReader<DatasetsPublicFeaturedGet_Response>();
  registerReader<SessionDefinitionsMetricsGet_Response>();
  registerReader<DraftProjectsOwnerNameGet_Response>();
  registerReader<UsersUserUidResultsGet_Response>();
  registerReader<UsersUserUidSessionsGet_Response>();
  mapping.putIfAbsent<ProjectConfig>(&readClientProjectConfig);
  registerReader<UsersUserUidProjectsGet_Response>();
  registerReader<ProjectsOwnerNameGet_Response>();
  registerReader<StationsGet_Response>();
  registerReader<SessionsGet_Response>();
  registerReader<GroupsGet_Response>();
  registerReader<UsersUidPayoutsGet_Response>();
  registerReader<HelpCategoriesGet_Response>();
  registerReader<LicensesGet_Response>();
  registerReader<AnnotationReportsGet_Response>();
  registerReader<ModelsGet_Response>();
  registerReader<ModelsModelUidIntegrationsGet_Response>();
  registerReader<ModelsRunsGet_Response>();
  registerReader<DatasetsDatasetUidRelatedDatasetsGet_Response>();
  registerReader<UsersUserUidApiKeysGet_Response>();
}

Swagger ApiClient::create(ApiClientConfig config) {
  registerStartupReaders();
  const QUrl apiUrl = parseApiUrl(config.apiUrl);
  if (!config.tokenManager) config.tokenManager = std::make_shared<NoTokens>();
  if (!config.workPolicy) config.workPolicy = CoworkerWorkPolicy::instance();
  if (!config.lineAuthority) config.lineAuthority = LineWriteAuthority::instance();
  if (!config.versionMonitor) config.versionMonitor = JxVersionMonitor::instance();
  ApiRuntimeClient::Options options;
  options.baseUrl = apiUrl;
  options.httpClient = std::move(config.httpClient);
  options.interceptors = {
      std::make_shared<WorkContextInterceptor>(config.workPolicy, apiUrl),
      std::make_shared<LineWriteAuthorityInterceptor>(config.lineAuthority, apiUrl),
      std::make_shared<AuthHeaderInterceptor>(config.tokenManager, apiUrl,
                                              config.authHeaderPrefix),
      std::make_shared<AppVersionQueryInterceptor>(config.appVersion),
      std::make_shared<ForceUpgradeInterceptor>(config.versionMonitor),
      std::make_shared<SessionInvalidatedInterceptor>(config.tokenManager),
  };
  return Swagger(std::make_shared<const ApiRuntimeClient>(std::move(options)));
}

Swagger Swagger::create(const SwaggerCreateOptions& options) {
  if (options.client) return Swagger(options.client);
  ApiRuntimeClient::Options runtime;
  runtime.baseUrl = options.baseUrl;
  runtime.httpClient = options.httpClient;
  return Swagger(std::make_shared<const ApiRuntimeClient>(std::move(runtime)));
}

Swagger Swagger::withPinnedLease(LineWriteToken lease) const {
  CallContext defaults = defaults_;
  defaults.pinnedLease = std::move(lease);
  return Swagger(client_, std::move(defaults));
}

}  // namespace ostrel_api
