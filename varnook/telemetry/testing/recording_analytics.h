#pragma once
// The analytics service as the SDK would see it: every call, in order, as short texts.
#include <optional>
#include <string>
#include <vector>

#include "varnook/telemetry/telemetry.h"

namespace varnook::testing {

struct RecordingAnalytics : AnalyticsService {
  std::vector<std::string> calls;
  void logAppOpen() override { calls.push_back("appOpen"); }
  void setUserProperty(const std::string& n, const std::string& v) override { calls.push_back(n + "=" + v); }
  void setUserId(const std::optional<std::string>& id) override { calls.push_back("user:" + id.value_or("<none>")); }
  void logScreenView(const std::optional<std::string>& s) override { calls.push_back("screen:" + s.value_or("<none>")); }
};

}  // namespace varnook::testing
