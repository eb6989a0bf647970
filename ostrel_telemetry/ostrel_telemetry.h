#pragma once
// Crash reporting: one process-wide instance, initialised at most once by the start-up. Until
// then the logger functions in telemetry.h only print.
//
// No crash-reporting SDK ships for this desktop target, so reports go to a backend interface;
// the default backend keeps the most recent reports in memory for the diagnostics views.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace ostrel_telemetry {

struct CapturedException {
  std::string type;
  std::optional<std::string> message;  // exceptions without a message never match a pattern
  bool operator==(const CapturedException&) const = default;
};

struct CrashEvent {
  enum class Kind { exception, message };
  Kind kind = Kind::exception;
  std::vector<CapturedException> exceptions;
  std::string message;
  std::string stackTrace;
  bool operator==(const CrashEvent&) const = default;
};

struct CrashUser {
  std::string id;
  std::string name;
  bool operator==(const CrashUser&) const = default;
};

// The options crash reporting is initialised with; everything else keeps the backend's defaults.
struct CrashReportingOptions {
  bool debug = false;
  std::string dsn;  // empty disables sending
  std::string environment;
  double sampleRate = 0.5;
  double tracesSampleRate = 0.1;
  double profilesSampleRate = 0.1;
  double replaySessionSampleRate = 0.1;
  double replayOnErrorSampleRate = 0.5;
  std::vector<std::string> ignorePatterns;
};

class CrashReportingBackend {
 public:
  virtual ~CrashReportingBackend() = default;
  virtual void init(const CrashReportingOptions& options) = 0;
  // Hands over one event that passed sampling and the filter.
  virtual void send(const std::string& id, const CrashEvent& event) = 0;
  virtual void setUser(const std::optional<CrashUser>& user) = 0;
};

// Keeps the last `capacity` events in memory; sends nothing anywhere.
class InMemoryCrashReportingBackend : public CrashReportingBackend {
 public:
  explicit InMemoryCrashReportingBackend(std::size_t capacity = 50) : capacity_(capacity) {}
  void init(const CrashReportingOptions& options) override;
  void send(const std::string& id, const CrashEvent& event) override;
  void setUser(const std::optional<CrashUser>& user) override;

  std::vector<std::pair<std::string, CrashEvent>> events() const;
  std::optional<CrashUser> user() const;
  CrashReportingOptions options() const;

 private:
  mutable std::mutex mutex_;
  std::size_t capacity_;
  CrashReportingOptions options_;
  std::vector<std::pair<std::string, CrashEvent>> events_;
  std::optional<CrashUser> user_;
};

// Removes every exception whose message matches one of the patterns (case-sensitive regular
// expressions searched anywhere in the message). Events without exceptions pass unchanged; an
// event left without exceptions is dropped.
std::optional<CrashEvent> filterBeforeSend(CrashEvent event, const std::vector<std::regex>& patterns);

class OstrelTelemetry {
 public:
  static OstrelTelemetry& instance();

  bool inited() const;

  // Initialises crash reporting, then runs the application runner. A second call fails with
  // std::logic_error "OstrelTelemetry was inited already".
  void init(const std::function<void()>& appRunner, const std::string& environment,
            const std::vector<std::string>& ignorePatterns, const std::string& dsn);

  // Sets the report user when both values are given; clears it otherwise.
  void setUser(const std::optional<std::string>& userId, const std::optional<std::string>& userName);

  // Report an event when initialised; the id of the report, or none before initialisation.
  std::optional<std::string> capture(CrashEvent event);

  // Test seams: the backend used by the next init, the random source used for sampling, and a
  // reset to the state before init.
  void setBackend(std::shared_ptr<CrashReportingBackend> backend);
  void setRandomSource(std::function<double()> random);
  void resetForTesting();

 private:
  OstrelTelemetry();
  mutable std::mutex mutex_;
  bool inited_ = false;
  CrashReportingOptions options_;
  std::vector<std::regex> ignore_;
  std::shared_ptr<CrashReportingBackend> backend_;
  std::function<double()> random_;
};

}  // namespace ostrel_telemetry
