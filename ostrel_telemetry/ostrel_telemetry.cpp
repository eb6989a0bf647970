#include "ostrel_telemetry/ostrel_telemetry.h"

#include <QUuid>
#include <random>
#include <stdexcept>

#include "ostrel_telemetry/telemetry.h"

namespace ostrel_telemetry {

void InMemoryCrashReportingBackend::init(const CrashReportingOptions& options) {
  std::lock_guard lock(mutex_);
  options_ = options;
}

void InMemoryCrashReportingBackend::send(const std::string& id, const CrashEvent& event) {
  std::lock_guard lock(mutex_);
  if (capacity_ == 0) return;
  if (events_.size() == capacity_) events_.erase(events_.begin());
  events_.emplace_back(id, event);
}

void InMemoryCrashReportingBackend::setUser(const std::optional<CrashUser>& user) {
  std::lock_guard lock(mutex_);
  user_ = user;
}

std::vector<std::pair<std::string, CrashEvent>> InMemoryCrashReportingBackend::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::optional<CrashUser> InMemoryCrashReportingBackend::user() const {
  std::lock_guard lock(mutex_);
  return user_;
}

CrashReportingOptions InMemoryCrashReportingBackend::options() const {
  std::lock_guard lock(mutex_);
  return options_;
}

std::optional<CrashEvent> filterBeforeSend(CrashEvent event, const std::vector<std::regex>& patterns) {
  if (event.exceptions.empty()) return event;
  std::vector<CapturedException> kept;
  for (auto& ex : event.exceptions) {
    bool ignored = false;
    if (ex.message) {
      for (const auto& rx : patterns) {
        if (std::regex_search(*ex.message, rx)) {
          ignored = true;
          break;
        }
      }
    }
    if (!ignored) kept.push_back(std::move(ex));
  }
  if (kept.empty()) return std::nullopt;
  event.exceptions = std::move(kept);
  return event;
}

OstrelTelemetry::OstrelTelemetry() { resetForTesting(); }

OstrelTelemetry& OstrelTelemetry::instance() {
  static OstrelTelemetry singleton;
  return singleton;
}

bool OstrelTelemetry::inited() const {
  std::lock_guard lock(mutex_);
  return inited_;
}

void OstrelTelemetry::init(const std::function<void()>& appRunner, const std::string& environment,
                           const std::vector<std::string>& ignorePatterns, const std::string& dsn) {
  std::shared_ptr<CrashReportingBackend> backend;
  {
    std::lock_guard lock(mutex_);
    if (inited_) throw std::logic_error("OstrelTelemetry was inited already");
    options_ = CrashReportingOptions{};
    options_.dsn = dsn;
    options_.environment = environment;
    options_.ignorePatterns = ignorePatterns;
    ignore_.clear();
    for (const auto& pattern : ignorePatterns) {
      try {
        ignore_.emplace_back(pattern, std::regex::ECMAScript);
      } catch (const std::regex_error&) {
        debugPrint("[OstrelTelemetry] ignoring an invalid ignore pattern");
      }
    }
    backend = backend_;
  }
  backend->init(options_);
  {
    std::lock_guard lock(mutex_);
    inited_ = true;
  }
  if (appRunner) appRunner();
}

void OstrelTelemetry::setUser(const std::optional<std::string>& userId,
                              const std::optional<std::string>& userName) {
  std::shared_ptr<CrashReportingBackend> backend;
  {
    std::lock_guard lock(mutex_);
    backend = backend_;
  }
  if (userId && userName) {
    backend->setUser(CrashUser{*userId, *userName});
  } else {
    backend->setUser(std::nullopt);
  }
}

std::optional<std::string> OstrelTelemetry::capture(CrashEvent event) {
  std::shared_ptr<CrashReportingBackend> backend;
  std::optional<CrashEvent> filtered;
  bool sampled = false;
  {
    std::lock_guard lock(mutex_);
    if (!inited_) return std::nullopt;
    backend = backend_;
    sampled = random_() < options_.sampleRate;
    filtered = filterBeforeSend(std::move(event), ignore_);
  }
  std::string id = QUuid::createUuid().toString(QUuid::Id128).toStdString();
  if (sampled && filtered && !options_.dsn.empty()) backend->send(id, *filtered);
  return id;
}

void OstrelTelemetry::setBackend(std::shared_ptr<CrashReportingBackend> backend) {
  std::lock_guard lock(mutex_);
  backend_ = backend ? std::move(backend) : std::make_shared<InMemoryCrashReportingBackend>();
}

void OstrelTelemetry::setRandomSource(std::function<double()> random) {
  std::lock_guard lock(mutex_);
  if (random) {
    random_ = std::move(random);
  } else {
    random_ = [] {
      thread_local std::mt19937_64 engine{std::random_device{}()};
      return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    };
  }
}

void OstrelTelemetry::resetForTesting() {
  {
    std::lock_guard lock(mutex_);
    inited_ = false;
    options_ = CrashReportingOptions{};
    ignore_.clear();
  }
  setBackend(nullptr);
  setRandomSource(nullptr);
}

}  // namespace ostrel_telemetry
