#include "varnook/common/utils/hugging_face_grant.h"

#include <QStringList>

#include "ostrel_api/generated/models_02.h"
#include "ostrel_common/models/support/model_errors.h"

namespace varnook::common {

namespace {

constexpr qsizetype kMaxTokenLength = 8192;

HuggingFaceGrantConfig& mutableCurrent() {
  static HuggingFaceGrantConfig config;
  return config;
}

[[noreturn]] void invalidGrant() { throw ostrel_common::FormatException("Invalid HF download grant"); }

bool isLocalHost(const QString& host) {
  return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

int defaultPort(const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); }

// The path's segments as sent (percent escapes kept), without the leading empty one.
QStringList segments(const QUrl& uri) {
  QString path = uri.path(QUrl::FullyEncoded);
  if (!path.startsWith(QLatin1Char('/'))) return {};
  return path.mid(1).split(QLatin1Char('/'));
}

bool tokenIsWellFormed(const QString& token, const std::string& prefix) {
  const QString p = QString::fromStdString(prefix);
  if (token.size() > kMaxTokenLength || !token.startsWith(p) || token.size() == p.size()) return false;
  for (qsizetype i = p.size(); i < token.size(); ++i) {
    const QChar c = token[i];
    const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                    (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('.') ||
                    c == QLatin1Char(':') || c == QLatin1Char('=') || c == QLatin1Char('-');
    if (!ok) return false;
  }
  return true;
}

bool remoteRuleHolds(const QUrl& grant, const QUrl& api, const HuggingFaceGrantConfig& config) {
  if (api.scheme() != QLatin1String("https") || api.port(443) != 443) return false;
  if (grant.scheme() != QLatin1String("https") || grant.port(443) != 443) return false;
  auto allowed = config.allowedDataHosts.find(api.host().toStdString());
  if (allowed == config.allowedDataHosts.end()) return false;
  return allowed->second.count(grant.host().toStdString()) > 0;
}

bool localRuleHolds(const QUrl& grant, const QUrl& api, const std::optional<QUrl>& origin) {
  if (!isLocalHost(api.host()) || !origin || !origin->isValid()) return false;
  const QString scheme = origin->scheme();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
  if (!isLocalHost(origin->host()) || !origin->userInfo().isEmpty() || origin->hasQuery() || origin->hasFragment()) return false;
  if (!origin->path().isEmpty() && origin->path() != QLatin1String("/")) return false;
  if (api.scheme() == QLatin1String("https") && scheme != QLatin1String("https")) return false;
  return grant.scheme() == scheme && grant.host() == origin->host() && defaultPort(grant) == defaultPort(*origin);
}

}  // namespace

const HuggingFaceGrantConfig& HuggingFaceGrantConfig::current() { return mutableCurrent(); }
void HuggingFaceGrantConfig::setCurrent(HuggingFaceGrantConfig config) { mutableCurrent() = std::move(config); }

bool isHuggingFaceGrantUri(const QUrl& uri, const HuggingFaceGrantConfig& config) {
  const QStringList parts = segments(uri);
  return parts.size() == 2 && parts[0] == QLatin1String("hf") && parts[1].startsWith(QString::fromStdString(config.tokenPrefix));
}

QUrl validateHuggingFaceGrantUri(const std::string& text, const QUrl& apiBase, const std::optional<QUrl>& localDataOrigin,
                                 const HuggingFaceGrantConfig& config) {
  const QUrl grant(QString::fromStdString(text), QUrl::StrictMode);
  if (!grant.isValid()) invalidGrant();
  if (grant.scheme() != QLatin1String("https") && grant.scheme() != QLatin1String("http")) invalidGrant();
  if (grant.host().isEmpty()) invalidGrant();
  if (!remoteRuleHolds(grant, apiBase, config) && !localRuleHolds(grant, apiBase, localDataOrigin)) invalidGrant();
  if (!grant.userInfo().isEmpty() || grant.hasFragment() || grant.hasQuery()) invalidGrant();
  const QStringList parts = segments(grant);
  if (parts.size() != 2 || parts[0] != QLatin1String("hf") || !tokenIsWellFormed(parts[1], config.tokenPrefix)) invalidGrant();
  return grant;
}

HuggingFaceObjectDownload HuggingFaceObjectDownload::fromApi(const ostrel_api::HFBucketObjectUrl& answer, const QUrl& apiBase,
                                                             const std::optional<QUrl>& localDataOrigin,
                                                             const HuggingFaceGrantConfig& config) {
  HuggingFaceObjectDownload out;
  out.uri = validateHuggingFaceGrantUri(answer.url, apiBase, localDataOrigin, config);
  out.expiresAt = QDateTime::fromMSecsSinceEpoch(answer.expires_at.utcMicros() / 1000, Qt::UTC);
  return out;
}

}  // namespace varnook::common
