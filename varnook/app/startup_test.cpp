#include "varnook/app/startup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <deque>
#include <string>
#include <vector>

#include "ostrel_api/client/work_context.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/fake_time.h"
#include "platform/preferences/async_preference_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/testing/task_runner.h"
#include "varnook/utils/fullscreen_checker.h"
#include "varnook/utils/window_channel.h"

namespace varnook {
namespace {

using platform::testing::run;
using platform::testing::start;

// A shell that knows only what the test tells it; every call is recorded.
class ScriptedWindowChannel : public WindowChannel {
 public:
  QCoro::Task<std::optional<QVariant>> invokeMethod(std::string method) override {
    log.push_back(method);
    if (method == "getFullscreenState") {
      // A change announced while the query is on its way arrives first.
      if (changeDuringQuery && handler) handler("onFullscreenChanged", QVariant(*changeDuringQuery));
      co_return fullscreenAnswer;
    }
    throw MissingPluginException(method);
  }
  void setMethodCallHandler(Handler h) override {
    log.push_back("setHandler");
    handler = std::move(h);
  }
  std::vector<std::string> log;
  Handler handler;
  std::optional<QVariant> fullscreenAnswer;
  std::optional<bool> changeDuringQuery;
};

class RecordingUpdates : public AutoUpdateService {
 public:
  QCoro::Task<> setFeedUrl(std::string url) override {
    calls.push_back("feed " + url);
    co_return;
  }
  QCoro::Task<> setScheduledCheckInterval(std::chrono::seconds interval) override {
    calls.push_back("interval " + std::to_string(interval.count()));
    if (failInterval) throw std::runtime_error("no updater");
    co_return;
  }
  QCoro::Task<> checkForUpdatesInBackground() override {
    calls.push_back("check");
    co_return;
  }
  std::vector<std::string> calls;
  bool failInterval = false;
};

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = ostrel_telemetry::setDebugPrintSink([this](std::string_view line) { prints.emplace_back(line); });
    ostrel_api::LineWriteAuthority::instance()->restore(nullptr);
  }
  void TearDown() override { ostrel_telemetry::setDebugPrintSink(previousSink_); }

  StartupEnvironment makeEnv() {
    StartupEnvironment env;
    env.host = HostPlatform::linux;
    env.environment = Environment::local;
    env.sentryDsn = "https://key@crash.example/1";
    env.windowChannel = &channel;
    env.updateService = &updates;
    env.desktopUpdateBaseUrl = "https://downloads.example/varnook";
    env.timers = &timers;
    env.initializeAnalytics = [this](const FirebaseOptions&) -> QCoro::Task<> {
      steps.push_back("analytics");
      co_return;
    };
    env.initializeVideoLibrary = [this] { steps.push_back("video"); };
    env.configurePreferenceBackend = [this] { steps.push_back("backend"); };
    env.openSyncPreferences = [this]() -> QCoro::Task<std::shared_ptr<platform::SyncPreferenceStore>> {
      steps.push_back("sync store");
      co_return syncStore;
    };
    env.createAsyncPreferences = [this] {
      steps.push_back("async store");
      return std::shared_ptr<platform::AsyncPreferenceStore>();
    };
    env.initializeCurrencies = [this] { steps.push_back("currencies"); };
    env.initializeCrashReporting = [this](std::function<void()> runner, const std::string& name,
                                          const std::string& dsn) {
      steps.push_back("crash reporting " + name + " dsn=" + dsn);
      runner();
    };
    env.runApp = [this](auto, auto, bool withCrashReporting) {
      steps.push_back(withCrashReporting ? "app" : "app without crash reporting");
    };
    return env;
  }

