#include "varnook/app/crash_reporting_setup.h"

namespace varnook {

CrashReportingSetup crashReportingSetupFor(Environment environment, const std::string& dsn) {
  const bool sends = environment == Environment::development || environment == Environment::production;
  return {environmentName(environment), sends ? dsn : std::string()};
}

}  // namespace varnook
