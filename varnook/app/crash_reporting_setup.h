#pragma once
#include <string>

#include "varnook/env/env.h"

namespace varnook {

// What the start-up hands to crash reporting: the environment's name, and the DSN only in the
// development and production environments (empty elsewhere, which disables sending).
struct CrashReportingSetup {
  std::string environmentName;
  std::string dsn;
  bool operator==(const CrashReportingSetup&) const = default;
};

CrashReportingSetup crashReportingSetupFor(Environment environment, const std::string& dsn);

// The one ignore pattern: the layout-overflow error of the widget layer.
inline constexpr const char* kLayoutOverflowIgnorePattern = "^A RenderFlex overflowed by";

}  // namespace varnook
