#include "ostrel_common/models/mask/segmentation_image_bytes.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include "ostrel_common/models/mask/image_header.h"
#include "ostrel_common/models/mask/segmentation_types.h"
#include "platform/async/detached.h"
#include "platform/async/fake_time.h"
#include "platform/testing/qt_test_env.h"

namespace ostrel_common {
namespace {

using namespace std::chrono_literals;

QByteArray png(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::green);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return out;
}

// SOI, optionally an EXIF block with an orientation entry, then a baseline frame header.
QByteArray jpeg(int w, int h, bool orientation, bool bigEndian = false) {
  QByteArray b("\xFF\xD8", 2);
  if (orientation) {
    QByteArray tiff = bigEndian ? QByteArray("MM\x00\x2A\x00\x00\x00\x08\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00", 22)
                                : QByteArray("II\x2A\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00", 22);
    QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    const int len = app1.size() + 2;
    b += QByteArray("\xFF\xE1", 2) + char(len >> 8) + char(len & 0xFF) + app1;
  }
  b += QByteArray("\xFF\xC0\x00\x0B\x08", 5) + char(h >> 8) + char(h & 0xFF) + char(w >> 8) + char(w & 0xFF) +
       QByteArray("\x01\x01\x11\x00", 4) + QByteArray("\xFF\xD9", 2);
  return b;
}

TEST(ImageHeaderTest, SizesAndOrientation) {
  const auto p = readImageHeader(png(7, 5));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->format, ImageHeaderInfo::Format::png);
  EXPECT_EQ(p->width, 7);
  EXPECT_EQ(p->height, 5);
  EXPECT_FALSE(p->hasOrientation);
  const auto j = readImageHeader(jpeg(640, 480, false));
  ASSERT_TRUE(j);
  EXPECT_EQ(j->width, 640);
  EXPECT_EQ(j->height, 480);
  EXPECT_FALSE(j->hasOrientation);
  EXPECT_TRUE(readImageHeader(jpeg(640, 480, true))->hasOrientation);
  EXPECT_TRUE(readImageHeader(jpeg(640, 480, true, true))->hasOrientation);
  // truncated or foreign bytes never read past the end
  const QByteArray full = jpeg(640, 480, true);
  for (int n = 0; n < full.size() - 2; ++n) EXPECT_FALSE(readImageHeader(full.left(n))) << n;
  const QByteArray p2 = png(3, 3);
  for (int n = 0; n < 24; ++n) EXPECT_FALSE(readImageHeader(p2.left(n))) << n;
  EXPECT_FALSE(readImageHeader(QByteArray("GIF89a.........................")));
}

class ResolveImageBytesTest : public platform::testing::QtTest {
 protected:
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  int captures = 0;
  std::vector<QByteArray> captureQueue;

  PngCapture capture() {
    return [this]() -> QCoro::Task<std::optional<QByteArray>> {
      ++captures;
      if (captureQueue.empty()) co_return std::nullopt;
      QByteArray next = captureQueue.front();
      captureQueue.erase(captureQueue.begin());
      co_return next;
    };
  }

  struct Outcome {
    bool done = false;
    std::optional<SegmentationImageBytes> result;
    std::string error;
  };

  // A plain coroutine function: its parameters live in its frame until it ends.
  static QCoro::Task<> resolveInto(ResolveImageBytesTest* self, OriginalBytesLoader loader, Outcome* out, int w, int h) {
    try {
      out->result = co_await resolveSegmentationImageBytes(self->capture(), h, std::move(loader), w, self->timers);
    } catch (const SegmentationImageCaptureException& e) {
      out->error = e.message();
    }
    out->done = true;
  }

  void run(OriginalBytesLoader loader, Outcome& out, int w = 7, int h = 5) {
    platform::runDetached(resolveInto(this, std::move(loader), &out, w, h));
  }

  static OriginalBytesLoader returning(QByteArray bytes) {
    return [bytes]() -> QCoro::Task<QByteArray> { co_return bytes; };
  }
};

TEST_F(ResolveImageBytesTest, StoredFileOfTheRightSizeIsUsed) {
  Outcome out;
  run(returning(png(7, 5)), out);
  ASSERT_TRUE(out.done);
  ASSERT_TRUE(out.result);
  EXPECT_EQ(out.result->source, SegmentationImageBytes::Source::original);
  EXPECT_EQ(out.result->pngAttempts, 0);
  EXPECT_FALSE(out.result->originalRejectionReason);
  EXPECT_EQ(captures, 0);
}

TEST_F(ResolveImageBytesTest, RejectedStoredFileFallsBackToACapture) {
  const std::vector<std::pair<OriginalBytesLoader, std::string>> cases = {
      {returning(png(8, 5)), "file is 8x5, image is 7x5"},
      {returning(jpeg(7, 5, true)), "orientation metadata"},
      {returning(QByteArray("plain text")), "unrecognised format"},
      {[]() -> QCoro::Task<QByteArray> {
         throw std::runtime_error("boom");
         co_return QByteArray();
       },
       "load failed: boom"},
  };
  for (const auto& [loader, reason] : cases) {
    captureQueue = {png(7, 5)};
    Outcome out;
    run(loader, out);
    ASSERT_TRUE(out.done) << reason;
    ASSERT_TRUE(out.result) << reason;
    EXPECT_EQ(out.result->source, SegmentationImageBytes::Source::png);
    EXPECT_EQ(out.result->originalRejectionReason, reason);
    EXPECT_EQ(out.result->pngAttempts, 1);
  }
}

TEST_F(ResolveImageBytesTest, SlowStoredFileTimesOut) {
  captureQueue = {png(7, 5)};
  Outcome out;
  run([this]() -> QCoro::Task<QByteArray> {
    co_await timers.delay(20s);
    co_return png(7, 5);
  }, out);
  timers.advance(9999ms);
  EXPECT_FALSE(out.done);
  timers.advance(1ms);
  ASSERT_TRUE(out.done);
  ASSERT_TRUE(out.result);
  EXPECT_EQ(out.result->originalRejectionReason, "load timed out after 10000 ms");
  timers.advance(20s);  // the late answer is ignored
}

TEST_F(ResolveImageBytesTest, SmallCapturesAreRetriedThenRefused) {
  captureQueue = {png(3, 5), png(7, 4), png(6, 2)};
  Outcome out;
  run(returning(QByteArray()), out);
  EXPECT_EQ(captures, 1);
  timers.advance(99ms);
  EXPECT_EQ(captures, 1);
  timers.advance(1ms);
  EXPECT_EQ(captures, 2);
  timers.advance(100ms);
  ASSERT_TRUE(out.done);
  EXPECT_EQ(out.error, "The browser returned a 6x2 capture of a 7x5 image 3 times. Try again, or make the browser window larger.");

  // a bigger capture, or one whose header cannot be read, is accepted on its attempt
  captures = 0;
  captureQueue = {png(3, 5), QByteArray("opaque")};
  Outcome second;
  run(returning(QByteArray()), second);
  timers.advance(100ms);
  ASSERT_TRUE(second.done);
  ASSERT_TRUE(second.result);
  EXPECT_EQ(second.result->pngAttempts, 2);
  EXPECT_EQ(second.result->bytes, QByteArray("opaque"));

  Outcome nothing;
  captureQueue.clear();
  run(returning(QByteArray()), nothing);
  ASSERT_TRUE(nothing.done);
  EXPECT_EQ(nothing.error, "Image could not be encoded for AI segmentation");
}

}  // namespace
}  // namespace ostrel_common
