#include <gtest/gtest.h>

#include <stdexcept>

#include "ostrel_telemetry/ostrel_telemetry.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_telemetry {
namespace {

class TelemetryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OstrelTelemetry::instance().resetForTesting();
    backend_ = std::make_shared<InMemoryCrashReportingBackend>();
    OstrelTelemetry::instance().setBackend(backend_);
    OstrelTelemetry::instance().setRandomSource([] { return 0.0; });  // always sampled
    previous_ = setDebugPrintSink([this](std::string_view line) { printed_.emplace_back(line); });
  }
  void TearDown() override {
    setDebugPrintSink(previous_);
    OstrelTelemetry::instance().resetForTesting();
  }
  void initWithDsn(const std::string& dsn = "https://key@example.invalid/1") {
    OstrelTelemetry::instance().init({}, "development", {"^A RenderFlex overflowed by"}, dsn);
  }

  std::shared_ptr<InMemoryCrashReportingBackend> backend_;
  std::vector<std::string> printed_;
  DebugPrintSink previous_;
};

TEST_F(TelemetryTest, BeforeInitNothingIsReportedAndThrowOrCaptureIsSilent) {
  EXPECT_EQ(debugThrowOrCaptureMessage("quiet"), std::nullopt);
  EXPECT_TRUE(printed_.empty());
  EXPECT_EQ(debugPrintAndCaptureMessage("loud"), std::nullopt);
  ASSERT_EQ(printed_.size(), 1u);
  EXPECT_EQ(printed_[0], "loud");
  EXPECT_TRUE(backend_->events().empty());
}

TEST_F(TelemetryTest, InitRunsTheAppOnceAndRefusesASecondInit) {
  int runs = 0;
  OstrelTelemetry::instance().init([&] { ++runs; }, "production", {}, "dsn");
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(OstrelTelemetry::instance().inited());
  EXPECT_EQ(backend_->options().sampleRate, 0.5);
  EXPECT_EQ(backend_->options().environment, "production");
  try {
    OstrelTelemetry::instance().init([&] { ++runs; }, "production", {}, "dsn");
    FAIL() << "second init must throw";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "OstrelTelemetry was inited already");
  }
  EXPECT_EQ(runs, 1);
}

TEST_F(TelemetryTest, CapturedExceptionIsPrintedWithItsStackAndReported) {
  initWithDsn();
  const auto id = debugPrintAndCaptureException(std::runtime_error("boom"), std::string("#0 frame"));
  ASSERT_TRUE(id.has_value());
  ASSERT_EQ(printed_.size(), 2u);
  EXPECT_EQ(printed_[0], "boom");
  EXPECT_EQ(printed_[1], "#0 frame");
  const auto events = backend_->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, *id);
  EXPECT_EQ(events[0].second.exceptions.at(0).message, "boom");
}

TEST_F(TelemetryTest, LayoutOverflowErrorsAreFilteredOut) {
  initWithDsn();
  debugPrintAndCaptureException(std::runtime_error("A RenderFlex overflowed by 3 pixels"));
  EXPECT_TRUE(backend_->events().empty());

  CrashEvent mixed;
  mixed.exceptions = {{"FlutterError", "A RenderFlex overflowed by 3 pixels"},
                      {"StateError", "real problem"},
                      {"Opaque", std::nullopt}};
  OstrelTelemetry::instance().capture(mixed);
  const auto events = backend_->events();
  ASSERT_EQ(events.size(), 1u);
  ASSERT_EQ(events[0].second.exceptions.size(), 2u);
  EXPECT_EQ(events[0].second.exceptions[0].message, "real problem");
  EXPECT_EQ(events[0].second.exceptions[1].type, "Opaque");

  // The pattern is anchored at the start of the message and case-sensitive.
  const std::vector<std::regex> patterns{std::regex("^A RenderFlex overflowed by")};
  EXPECT_TRUE(filterBeforeSend({CrashEvent::Kind::exception, {{"E", "see: A RenderFlex overflowed by"}}, "", ""}, patterns));
  EXPECT_TRUE(filterBeforeSend({CrashEvent::Kind::exception, {{"E", "a renderflex overflowed by"}}, "", ""}, patterns));
  EXPECT_TRUE(filterBeforeSend({CrashEvent::Kind::message, {}, "A RenderFlex overflowed by", ""}, patterns));
}

TEST_F(TelemetryTest, SampledOutAndDsnLessEventsKeepTheirIdButAreNotSent) {
  OstrelTelemetry::instance().setRandomSource([] { return 0.75; });
  initWithDsn();
  EXPECT_TRUE(debugThrowOrCaptureMessage("dropped by sampling").has_value());
  EXPECT_TRUE(backend_->events().empty());

  OstrelTelemetry::instance().resetForTesting();
  OstrelTelemetry::instance().setBackend(backend_);
  OstrelTelemetry::instance().setRandomSource([] { return 0.0; });
  initWithDsn("");
  EXPECT_TRUE(debugThrowOrCaptureMessage("no dsn").has_value());
  EXPECT_TRUE(backend_->events().empty());
}

TEST_F(TelemetryTest, UserIsSetOnlyWithBothValues) {
  initWithDsn();
  OstrelTelemetry::instance().setUser("u1", "Ada");
  EXPECT_EQ(backend_->user(), (CrashUser{"u1", "Ada"}));
  OstrelTelemetry::instance().setUser("u1", std::nullopt);
  EXPECT_EQ(backend_->user(), std::nullopt);
}

TEST_F(TelemetryTest, UnknownExceptionsStillPrint) {
  debugPrintException(std::make_exception_ptr(42), std::string("trace"));
  ASSERT_EQ(printed_.size(), 2u);
  EXPECT_EQ(printed_[0], "unknown");
}

}  // namespace
}  // namespace ostrel_telemetry
