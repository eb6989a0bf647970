#include "mcap_visualizer/src/mcap/image_window/channel_window_loader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "mcap_visualizer/src/mcap/protobuf/testing/wire_writer.h"
#include "mcap_visualizer/src/mcap/testing/log_capture.h"
#include "mcap_visualizer/src/mcap/testing/mcap_test_writer.h"
#include "mcap_visualizer/src/mcap/testing/task_runner.h"
#include "mcap_visualizer/src/mcap/testing/test_providers.h"

namespace mcap_visualizer {
namespace {

using testing::Buf;
using testing::ChunkPlan;
using testing::descriptorSet;
using testing::fieldDesc;
using testing::fileDesc;
using testing::McapFileBuilder;
using testing::messageDesc;
using testing::RecordingProvider;
using testing::run;
using testing::TestMessage;
using testing::Wire;

// foxglove.CompressedImage and foxglove.RawImage as the recordings describe them.
Buf imageSchemas() {
  return descriptorSet(
      {fileDesc("google.protobuf", {messageDesc("Timestamp", {fieldDesc("seconds", 1, 3), fieldDesc("nanos", 2, 5)})}),
       fileDesc("foxglove",
                {messageDesc("CompressedImage", {fieldDesc("timestamp", 1, 11, ".google.protobuf.Timestamp"),
                                                 fieldDesc("frame_id", 4, 9), fieldDesc("data", 2, 12),
                                                 fieldDesc("format", 3, 9)}),
                 messageDesc("RawImage", {fieldDesc("timestamp", 1, 11, ".google.protobuf.Timestamp"),
                                          fieldDesc("frame_id", 7, 9), fieldDesc("width", 2, 7),
                                          fieldDesc("height", 3, 7), fieldDesc("encoding", 4, 9),
                                          fieldDesc("step", 5, 7), fieldDesc("data", 6, 12)})})});
}

Buf compressedImage(const Buf& data, const std::string& format, const std::string& frameId = "cam") {
  Wire stamp;
  stamp.field(1, 5).field(2, 7);
  Wire w;
  w.field(1, stamp).field(2, data).field(3, format).field(4, frameId);
  return w.bytes;
}

Buf fixed32(std::uint32_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                       static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)}; }

Buf rawImage(std::uint32_t width, std::uint32_t height, const std::string& encoding, const Buf& data,
             std::optional<std::uint32_t> step = std::nullopt) {
  Wire w;
  w.tag(2, 5).raw(fixed32(width)).tag(3, 5).raw(fixed32(height)).field(4, encoding);
  if (step) w.tag(5, 5).raw(fixed32(*step));
  w.field(6, data).field(7, "depth");
  return w.bytes;
}

Buf png16(int width, int height) {
  QImage image(width, height, QImage::Format_Grayscale16);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<quint16*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = static_cast<quint16>(0x0102 * (y * width + x + 1));
  }
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return Buf(out.begin(), out.end());
}

Buf png8() {
  QImage image(2, 2, QImage::Format_Grayscale8);
  image.fill(7);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return Buf(out.begin(), out.end());
}

