#include "ostrel_common/ai_segmentation/segmentation_image_input.h"

#include <gtest/gtest.h>

#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace ostrel_common {
namespace {

using platform::testing::FakeResponse;

QByteArray pngHeader(int w, int h) {
  QByteArray b("\x89PNG\r\n\x1a\n", 8);
  b += QByteArray("\x00\x00\x00\x0dIHDR", 8);
  for (int v : {w, h}) {
    for (int shift = 24; shift >= 0; shift -= 8) b.append(char((v >> shift) & 0xff));
  }
  b += QByteArray(5, '\0') + QByteArray(4, '\0');  // rest of IHDR and its CRC
  return b;
}

class SegmentationImageInput : public platform::testing::QtTest {
 protected:
  platform::testing::FakeServer server;
};

TEST_F(SegmentationImageInput, FetchesTheOriginalAndReadsItsHeader) {
  server.on("GET", "/img.png", FakeResponse::text(200, pngHeader(640, 480).toStdString(), "image/png"));
  server.on("GET", "/gone.png", FakeResponse::text(404, "missing"));
  const QByteArray bytes = platform::testing::run(fetchOriginalImageBytes(server.url("/img.png")));
  EXPECT_EQ(readEncodedImageHeader(bytes), (EncodedImageHeader{640, 480, false}));
  try {
    platform::testing::run(fetchOriginalImageBytes(server.url("/gone.png")));
    FAIL();
  } catch (const ImageFetchException& e) {
    EXPECT_STREQ(e.what(), "HTTP 404");
  }
  EXPECT_EQ(readEncodedImageHeader(QByteArray("GIF89a")), std::nullopt);
}

}  // namespace
}  // namespace ostrel_common
