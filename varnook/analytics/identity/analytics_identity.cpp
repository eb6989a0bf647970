#include "varnook/analytics/identity/analytics_identity.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUuid>

#include <nlohmann/json.hpp>

#include "ostrel_telemetry/telemetry.h"
#include "platform/app_services/package_info.h"
#include "platform/preferences/preference_store.h"

namespace varnook::analytics {

std::string newAnalyticsUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

std::string MachineIdentity::resolve(platform::SyncPreferenceStore& preferences) {
  try {
    if (auto stored = preferences.getString(kPreferenceKey); stored && !stored->empty()) return *stored;
  } catch (const platform::PreferenceError& e) {
    ostrel_telemetry::debugPrint(std::string("machine id unreadable, making a new one: ") + e.what());
  }
  std::string id = newAnalyticsUuid();
  preferences.setString(kPreferenceKey, id);
  return id;
}

AnalyticsIdentity::AnalyticsIdentity(std::shared_ptr<platform::SyncPreferenceStore> preferences,
                                     platform::TimerService& timers, SettleDelay settleDelay, VersionSource version)
    : preferences_(std::move(preferences)),
      timers_(timers),
      settleDelay_(settleDelay ? std::move(settleDelay) : SettleDelay(defaultSettleDelay)),
      version_(version ? std::move(version) : VersionSource([]() -> std::optional<std::string> {
        const auto& v = platform::PackageInfo::current().version;
        if (v.empty()) return std::nullopt;
        return v;
      })) {
  if (auto stored = readStored()) loginSessionId_ = stored->sessionId;
}

std::chrono::milliseconds AnalyticsIdentity::defaultSettleDelay() {
  return std::chrono::milliseconds(300 + QRandomGenerator::global()->bounded(400));
}

const std::string& AnalyticsIdentity::appInstanceToken() {
  static const std::string token = newAnalyticsUuid();
  return token;
}

std::string AnalyticsIdentity::ownerTokenOf(const std::string& userKey) {
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray::fromStdString(userKey), QCryptographicHash::Sha256).toHex();
  return digest.left(32).toStdString();
}

std::string AnalyticsIdentity::machineId() const { return MachineIdentity::resolve(*preferences_); }

nlohmann::ordered_json AnalyticsIdentity::envelope() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["app_instance_token"] = appInstanceToken();
  out["machine_id"] = machineId();
  out["login_session_id"] = loginSessionId_ ? nlohmann::ordered_json(*loginSessionId_) : nlohmann::ordered_json();
  out["app_version"] = appVersion_ ? nlohmann::ordered_json(*appVersion_) : nlohmann::ordered_json();
  return out;
}

void AnalyticsIdentity::loadAppVersion() {
  if (appVersion_) return;
  try {
    appVersion_ = version_();
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrint(std::string("app version unavailable: ") + e.what());
  }
}

std::optional<AnalyticsIdentity::StoredSession> AnalyticsIdentity::readStored() const {
  std::optional<std::string> value;
  try {
    value = preferences_->getString(kLoginSessionKey);
  } catch (const platform::PreferenceError&) {
    return std::nullopt;
  }
  if (!value) return std::nullopt;
  const auto bar = value->find('|');
  if (bar == std::string::npos || bar == 0 || bar + 1 == value->size()) return std::nullopt;
  return StoredSession{value->substr(0, bar), value->substr(bar + 1)};
}

void AnalyticsIdentity::reloadQuietly() {
  try {
    preferences_->reload();
  } catch (const std::exception&) {
    // Another instance's write is then seen at the next read; the cached values still serve.
  }
}

QCoro::Task<std::string> AnalyticsIdentity::startNewLoginSession(std::string userKey) {
  std::string id = newAnalyticsUuid();
  loginSessionId_ = id;
  preferences_->setString(kLoginSessionKey, ownerTokenOf(userKey) + "|" + id);
  co_return id;
}

QCoro::Task<std::optional<std::string>> AnalyticsIdentity::ensureLoginSession(std::string userKey) {
  const std::string owner = ownerTokenOf(userKey);
  auto stored = readStored();
  const std::string candidate = stored && stored->owner == owner ? stored->sessionId : newAnalyticsUuid();
  loginSessionId_ = candidate;
  reloadQuietly();
  stored = readStored();
  if (stored && stored->owner == owner) {
    loginSessionId_ = stored->sessionId;
    std::optional<std::string> adopted = loginSessionId_;
    co_return adopted;
  }
  preferences_->setString(kLoginSessionKey, owner + "|" + candidate);
  const auto alive = alive_.token();
  auto settle = timers_.delay(settleDelay_());
  co_await std::move(settle);
  if (!alive) co_return std::nullopt;
  reloadQuietly();
  stored = readStored();
  if (stored && stored->owner == owner) loginSessionId_ = stored->sessionId;
  std::optional<std::string> settled = loginSessionId_;
  co_return settled;
}

}  // namespace varnook::analytics
