#pragma once
// Build configuration: values compiled in at build time (cmake/Env.cmake), turned into typed
// settings on first read and kept for the life of the process.
#include <QUrl>
#include <string>
#include <string_view>
#include <vector>

namespace varnook {

enum class Environment { production, development, local, unknown };

// The name given to crash reporting: "production", "development", "local" or "unknown".
std::string environmentName(Environment environment);
bool isNotProductionLike(Environment environment);
// Reads a member name exactly (letter case included); anything else is `unknown`.
Environment environmentFromName(std::string_view name);

// True when the text, trimmed and lower-cased, equals "true".
bool isEnvFlagTrue(std::string_view text);

// The raw build-time texts.
struct Env {
  static const std::string& serverApiUrl();
  static const std::string& auth0Domain();
  static const std::string& auth0ClientId();
  static const std::string& auth0HeaderPrefix();
  static const std::string& auth0Connections();
  static const std::string& auth0AllowedConnections();
  static const std::string& auth0ApiAudienceB64();
  static const std::string& environment();
  static const std::string& learningApiUrl();
  static const std::string& ostrelChatBaseUrl();
  static const std::string& varnookUrl();
  static const std::string& varnookBundleId();
  static const std::string& jxMapboxApiKey();
  static const std::string& jxLocalWebAuthFallback();
  static const std::string& jxSentryDsn();
};

struct ApiCookieKeys {
  std::string idToken = "idtoken";
};

struct ApiSettings {
  std::string url;
  ApiCookieKeys cookieKeys;
};

struct Auth0Settings {
  std::string clientId;
  std::vector<std::string> connections;
  std::string domain;
  std::string headerPrefix;
};

struct SentrySettings {
  std::string dsn;
};

struct DesktopUpdateSettings {
  std::string feedBaseUrl;
};

struct GraphRendering {
  double curveFactor = 0.4;
};

struct Settings {
  static const ApiSettings& api();
  static const Auth0Settings& auth0();
  static const SentrySettings& sentry();
  static const DesktopUpdateSettings& desktopUpdate();
  static const GraphRendering& graphRendering();
  static Environment environment();
  static const QUrl& baseServerUri();
  static bool localWebAuthFallbackEnabled();
  static const std::string& varnookMacosSchemeUrl();
};

struct MapSettings {
  static const std::string& jxMapboxApiKey();
};

// The decoded login-token audience, or the built-in default when the build gives none.
const std::string& configuredAuth0ApiAudience();

// The rules behind the settings, separate so they can be checked on any input.
std::string apiUrlFrom(std::string_view serverApiUrl);
std::vector<std::string> auth0ConnectionsFrom(std::string_view connections, std::string_view allowed);
std::string auth0ApiAudienceFromBuild(std::string_view base64, std::string_view defaultAudience);
bool localWebAuthFallbackFrom(std::string_view compileSwitch, std::string_view envFlag);

}  // namespace varnook
