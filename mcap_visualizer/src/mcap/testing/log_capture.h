#pragma once
// Collects the debug lines printed while it lives.
#include <string>
#include <vector>

#include "ostrel_telemetry/telemetry.h"

namespace mcap_visualizer::testing {

class LogCapture {
 public:
  LogCapture() {
    previous_ = ostrel_telemetry::setDebugPrintSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { ostrel_telemetry::setDebugPrintSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int count(const std::string& part) const {
    int n = 0;
    for (const auto& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }
  std::string find(const std::string& part) const {
    for (const auto& line : lines) {
      if (line.find(part) != std::string::npos) return line;
    }
    return {};
  }

  std::vector<std::string> lines;

 private:
  ostrel_telemetry::DebugPrintSink previous_;
};

}  // namespace mcap_visualizer::testing