  // Runs the start-up, stepping the fake clock past its 100 ms pause.
  void runStartupToEnd(StartupEnvironment env) {
    auto outcome = start(runStartup(std::move(env)));
    for (int i = 0; i < 50 && !outcome->done; ++i) {
      QCoreApplication::processEvents();
      timers.advance(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(outcome->done);
    if (outcome->error) std::rethrow_exception(outcome->error);
  }

  ScriptedWindowChannel channel;
  RecordingUpdates updates;
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  std::shared_ptr<platform::MemoryPreferenceStore> syncStore = std::make_shared<platform::MemoryPreferenceStore>();
  std::vector<std::string> steps;
  std::vector<std::string> prints;

 private:
  ostrel_telemetry::DebugPrintSink previousSink_;
};

TEST_F(StartupTest, RunsTheStepsInOrderAndHandsTheRootViewToCrashReporting) {
  syncStore->setString(ostrel_api::LineWriteAuthority::kPreferenceKey,
                       R"({"item_uid":"i","attempt_uid":"a","lease_generation":4})");
  runStartupToEnd(makeEnv());
  // The analytics options do not exist for this host: the failure is printed and start-up goes on.
  EXPECT_EQ(steps, (std::vector<std::string>{"video", "backend", "sync store", "async store", "currencies",
                                             "crash reporting local dsn=", "app"}));
  EXPECT_EQ(prints.at(0), "Firebase initialization ERROR: DefaultFirebaseOptions are not supported for this platform.");
  EXPECT_EQ(channel.log, (std::vector<std::string>{"setHandler", "getFullscreenState"}));
  EXPECT_TRUE(updates.calls.empty());
  EXPECT_EQ(ostrel_api::LineWriteAuthority::instance()->heldToken()->attempt, "a");
}

TEST_F(StartupTest, MacOsProductionConfiguresTheWindowAndTheUpdaterAndSurvivesTheirFailures) {
  auto env = makeEnv();
  env.host = HostPlatform::macos;
  env.environment = Environment::production;
  updates.failInterval = true;
  runStartupToEnd(std::move(env));
  EXPECT_EQ(channel.log.at(0), "configureWindow");
  EXPECT_EQ(updates.calls, (std::vector<std::string>{"feed https://downloads.example/varnook/appcast-macos.xml",
                                                     "interval 21600"}));
  EXPECT_NE(std::find(prints.begin(), prints.end(),
                      "Window config failed: No implementation found for method configureWindow on channel ostrel/window"),
            prints.end());
  EXPECT_NE(std::find(prints.begin(), prints.end(), "DesktopUpdater.initialize ERROR: no updater"), prints.end());
  EXPECT_EQ(steps.at(0), "analytics");
  EXPECT_EQ(steps.back(), "app");
  EXPECT_EQ(steps.at(steps.size() - 2), "crash reporting production dsn=https://key@crash.example/1");
}

TEST_F(StartupTest, FailuresInTheGuardedSectionFallBackToTheAppWithoutCrashReporting) {
  auto env = makeEnv();
  env.initializeCurrencies = [] { throw std::runtime_error("bad table"); };
  env.initializeCrashReporting = [](auto, auto&, auto&) { throw std::runtime_error("no backend"); };
  runStartupToEnd(std::move(env));
  EXPECT_EQ(steps.back(), "app without crash reporting");
  const std::vector<std::string> tail(prints.end() - 4, prints.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Currencies initialization ERROR: bad table",
                                            "Initialization ERROR: no backend", "Stack trace: (not available)",
                                            "Falling back to basic app initialization..."}));
}

TEST_F(StartupTest, FailureOfTheRootViewItselfIsNotSwallowedByTheFallback) {
  auto env = makeEnv();
  env.runApp = [](auto, auto, bool) { throw std::runtime_error("view failed"); };
  EXPECT_THROW(runStartupToEnd(std::move(env)), std::runtime_error);
}

TEST(FullscreenCheckerTest, InitialAnswerOverwritesEarlierChangesAndNothingCountsAsFalse) {
  ScriptedWindowChannel channel;
  channel.changeDuringQuery = true;
  channel.fullscreenAnswer = QVariant(false);
  FullscreenChecker checker;
  std::vector<bool> published;
  auto sub = checker.fullscreenChanges().listen([&](bool v) { published.push_back(v); });
  run(checker.initialize(channel));
  EXPECT_EQ(published, (std::vector<bool>{true, false}));
  EXPECT_FALSE(checker.isFullscreen());

  channel.handler("onFullscreenChanged", QVariant(true));
  channel.handler("somethingElse", QVariant(false));
  EXPECT_TRUE(checker.isFullscreen());

  ScriptedWindowChannel silent;
  FullscreenChecker second;
  std::vector<bool> secondPublished;
  auto sub2 = second.fullscreenChanges().listen([&](bool v) { secondPublished.push_back(v); });
  run(second.initialize(silent));
  EXPECT_EQ(secondPublished, (std::vector<bool>{false}));
}

TEST(DesktopUpdaterTest, OnlyMacOsProductionIsSupported) {
  RecordingUpdates updates;
  for (auto env : {Environment::development, Environment::local, Environment::unknown}) {
    DesktopUpdater updater(updates, HostPlatform::macos, env, "https://d");
    EXPECT_FALSE(updater.isSupported());
    run(updater.initialize());
  }
  EXPECT_FALSE(DesktopUpdater(updates, HostPlatform::linux, Environment::production, "https://d").isSupported());
  EXPECT_TRUE(updates.calls.empty());
  run(DesktopUpdater(updates, HostPlatform::macos, Environment::production, "https://d").initialize());
  EXPECT_EQ(updates.calls, (std::vector<std::string>{"feed https://d/appcast-macos.xml", "interval 21600", "check"}));
}

}  // namespace
}  // namespace varnook
