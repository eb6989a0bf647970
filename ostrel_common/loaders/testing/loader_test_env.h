#pragma once
// What the loader tests share: a fake server, captured debug prints and an in-memory crash
// reporter, and a recorder of every state a holder emits.
#include <memory>
#include <string>
#include <vector>

#include "ostrel_telemetry/ostrel_telemetry.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/state/cubit.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace ostrel_common::loader_testing {

class LoaderTest : public platform::testing::QtTest {
 protected:
  void SetUp() override {
    auto& telemetry = ostrel_telemetry::OstrelTelemetry::instance();
    telemetry.resetForTesting();
    crashes = std::make_shared<ostrel_telemetry::InMemoryCrashReportingBackend>();
    telemetry.setBackend(crashes);
    telemetry.setRandomSource([] { return 0.0; });
    telemetry.init({}, "development", {}, "https://key@example.invalid/1");
    previousSink_ = ostrel_telemetry::setDebugPrintSink([this](std::string_view l) { printed.emplace_back(l); });
  }
  void TearDown() override {
    ostrel_telemetry::setDebugPrintSink(previousSink_);
    ostrel_telemetry::OstrelTelemetry::instance().resetForTesting();
    QtTest::TearDown();
  }
  std::size_t crashCount() const { return crashes->events().size(); }

  platform::testing::FakeServer server;
  std::shared_ptr<ostrel_telemetry::InMemoryCrashReportingBackend> crashes;
  std::vector<std::string> printed;

 private:
  ostrel_telemetry::DebugPrintSink previousSink_;
};

template <class State>
struct StateLog {
  std::vector<State> states;
  platform::Subscription subscription;
  explicit StateLog(const platform::BlocBase<State>& holder)
      : subscription(holder.listen([this](const State& s) { states.push_back(s); })) {}
};

}  // namespace ostrel_common::loader_testing
