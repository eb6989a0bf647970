#pragma once
// Collects the telemetry debug print lines for as long as it lives, so tests can check that a
// failure was reported.
#include <string>
#include <string_view>
#include <vector>

#include "ostrel_telemetry/telemetry.h"

namespace platform::testing {

class DebugPrintCapture {
 public:
  DebugPrintCapture()
      : previous_(ostrel_telemetry::setDebugPrintSink([this](std::string_view l) { lines_.emplace_back(l); })) {}
  ~DebugPrintCapture() { ostrel_telemetry::setDebugPrintSink(previous_); }
  DebugPrintCapture(const DebugPrintCapture&) = delete;
  DebugPrintCapture& operator=(const DebugPrintCapture&) = delete;

  // Some line holds `needle`.
  bool printed(const std::string& needle) const {
    for (const auto& l : lines_)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }
  void clear() { lines_.clear(); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  ostrel_telemetry::DebugPrintSink previous_;
  std::vector<std::string> lines_;
};

}  // namespace platform::testing
