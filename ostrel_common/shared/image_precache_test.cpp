#include "ostrel_common/shared/image_precache.h"

#include <gtest/gtest.h>

#include "ostrel_telemetry/telemetry.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace ostrel_common {
namespace {

class ImagePrecache : public platform::testing::QtTest {};

TEST_F(ImagePrecache, RetriesThreeTimesThenFails) {
  std::vector<std::string> lines;
  auto previous = ostrel_telemetry::setDebugPrintSink([&](std::string_view l) { lines.emplace_back(l); });
  int attempts = 0;
  const auto failing = [&]() -> QCoro::Task<QImage> {
    ++attempts;
    throw std::runtime_error("decode failed");
    co_return QImage();
  };
  EXPECT_THROW(platform::testing::run(precacheAndReturnImage(failing, "thumb.png")), std::runtime_error);
  EXPECT_EQ(attempts, 4);
  EXPECT_EQ(lines.front(), "Failed to precache and return thumb.png. Retrying in 0:00:00.100000.");

  attempts = 0;
  const auto secondTime = [&]() -> QCoro::Task<QImage> {
    if (++attempts < 2) throw std::runtime_error("not yet");
    co_return QImage(2, 2, QImage::Format_ARGB32);
  };
  EXPECT_EQ(platform::testing::run(precacheAndReturnImage(secondTime, "a")).width(), 2);
  ostrel_telemetry::setDebugPrintSink(previous);
}

}  // namespace
}  // namespace ostrel_common
