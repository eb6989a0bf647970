#include "varnook/upgrade/upgrade_cubit.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel_telemetry/telemetry.h"

namespace varnook {
namespace {

using ostrel_api::JxVersionMonitor;

struct Case {
  const char* name;
  std::vector<std::pair<QByteArray, QByteArray>> headers;
  JxVersionMonitor::AppVersion app;
  bool announced;
};

TEST(UpgradeCubitTest, AnnouncesOnlyAnswersBelowTheMinimumAndStaysRequired) {
  const std::vector<Case> cases = {
      {"build below", {{"ostrel-min-jx-build", "120"}}, {"1.0.0", "119"}, true},
      {"build decides over version",
       {{"ostrel-min-jx-build", "120"}, {"ostrel-min-jx-semver", "9.0.0"}},
       {"1.0.0", "121"},
       false},
      {"capitals count", {{"Ostrel-Min-JX-Build", "120"}}, {"1.0.0", "119"}, true},
      {"blank values around the build", {{"ostrel-min-jx-build", " 120 "}}, {"1.0.0", " 119 "}, true},
      {"zero build falls to version", {{"ostrel-min-jx-build", "0"}, {"ostrel-min-jx-semver", "1.10.0"}}, {"1.9.5", "5"}, true},
      {"bad build falls to version", {{"ostrel-min-jx-build", "abc"}, {"ostrel-min-jx-semver", "1.10.0"}}, {"1.9.5", "5"}, true},
      {"empty app build falls to version", {{"ostrel-min-jx-build", "50"}, {"ostrel-min-jx-semver", "2.0.0"}}, {"1.9.9", ""}, true},
      {"two-part version", {{"ostrel-min-jx-semver", "2.0"}}, {"1.0.0", ""}, false},
      {"pre-release version", {{"ostrel-min-jx-semver", "2.0.0-beta"}}, {"1.0.0", ""}, false},
      {"equal version", {{"ostrel-min-jx-semver", "1.2.3"}}, {"1.2.3", ""}, false},
      {"fourth part ignored", {{"ostrel-min-jx-semver", "1.2.4"}}, {"1.2.3.9", ""}, true},
      {"malformed app version", {{"ostrel-min-jx-semver", "1.2.4"}}, {"one.two", ""}, false},
      {"huge numbers", {{"ostrel-min-jx-build", "99999999999999999999999"}, {"ostrel-min-jx-semver", "9999999999999999999999.0.0"}}, {"1.0.0", "1"}, false},
      {"negative build", {{"ostrel-min-jx-build", "-5"}}, {"1.0.0", "1"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto monitor = std::make_shared<JxVersionMonitor>([app = c.app] { return app; });
    UpgradeCubit cubit(monitor);
    platform::http::Headers headers;
    for (const auto& [name, value] : c.headers) headers.add(name, value);
    monitor->checkMinJxVersion(headers);
    EXPECT_EQ(cubit.state().upgradeRequired, c.announced);
    // A later answer at or above the minimum never takes it back.
    monitor->checkMinJxVersion(platform::http::Headers{{"ostrel-min-jx-build", "1"}});
    EXPECT_EQ(cubit.state().upgradeRequired, c.announced);
  }
}

TEST(UpgradeCubitTest, AnswersWithoutAMinimumDoNotReadThePackageAndErrorsAreSwallowed) {
  int reads = 0;
  auto monitor = std::make_shared<JxVersionMonitor>([&reads]() -> JxVersionMonitor::AppVersion {
    ++reads;
    throw std::runtime_error("no package information");
  });
  UpgradeCubit cubit(monitor);
  monitor->checkMinJxVersion(platform::http::Headers{{"content-type", "application/json"}});
  monitor->checkMinJxVersion(platform::http::Headers{{"ostrel-min-jx-build", "  "}, {"ostrel-min-jx-semver", ""}});
  EXPECT_EQ(reads, 0);

  std::string printed;
  const auto previous = ostrel_telemetry::setDebugPrintSink([&](std::string_view l) { printed += l; });
  monitor->checkMinJxVersion(platform::http::Headers{{"ostrel-min-jx-build", "10"}});
  ostrel_telemetry::setDebugPrintSink(previous);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(printed.rfind("JxVersionMonitor error: no package information", 0), 0u);
  EXPECT_FALSE(cubit.state().upgradeRequired);

  cubit.close();
  EXPECT_TRUE(cubit.isClosed());
}

}  // namespace
}  // namespace varnook
