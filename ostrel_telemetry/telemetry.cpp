#include "ostrel_telemetry/telemetry.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "ostrel_telemetry/ostrel_telemetry.h"

namespace ostrel_telemetry {
namespace {

std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

DebugPrintSink& sink() {
  static DebugPrintSink current;
  return current;
}

CapturedException describe(std::exception_ptr error) {
  if (!error) return {"null", std::nullopt};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return {typeid(e).name(), std::string(e.what())};
  } catch (...) {
    return {"unknown", std::nullopt};
  }
}

void printException(const CapturedException& ex, const std::optional<std::string>& stackTrace) {
  debugPrint(ex.message ? *ex.message : ex.type);
  debugPrint(stackTrace ? *stackTrace : currentStackTrace());
}

std::optional<std::string> captureException(const CapturedException& ex,
                                            std::optional<std::string> stackTrace) {
  CrashEvent event;
  event.kind = CrashEvent::Kind::exception;
  event.exceptions.push_back(ex);
  event.stackTrace = stackTrace ? std::move(*stackTrace) : currentStackTrace();
  return OstrelTelemetry::instance().capture(std::move(event));
}

}  // namespace

void debugPrint(std::string_view line) {
  try {
    DebugPrintSink current;
    {
      std::lock_guard lock(sinkMutex());
      current = sink();
    }
    if (current) {
      current(line);
    } else {
      std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
  } catch (...) {
    // Printing must never fail its caller.
  }
}

DebugPrintSink setDebugPrintSink(DebugPrintSink newSink) {
  std::lock_guard lock(sinkMutex());
  DebugPrintSink previous = std::move(sink());
  sink() = std::move(newSink);
  return previous;
}

std::string currentStackTrace() {
  void* frames[64];
  const int count = backtrace(frames, 64);
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
  std::string out;
  if (!symbols) return out;
  // Frame 0 is this function.
  for (int i = 1; i < count; ++i) {
    out += '#';
    out += std::to_string(i - 1);
    out += ' ';
    out += symbols.get()[i];
    out += '\n';
  }
  return out;
}

void debugPrintException(const std::exception& error, std::optional<std::string> stackTrace) {
  try {
    printException({typeid(error).name(), std::string(error.what())}, stackTrace);
  } catch (...) {
  }
}

void debugPrintException(std::exception_ptr error, std::optional<std::string> stackTrace) {
  try {
    printException(describe(error), stackTrace);
  } catch (...) {
  }
}

std::optional<std::string> debugPrintAndCaptureException(const std::exception& error,
                                                         std::optional<std::string> stackTrace) {
  try {
    CapturedException ex{typeid(error).name(), std::string(error.what())};
    printException(ex, stackTrace);
    return captureException(ex, std::move(stackTrace));
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::string> debugPrintAndCaptureException(std::exception_ptr error,
                                                         std::optional<std::string> stackTrace) {
  try {
    CapturedException ex = describe(error);
    printException(ex, stackTrace);
    return captureException(ex, std::move(stackTrace));
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::string> debugPrintAndCaptureMessage(std::string_view message) {
  try {
    debugPrint(message);
    return debugThrowOrCaptureMessage(message);
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::string> debugThrowOrCaptureMessage(std::string_view message) {
  try {
    CrashEvent event;
    event.kind = CrashEvent::Kind::message;
    event.message = std::string(message);
    return OstrelTelemetry::instance().capture(std::move(event));
  } catch (...) {
    return std::nullopt;
  }
}

std::string exceptionText(std::exception_ptr error) {
  if (!error) return "unknown error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace ostrel_telemetry
