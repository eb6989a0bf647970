#include "varnook/env/env.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>

#include "varnook/env/env_values.h"
#include "varnook/env/obfuscated.h"

namespace varnook {
namespace {

#define VARNOOK_ENV_VALUE(fn, macro, seed)                        \
  const std::string& fn() {                                       \
    static constexpr auto hidden = obfuscate(macro, seed);        \
    static const std::string value = hidden.reveal();             \
    return value;                                                 \
  }

}  // namespace

VARNOOK_ENV_VALUE(Env::serverApiUrl, OSTREL_ENV_SERVER_API_URL, 1)
VARNOOK_ENV_VALUE(Env::auth0Domain, OSTREL_ENV_AUTH0_DOMAIN, 2)
VARNOOK_ENV_VALUE(Env::auth0ClientId, OSTREL_ENV_AUTH0_CLIENT_ID, 3)
VARNOOK_ENV_VALUE(Env::auth0HeaderPrefix, OSTREL_ENV_AUTH0_HEADER_PREFIX, 4)
VARNOOK_ENV_VALUE(Env::auth0Connections, OSTREL_ENV_AUTH0_CONNECTIONS, 5)
VARNOOK_ENV_VALUE(Env::auth0AllowedConnections, OSTREL_ENV_AUTH0_ALLOWED_CONNECTIONS, 6)
VARNOOK_ENV_VALUE(Env::auth0ApiAudienceB64, OSTREL_ENV_AUTH0_API_AUDIENCE_B64, 7)
VARNOOK_ENV_VALUE(Env::environment, OSTREL_ENV_ENVIRONMENT, 8)
VARNOOK_ENV_VALUE(Env::learningApiUrl, OSTREL_ENV_LEARNING_API_URL, 9)
VARNOOK_ENV_VALUE(Env::ostrelChatBaseUrl, OSTREL_ENV_CHAT_BASE_URL, 10)
VARNOOK_ENV_VALUE(Env::varnookUrl, OSTREL_ENV_VARNOOK_URL, 11)
VARNOOK_ENV_VALUE(Env::varnookBundleId, OSTREL_ENV_BUNDLE_ID, 12)
VARNOOK_ENV_VALUE(Env::jxMapboxApiKey, OSTREL_ENV_MAPBOX_API_KEY, 13)
VARNOOK_ENV_VALUE(Env::jxLocalWebAuthFallback, OSTREL_ENV_LOCAL_WEB_AUTH_FALLBACK, 14)
VARNOOK_ENV_VALUE(Env::jxSentryDsn, OSTREL_ENV_SENTRY_DSN, 15)

namespace {
VARNOOK_ENV_VALUE(defaultApiAudience, OSTREL_ENV_DEFAULT_API_AUDIENCE, 16)
VARNOOK_ENV_VALUE(desktopUpdateHost, OSTREL_ENV_DESKTOP_UPDATE_HOST, 17)
VARNOOK_ENV_VALUE(localWebAuthFallbackSwitch, OSTREL_LOCAL_WEB_AUTH_FALLBACK_SWITCH, 18)

std::vector<std::string> splitAtComma(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    parts.emplace_back(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}
}  // namespace

#undef VARNOOK_ENV_VALUE

std::string environmentName(Environment environment) {
  switch (environment) {
    case Environment::production: return "production";
    case Environment::development: return "development";
    case Environment::local: return "local";
    case Environment::unknown: break;
  }
  return "unknown";
}

bool isNotProductionLike(Environment environment) { return environment != Environment::production; }

Environment environmentFromName(std::string_view name) {
  if (name == "production") return Environment::production;
  if (name == "development") return Environment::development;
  if (name == "local") return Environment::local;
  if (name == "unknown") return Environment::unknown;
  return Environment::unknown;
}

bool isEnvFlagTrue(std::string_view text) {
  auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && isSpace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.size() != 4) return false;
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "true";
}

std::string apiUrlFrom(std::string_view serverApiUrl) {
  if (!serverApiUrl.empty() && serverApiUrl.back() == '/') serverApiUrl.remove_suffix(1);
  return std::string(serverApiUrl);
}

std::vector<std::string> auth0ConnectionsFrom(std::string_view connections, std::string_view allowed) {
  return splitAtComma(connections.empty() ? allowed : connections);
}

std::string auth0ApiAudienceFromBuild(std::string_view base64, std::string_view defaultAudience) {
  if (base64.empty()) return std::string(defaultAudience);
  const QByteArray encoded(base64.data(), static_cast<qsizetype>(base64.size()));
  const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
  // A build with a broken value falls back to the default rather than sending garbage.
  if (!decoded) return std::string(defaultAudience);
  return decoded.decoded.toStdString();
}

bool localWebAuthFallbackFrom(std::string_view compileSwitch, std::string_view envFlag) {
  return isEnvFlagTrue(compileSwitch) || isEnvFlagTrue(envFlag);
}

const ApiSettings& Settings::api() {
  static const ApiSettings value{apiUrlFrom(Env::serverApiUrl()), {}};
  return value;
}

const Auth0Settings& Settings::auth0() {
  static const Auth0Settings value{
      Env::auth0ClientId(),
      auth0ConnectionsFrom(Env::auth0Connections(), Env::auth0AllowedConnections()),
      Env::auth0Domain(), Env::auth0HeaderPrefix()};
  return value;
}

const SentrySettings& Settings::sentry() {
  static const SentrySettings value{Env::jxSentryDsn()};
  return value;
}

const DesktopUpdateSettings& Settings::desktopUpdate() {
  static const DesktopUpdateSettings value{desktopUpdateHost() + "/varnook"};
  return value;
}

const GraphRendering& Settings::graphRendering() {
  static const GraphRendering value{};
  return value;
}

Environment Settings::environment() {
  static const Environment value = environmentFromName(Env::environment());
  return value;
}

const QUrl& Settings::baseServerUri() {
  static const QUrl value(QString::fromStdString(Env::serverApiUrl()));
  return value;
}

bool Settings::localWebAuthFallbackEnabled() {
  static const bool value = localWebAuthFallbackFrom(localWebAuthFallbackSwitch(), Env::jxLocalWebAuthFallback());
  return value;
}

const std::string& Settings::varnookMacosSchemeUrl() {
  static const std::string value = Env::varnookBundleId() + "://";
  return value;
}

const std::string& MapSettings::jxMapboxApiKey() { return Env::jxMapboxApiKey(); }

const std::string& configuredAuth0ApiAudience() {
  static const std::string value = auth0ApiAudienceFromBuild(Env::auth0ApiAudienceB64(), defaultApiAudience());
  return value;
}

}  // namespace varnook