// A one-level uncompressed KTX2 container.
Buf ktx2(std::uint32_t vkFormat, std::uint32_t width, std::uint32_t height, const Buf& level) {
  Buf b(104, 0);
  const std::uint8_t id[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x32, 0x30, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
  std::copy(id, id + 12, b.begin());
  const auto put = [&](std::size_t at, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(12, vkFormat, 4);
  put(20, width, 4);
  put(24, height, 4);
  put(36, 1, 4);
  put(40, 1, 4);
  put(80, 104, 8);
  put(88, level.size(), 8);
  put(96, level.size(), 8);
  b.insert(b.end(), level.begin(), level.end());
  return b;
}

class ChannelWindowLoaderTest : public ::testing::Test {
 protected:
  std::shared_ptr<RecordingProvider> provider;
  std::unique_ptr<McapChannelWindowLoader> loader;

  void openWith(McapFileBuilder& builder) {
    provider = std::make_shared<RecordingProvider>(builder.build());
    loader = std::make_unique<McapChannelWindowLoader>(provider);
  }
  std::vector<CompressedImageData> load(const std::string& topic, std::int64_t start, std::int64_t end) {
    return run(loader->loadImages(topic, start, end));
  }
};

TEST_F(ChannelWindowLoaderTest, LoadsOneTopicsWindowInTimeOrder) {
  McapFileBuilder b;
  b.schema(1, "foxglove.CompressedImage", "protobuf", imageSchemas());
  b.schema(2, "foxglove.RawImage", "protobuf", imageSchemas());
  b.channel(1, 1, "/cam").channel(2, 1, "/other").channel(3, 2, "/depth");
  b.chunk(ChunkPlan({{1, 0, 300, 300, compressedImage({3}, "jpeg")},
                     {2, 0, 250, 250, compressedImage({9}, "jpeg", "other")},
                     {1, 0, 100, 100, compressedImage({1}, "jpeg")}}));
  b.chunk(ChunkPlan({{2, 0, 260, 260, compressedImage({8}, "jpeg", "other")}}));  // other channel only
  ChunkPlan unindexed({{1, 0, 200, 200, compressedImage({2}, "jpeg")},
                       {1, 0, 401, 401, compressedImage({4}, "jpeg")},
                       {1, 0, 210, 210, compressedImage({}, "jpeg")}});  // no data: skipped
  unindexed.messageIndexes = false;
  b.chunk(unindexed);
  b.chunk(ChunkPlan({{3, 0, 150, 150, rawImage(2, 1, "16UC1", {1, 0, 2, 0, 9}, 4)}}));
  openWith(b);

  EXPECT_TRUE(load("/cam", 0, 1000).empty());  // before open
  EXPECT_FALSE(loader->channelFor("/cam"));
  run(loader->open());
  EXPECT_EQ(loader->channelFor("/cam"), 1);
  EXPECT_FALSE(loader->channelFor("/nope"));

  // The chunk that indexes only /other is never read; the one without message indexes is.
  const auto chunks = loader->chunksFor(1, 0, 400);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].chunkStartOffset, static_cast<std::int64_t>(b.chunks()[0].chunkStartOffset));
  EXPECT_EQ(chunks[1].chunkStartOffset, static_cast<std::int64_t>(b.chunks()[2].chunkStartOffset));
  EXPECT_EQ(loader->chunksFor(1, 301, 400).size(), 1u);

  const auto images = load("/cam", 100, 300);  // both bounds inclusive
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].logTimeNs, 100);
  EXPECT_EQ(images[1].logTimeNs, 200);
  EXPECT_EQ(images[2].logTimeNs, 300);
  EXPECT_EQ(images[2].data.toVector(), (Buf{3}));
  EXPECT_EQ(images[0].format, "jpeg");
  EXPECT_EQ(images[0].frameId, "cam");
  EXPECT_EQ(images[0].timestampNs, 5'000'000'007);
  const auto otherChunk = b.chunks()[1].chunkStartOffset;
  for (const auto& [start, end] : provider->reads) EXPECT_NE(start, static_cast<std::int64_t>(otherChunk));

  const auto depth = load("/depth", 0, 1000);
  ASSERT_EQ(depth.size(), 1u);
  EXPECT_EQ(depth[0].format, "mono16");
  EXPECT_EQ(depth[0].width, 2);
  EXPECT_EQ(depth[0].step, std::nullopt);  // a step equal to width * 2 is dropped

  run(loader->close());
  EXPECT_EQ(provider->closes, 1);
}

TEST_F(ChannelWindowLoaderTest, TopicsWithoutAUsableSchemaGiveNothing) {
  McapFileBuilder b;
  b.schema(1, "foxglove.CompressedImage", "protobuf", imageSchemas());
  b.schema(2, "sensor_msgs/CompressedImage", "ros1msg", Buf{'x'});
  b.schema(3, "broken.Type", "protobuf", Buf{0x0A, 0x05});
  b.channel(1, 1, "/cam").channel(2, 2, "/ros").channel(3, 9, "/orphan").channel(4, 3, "/broken");
  b.chunk(ChunkPlan({{1, 0, 10, 10, compressedImage({1}, "jpeg")},
                     {2, 0, 10, 10, compressedImage({1}, "jpeg")},
                     {3, 0, 10, 10, compressedImage({1}, "jpeg")},
                     {4, 0, 10, 10, compressedImage({1}, "jpeg")}}));
  openWith(b);
  testing::LogCapture logs;
  run(loader->open());
  run(loader->open());
  EXPECT_EQ(provider->suffixReads, 1);
  EXPECT_EQ(logs.count("[ChannelWindow] schema broken.Type not registered: "), 1);
  EXPECT_EQ(loader->decoder().types.size(), 1u);

  EXPECT_EQ(load("/cam", 0, 100).size(), 1u);
  EXPECT_TRUE(load("/ros", 0, 100).empty());
  EXPECT_TRUE(load("/orphan", 0, 100).empty());
  EXPECT_TRUE(load("/broken", 0, 100).empty());
  EXPECT_TRUE(load("/none", 0, 100).empty());
}

