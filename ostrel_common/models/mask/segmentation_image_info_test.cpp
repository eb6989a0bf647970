#include "ostrel_common/models/mask/segmentation_image_info.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include "ostrel_common/models/mask/segmentation_types.h"
#include "platform/async/detached.h"
#include "platform/testing/qt_test_env.h"

namespace ostrel_common {
namespace {

using namespace std::chrono_literals;

class SegmentationImageInfoTest : public platform::testing::QtTest {
 protected:
  int resolverCalls = 0;
  bool failNext = false;
  std::optional<QByteArray> lastPng;

  SegmentationImageBytesResolver resolver() {
    return [this](PngCapture capture, int height, OriginalBytesLoader, int width) -> QCoro::Task<SegmentationImageBytes> {
      ++resolverCalls;
      const bool fail = failNext;
      co_await QCoro::sleepFor(20ms);
      if (fail) throw SegmentationImageCaptureException("Image could not be encoded for AI segmentation");
      lastPng = co_await capture();
      co_return SegmentationImageBytes{QByteArray(std::to_string(width * 1000 + height).c_str()),
                                       SegmentationImageBytes::Source::png, "orientation metadata", 1};
    };
  }

  static QImage image() {
    QImage img(7, 5, QImage::Format_RGB32);
    img.fill(Qt::blue);
    return img;
  }
};

struct Outcome {
  bool done = false;
  std::optional<QByteArray> bytes;
  std::string error;
};

QCoro::Task<> bytesInto(SegmentationImageInfo* info, Outcome* out) {
  try {
    out->bytes = co_await info->toBytes();
  } catch (const SegmentationImageCaptureException& e) {
    out->error = e.message();
  }
  out->done = true;
}

void start(SegmentationImageInfo& info, Outcome& out) { platform::runDetached(bytesInto(&info, &out)); }

TEST_F(SegmentationImageInfoTest, ConcurrentCallersShareOneCaptureThenTheBytesAreCached) {
  SegmentationImageInfo info(image(), [] () -> QCoro::Task<QByteArray> { co_return QByteArray(); }, resolver());
  EXPECT_EQ(info.imageSize(), QSizeF(7, 5));
  Outcome a, b, c;
  start(info, a);
  start(info, b);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return a.done && b.done; }));
  EXPECT_EQ(resolverCalls, 1);
  EXPECT_EQ(a.bytes, QByteArray("7005"));
  EXPECT_EQ(b.bytes, QByteArray("7005"));
  ASSERT_TRUE(lastPng.has_value());
  EXPECT_TRUE(lastPng->startsWith("\x89PNG"));
  start(info, c);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return c.done; }));
  EXPECT_EQ(c.bytes, QByteArray("7005"));
  EXPECT_EQ(resolverCalls, 1);
}

TEST_F(SegmentationImageInfoTest, AFailureReachesEveryWaiterAndIsNotCached) {
  SegmentationImageInfo info(image(), [] () -> QCoro::Task<QByteArray> { co_return QByteArray(); }, resolver());
  failNext = true;
  Outcome a, b;
  start(info, a);
  start(info, b);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return a.done && b.done; }));
  EXPECT_EQ(a.error, "Image could not be encoded for AI segmentation");
  EXPECT_EQ(b.error, a.error);
  EXPECT_EQ(resolverCalls, 1);
  failNext = false;
  Outcome c;
  start(info, c);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return c.done; }));
  EXPECT_EQ(c.bytes, QByteArray("7005"));
  EXPECT_EQ(resolverCalls, 2);
}

TEST(SegdbgFingerprintTest, DependsOnCountAndSampledBytes) {
  EXPECT_EQ(segdbgFingerprint(QByteArray()), 0);
  EXPECT_EQ(segdbgFingerprint("abcdef"), segdbgFingerprint("aXcdef"));  // index 1 is not sampled
  EXPECT_NE(segdbgFingerprint("abcdef"), segdbgFingerprint("abXdef"));  // index 6 / 3 is
  EXPECT_NE(segdbgFingerprint("abcdef"), segdbgFingerprint("abcdeg"));
  EXPECT_NE(segdbgFingerprint("abcdef"), segdbgFingerprint("abcdefa"));
}

}  // namespace
}  // namespace ostrel_common
