#include "ostrel_common/maintenance/maintenance_cubit.h"

#include <exception>

#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace ostrel_common {

namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr microseconds kBannerWindow = hours(24);
constexpr microseconds kWarningWindow = hours(1);
constexpr microseconds kUrgentWindow = minutes(30);

std::string counted(std::int64_t n, const char* unit) {
  return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}

}  // namespace

MaintenanceWarningTier maintenanceWarningTier(bool isScheduled, std::optional<microseconds> timeLeft) {
  if (!isScheduled || !timeLeft || *timeLeft <= microseconds(0) || *timeLeft > kBannerWindow) {
    return MaintenanceWarningTier::none;
  }
  if (*timeLeft <= kUrgentWindow) return MaintenanceWarningTier::urgent;
  if (*timeLeft <= kWarningWindow) return MaintenanceWarningTier::warning;
  return MaintenanceWarningTier::info;
}

std::string maintenanceCountdownText(std::optional<microseconds> timeLeft) {
  if (!timeLeft || *timeLeft <= microseconds(0)) return {};
  const auto h = std::chrono::duration_cast<hours>(*timeLeft).count();
  const auto m = std::chrono::duration_cast<minutes>(*timeLeft).count();
  const auto s = std::chrono::duration_cast<seconds>(*timeLeft).count();
  if (h < 1 && m < 1) return "in " + counted(s, "second");
  if (h < 1) return "in " + counted(m, "minute");
  const auto extraMinutes = m - 60 * h;
  std::string text = "in " + counted(h, "hour");
  if (extraMinutes >= 1) text += " " + counted(extraMinutes, "minute");
  return text;
}

MaintenanceWarningTier MaintenanceState::warningTier() const {
  return maintenanceWarningTier(isScheduled, timeUntilMaintenance);
}

bool MaintenanceState::showWarningBanner() const {
  const auto tier = warningTier();
  if (tier == MaintenanceWarningTier::none) return false;
  return !(tier == MaintenanceWarningTier::info && isDismissed);
}

std::string MaintenanceState::countdownText() const { return maintenanceCountdownText(timeUntilMaintenance); }

MaintenanceCubit::MaintenanceCubit(Fetcher fetcher, platform::Clock& clock, platform::TimerService& timers)
    : Cubit(MaintenanceState{}), fetcher_(std::move(fetcher)), clock_(clock), timers_(timers) {}

MaintenanceCubit::~MaintenanceCubit() {
  pollTimer_.cancel();
  countdownTimer_.cancel();
}

void MaintenanceCubit::startPolling() {
  if (pollingStarted_ || isClosed()) return;
  pollingStarted_ = true;
  // The timer first: a fetch that answers at once adjusts the period itself.
  restartPoll(kIdlePollInterval);
  requestFetch();
}

void MaintenanceCubit::dismiss() {
  if (!state().isDismissable()) return;
  auto next = state();
  next.isDismissed = true;
  emit(std::move(next));
}

void MaintenanceCubit::close() {
  pollTimer_.cancel();
  countdownTimer_.cancel();
  Cubit::close();
}

std::optional<seconds> MaintenanceCubit::pollInterval() const {
  if (!pollTimer_.isActive()) return std::nullopt;
  return pollPeriod_;
}

std::optional<seconds> MaintenanceCubit::countdownInterval() const {
  if (!countdownTimer_.isActive()) return std::nullopt;
  return countdownPeriod_;
}

std::int64_t MaintenanceCubit::nowMicros() const { return clock_.nowEpochMs() * 1000; }

void MaintenanceCubit::requestFetch() {
  // A request while a fetch runs joins it: that fetch's answer is the one everybody waits for.
  if (isClosed() || fetching_) return;
  platform::runDetached(performFetch());
}

