#pragma once
// Who reported an event: this machine, this run of the app, the login session shared by the
// app's instances on the machine, and the app version. Every analytics event carries these as
// its envelope.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include "platform/async/alive_guard.h"
#include "platform/async/timer_service.h"

namespace platform {
class SyncPreferenceStore;
}

namespace varnook::analytics {

// A random version-4 UUID in canonical form from the system's secure random source.
std::string newAnalyticsUuid();

class MachineIdentity {
 public:
  static constexpr const char* kPreferenceKey = "ostrel_machine_id";
  // The stored machine id; a missing, empty or unreadable one is replaced by a new id.
  static std::string resolve(platform::SyncPreferenceStore& preferences);
};

class AnalyticsIdentity {
 public:
  static constexpr const char* kLoginSessionKey = "ostrel_login_session";
  using SettleDelay = std::function<std::chrono::milliseconds()>;
  // The running app's version, or none when it cannot be told.
  using VersionSource = std::function<std::optional<std::string>()>;

  explicit AnalyticsIdentity(std::shared_ptr<platform::SyncPreferenceStore> preferences,
                             platform::TimerService& timers = platform::QtTimerService::instance(),
                             SettleDelay settleDelay = defaultSettleDelay, VersionSource version = {});
  AnalyticsIdentity(const AnalyticsIdentity&) = delete;
  AnalyticsIdentity& operator=(const AnalyticsIdentity&) = delete;

  // 300 ms plus a random 0 to 399 ms, so instances starting together do not write in step.
  static std::chrono::milliseconds defaultSettleDelay();
  // New for every start of the program, shared by every identity of the process.
  static const std::string& appInstanceToken();
  // The first 32 lower-case hexadecimal characters of SHA-256 over the key's UTF-8 bytes.
  static std::string ownerTokenOf(const std::string& userKey);

  std::string machineId() const;
  const std::optional<std::string>& loginSessionId() const { return loginSessionId_; }
  const std::optional<std::string>& appVersion() const { return appVersion_; }
  // "app_instance_token", "machine_id", "login_session_id", "app_version" (the last two may be null).
  nlohmann::ordered_json envelope() const;

  // Reads the app version once; a failure leaves it unset.
  void loadAppVersion();
  // An explicit sign-in: a fresh login session, stored for the other instances.
  QCoro::Task<std::string> startNewLoginSession(std::string userKey);
  // Agrees with the other running instances on one login session for the user.
  QCoro::Task<std::optional<std::string>> ensureLoginSession(std::string userKey);
  // Forgets the session in memory; the stored one stays for the next sign-in of the same user.
  void clearLoginSession() { loginSessionId_.reset(); }

 private:
  struct StoredSession {
    std::string owner;
    std::string sessionId;
  };
  std::optional<StoredSession> readStored() const;
  void reloadQuietly();

  std::shared_ptr<platform::SyncPreferenceStore> preferences_;
  platform::TimerService& timers_;
  SettleDelay settleDelay_;
  VersionSource version_;
  std::optional<std::string> loginSessionId_;
  std::optional<std::string> appVersion_;
  platform::AliveGuard alive_;
};

}  // namespace varnook::analytics
