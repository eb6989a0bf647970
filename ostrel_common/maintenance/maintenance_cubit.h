#pragma once
// The application-wide maintenance state: polls the status, faster as a planned maintenance
// comes near, counts down to it and derives what the warning banner shows.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

#include "ostrel_common/maintenance/maintenance_status.h"
#include "platform/async/clock.h"
#include "platform/async/timer_service.h"
#include "platform/state/cubit.h"

namespace ostrel_common {

enum class MaintenanceWarningTier { none, info, warning, urgent };

struct MaintenanceState {
  using Micros = std::chrono::microseconds;

  bool isActive = false;
  bool isScheduled = false;
  std::optional<std::int64_t> scheduledAtUtcMicros;
  std::optional<std::string> message;
  MaintenanceMessageTranslations messageTranslations;
  bool dryRun = false;
  std::optional<std::int64_t> estimatedDurationMinutes;
  // Time left until the planned start; never negative, present only while scheduled.
  std::optional<Micros> timeUntilMaintenance;
  bool isDismissed = false;
  // When the status was last read (UTC milliseconds).
  std::optional<std::int64_t> lastCheckedUtcMs;

  bool operator==(const MaintenanceState&) const = default;

  MaintenanceWarningTier warningTier() const;
  bool isDismissable() const { return warningTier() == MaintenanceWarningTier::info; }
  bool showWarningBanner() const;
  // "in 2 hours 5 minutes", "in 45 seconds"; empty without time left.
  std::string countdownText() const;
  // Maintenance runs and is not a rehearsal: the application is blocked.
  bool blocksApplication() const { return isActive && !dryRun; }
};

// The countdown text of a time left (empty when none or not positive).
std::string maintenanceCountdownText(std::optional<std::chrono::microseconds> timeLeft);
// The tier of a time left while scheduled.
MaintenanceWarningTier maintenanceWarningTier(bool isScheduled,
                                              std::optional<std::chrono::microseconds> timeLeft);

class MaintenanceCubit : public platform::Cubit<MaintenanceState> {
 public:
  using Fetcher = std::function<QCoro::Task<MaintenanceStatus>()>;

  static constexpr std::chrono::seconds kIdlePollInterval{300};
  static constexpr std::chrono::seconds kLastHourPollInterval{120};
  static constexpr std::chrono::seconds kLastHalfHourPollInterval{30};

  explicit MaintenanceCubit(Fetcher fetcher, platform::Clock& clock = platform::SystemClock::instance(),
                            platform::TimerService& timers = platform::QtTimerService::instance());
  ~MaintenanceCubit() override;

  // Fetches at once, then keeps polling; later calls do nothing.
  void startPolling();
  // Hides the information banner (only in the info tier).
  void dismiss();
  void close() override;

  // The period of the running poll timer, for the views' diagnostics and tests.
  std::optional<std::chrono::seconds> pollInterval() const;
  std::optional<std::chrono::seconds> countdownInterval() const;

 private:
  void requestFetch();
  QCoro::Task<> performFetch();
  void adjustPollingAndCountdown(std::optional<std::chrono::microseconds> timeLeft);
  void restartPoll(std::chrono::seconds interval);
  void startCountdown(std::chrono::microseconds timeLeft);
  void onCountdownTick();
  std::int64_t nowMicros() const;

  Fetcher fetcher_;
  platform::Clock& clock_;
  platform::TimerService& timers_;
  bool pollingStarted_ = false;
  bool fetching_ = false;
  MaintenanceWarningTier lastTier_ = MaintenanceWarningTier::none;
  platform::TimerHandle pollTimer_;
  std::chrono::seconds pollPeriod_{0};
  platform::TimerHandle countdownTimer_;
  std::chrono::seconds countdownPeriod_{0};
};

}  // namespace ostrel_common