QCoro::Task<> MaintenanceCubit::performFetch() {
  const auto alive = aliveToken();
  fetching_ = true;
  std::optional<MaintenanceStatus> status;
  try {
    status = co_await fetcher_();
  } catch (const std::exception& error) {
    if (alive) ostrel_telemetry::debugPrint(std::string("Maintenance status fetch failed: ") + error.what());
  } catch (...) {
    if (alive) ostrel_telemetry::debugPrint("Maintenance status fetch failed: unknown error");
  }
  if (!alive) co_return;
  fetching_ = false;
  if (!status || isClosed()) co_return;

  const auto now = nowMicros();
  MaintenanceState next;
  next.isActive = status->isActive;
  next.scheduledAtUtcMicros = status->scheduledAtUtcMicros;
  next.message = status->message;
  next.messageTranslations = status->messageTranslations;
  next.dryRun = status->dryRun;
  next.estimatedDurationMinutes = status->estimatedDurationMinutes;
  next.isScheduled = status->scheduledAtUtcMicros.has_value() && !status->isActive;
  if (next.isScheduled) {
    next.timeUntilMaintenance = std::max(microseconds(*status->scheduledAtUtcMicros - now), microseconds(0));
  }
  next.isDismissed = state().isDismissed;
  next.lastCheckedUtcMs = now / 1000;
  const auto tier = next.warningTier();
  // A dismissal only ever hides the information banner.
  if (next.isDismissed &&
      (tier == MaintenanceWarningTier::warning || tier == MaintenanceWarningTier::urgent)) {
    next.isDismissed = false;
  }
  const auto timeLeft = next.timeUntilMaintenance;
  emit(std::move(next));
  lastTier_ = tier;
  adjustPollingAndCountdown(timeLeft);
}

void MaintenanceCubit::adjustPollingAndCountdown(std::optional<microseconds> timeLeft) {
  if (isClosed()) return;
  if (!pollingStarted_) {
    pollTimer_.cancel();
    countdownTimer_.cancel();
    return;
  }
  if (timeLeft && *timeLeft > microseconds(0) && *timeLeft <= kBannerWindow) {
    if (*timeLeft <= kUrgentWindow) {
      restartPoll(kLastHalfHourPollInterval);
    } else if (*timeLeft <= kWarningWindow) {
      restartPoll(kLastHourPollInterval);
    } else {
      restartPoll(kIdlePollInterval);
    }
    if (!countdownTimer_.isActive()) startCountdown(*timeLeft);
    return;
  }
  countdownTimer_.cancel();
  restartPoll(kIdlePollInterval);
}

void MaintenanceCubit::restartPoll(seconds interval) {
  pollPeriod_ = interval;
  pollTimer_ = timers_.periodic(interval, [this] { requestFetch(); });
}

void MaintenanceCubit::startCountdown(microseconds timeLeft) {
  countdownTimer_.cancel();
  if (isClosed()) return;
  countdownPeriod_ = timeLeft <= kWarningWindow ? seconds(1) : seconds(60);
  countdownTimer_ = timers_.periodic(countdownPeriod_, [this] { onCountdownTick(); });
}

void MaintenanceCubit::onCountdownTick() {
  if (isClosed() || !state().scheduledAtUtcMicros) {
    countdownTimer_.cancel();
    return;
  }
  const microseconds remaining(*state().scheduledAtUtcMicros - nowMicros());
  if (remaining <= microseconds(0)) {
    countdownTimer_.cancel();
    auto next = state();
    next.timeUntilMaintenance = microseconds(0);
    next.isScheduled = false;
    emit(std::move(next));
    requestFetch();
    return;
  }
  if (countdownPeriod_ == seconds(1) || remaining > kWarningWindow) {
    auto next = state();
    next.timeUntilMaintenance = remaining;
    const auto tier = next.warningTier();
    if (lastTier_ == MaintenanceWarningTier::info && tier != MaintenanceWarningTier::info && next.isDismissed) {
      next.isDismissed = false;
    }
    emit(std::move(next));
    lastTier_ = tier;
    return;
  }
  // Within the last hour the countdown moves to seconds; this tick shows nothing new.
  startCountdown(remaining);
}

}  // namespace ostrel_common