TEST_F(ChannelWindowLoaderTest, DepthImagesBecomeRawSamples) {
  McapFileBuilder b;
  b.schema(1, "foxglove.CompressedImage", "protobuf", imageSchemas());
  b.channel(1, 1, "/depth");
  Buf rejected = ktx2(70, 2, 1, {1, 2, 3, 4});
  rejected[40] = 2;  // two levels: not a single image
  b.chunk(ChunkPlan({{1, 0, 1, 1, compressedImage(png16(3, 2), "png")},
                     {1, 0, 2, 2, compressedImage(png8(), "png")},
                     {1, 0, 3, 3, compressedImage(ktx2(70, 2, 1, {1, 2, 3, 4}), "ktx2")},
                     {1, 0, 4, 4, compressedImage(rejected, "ktx2")},
                     {1, 0, 5, 5, compressedImage(ktx2(37, 1, 1, {1, 2, 3, 4}), "ktx2")}}));
  openWith(b);
  run(loader->open());
  const auto images = load("/depth", 0, 10);
  ASSERT_EQ(images.size(), 5u);

  EXPECT_EQ(images[0].format, "mono16");
  EXPECT_EQ(images[0].width, 3);
  EXPECT_EQ(images[0].height, 2);
  ASSERT_EQ(images[0].data.size(), 12u);
  EXPECT_EQ(images[0].data[0], 0x02);  // 0x0102 little-endian
  EXPECT_EQ(images[0].data[1], 0x01);
  EXPECT_EQ(images[0].frameId, "cam");
  EXPECT_EQ(images[0].logTimeNs, 1);

  EXPECT_EQ(images[1].format, "png");  // 8-bit grey stays as decoded

  EXPECT_EQ(images[2].format, "mono16");
  EXPECT_EQ(images[2].data.toVector(), (Buf{1, 2, 3, 4}));
  EXPECT_EQ(images[2].width, 2);

  EXPECT_EQ(images[3].format, "ktx2");  // rejected container: the undecoded image stays
  EXPECT_EQ(images[3].data.toVector(), rejected);
  EXPECT_EQ(images[4].format, "ktx2");  // not R16_UNORM
}

TEST(RecordingImage, RawImageLayoutLimits) {
  const auto decode = [](const Buf& message) {
    auto type = DynamicMessageType::fromFileDescriptorSet(Bytes::copyOf(imageSchemas()), "foxglove.RawImage");
    return decodeFoxgloveRawImage(type->decode(Bytes::copyOf(message)), 1);
  };
  EXPECT_EQ(decode(rawImage(2, 2, "8UC3", Buf(12, 1)))->format, "bgr8");
  EXPECT_EQ(decode(rawImage(2, 2, "rgb8", Buf(16, 1), 8))->step, 8);
  EXPECT_EQ(decode(rawImage(1, 1, "8uc4", Buf(4, 1)))->format, "bgra8");
  EXPECT_EQ(decode(rawImage(1, 1, "8UC1", Buf(1, 1)))->format, "mono8");
  struct Case {
    const char* why;
    Buf message;
  };
  const Case refused[] = {
      {"no data", rawImage(1, 1, "mono8", {})},
      {"zero width", rawImage(0, 1, "mono8", {1})},
      {"too wide", rawImage(16385, 1, "mono8", Buf(16385, 1))},
      {"too many pixels", rawImage(16384, 1025, "mono8", {1})},
      {"short step", rawImage(2, 1, "mono16", Buf(4, 1), 3)},
      {"huge step", rawImage(1, 1, "mono8", {1}, 67108865)},
      {"short data", rawImage(2, 2, "mono16", Buf(7, 1))},
      {"unknown encoding", rawImage(1, 1, "weird", {1})},
  };
  for (const auto& c : refused) EXPECT_FALSE(decode(c.message)) << c.why;

  // Fields of the wrong kind (other decoders build messages themselves).
  const auto built = [](DynamicValue width, DynamicValue encoding) {
    LinkedMap<std::string, DynamicValue> values;
    values.set("data", Bytes::copyOf(Buf{1, 2}));
    values.set("width", std::move(width));
    values.set("height", std::int64_t{1});
    values.set("encoding", std::move(encoding));
    return decodeFoxgloveRawImage(DynamicMessage("foxglove.RawImage", std::move(values)), 1);
  };
  EXPECT_TRUE(built(std::int64_t{2}, std::string("mono8")));
  EXPECT_FALSE(built(std::string("2"), std::string("mono8")));
  EXPECT_FALSE(built(std::int64_t{2}, std::int64_t{0}));
}

}  // namespace
}  // namespace mcap_visualizer
