#include "varnook/app/crash_reporting_setup.h"

#include <gtest/gtest.h>

namespace varnook {
namespace {

TEST(CrashReportingSetup, DsnOnlyInDevelopmentAndProduction) {
  EXPECT_EQ(crashReportingSetupFor(Environment::production, "d"), (CrashReportingSetup{"production", "d"}));
  EXPECT_EQ(crashReportingSetupFor(Environment::development, "d"), (CrashReportingSetup{"development", "d"}));
  EXPECT_EQ(crashReportingSetupFor(Environment::local, "d"), (CrashReportingSetup{"local", ""}));
  EXPECT_EQ(crashReportingSetupFor(Environment::unknown, "d"), (CrashReportingSetup{"unknown", ""}));
}

}  // namespace
}  // namespace varnook
