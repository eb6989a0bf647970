#pragma once
// The error channel of the whole application: programming errors and unexpected states are
// printed to the debug console and, once crash reporting is set up, reported. None of these
// functions ever fails its caller.
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel_telemetry {

// Debug console output. Every "[Tag] ..." print of the app goes through here; tests may
// redirect it. Never throws.
void debugPrint(std::string_view line);
using DebugPrintSink = std::function<void(std::string_view)>;
// Replaces the console sink (nullptr restores stderr); returns the previous one.
DebugPrintSink setDebugPrintSink(DebugPrintSink sink);

// Prints the error's text, then the stack trace (the current one when none is given).
void debugPrintException(const std::exception& error, std::optional<std::string> stackTrace = {});
void debugPrintException(std::exception_ptr error, std::optional<std::string> stackTrace = {});

// debugPrintException, then, when crash reporting is initialised, reports the error and
// returns the report's id; otherwise none.
std::optional<std::string> debugPrintAndCaptureException(const std::exception& error,
                                                         std::optional<std::string> stackTrace = {});
std::optional<std::string> debugPrintAndCaptureException(std::exception_ptr error,
                                                         std::optional<std::string> stackTrace = {});

// Prints the message, then reports it when crash reporting is initialised.
std::optional<std::string> debugPrintAndCaptureMessage(std::string_view message);

// Reports the message when crash reporting is initialised; prints nothing.
std::optional<std::string> debugThrowOrCaptureMessage(std::string_view message);

// The text of a caught error: what() of a std::exception, "unknown error" for anything else
// (and for no error at all).
std::string exceptionText(std::exception_ptr error);

// The current call stack as text, one frame a line.
std::string currentStackTrace();

}  // namespace ostrel_telemetry
