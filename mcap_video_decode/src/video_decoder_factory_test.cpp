#include "mcap_video_decode/src/video_decoder_factory.h"

#include <gtest/gtest.h>

#include <deque>

#include "mcap_video_decode/src/native_video_decoder.h"
#include "mcap_video_decode/src/video_frame_view.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/testing/qt_test_env.h"

namespace mcap_video_decode {
namespace {

template <class T>
T await(QCoro::Task<T> task) {
  std::optional<T> value;
  bool done = false;
  [](QCoro::Task<T> t, std::optional<T>& v, bool& d) -> QCoro::Task<void> {
    v = co_await std::move(t);
    d = true;
  }(std::move(task), value, done);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return done; }));
  return std::move(*value);
}

void awaitVoid(QCoro::Task<void> task) {
  bool done = false;
  [](QCoro::Task<void> t, bool& d) -> QCoro::Task<void> {
    co_await std::move(t);
    d = true;
  }(std::move(task), done);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return done; }));
}

// Records every call; answers from a queue, or fails when told to.
class RecordingChannel : public VideoDecodeChannel {
 public:
  struct Call {
    QString method;
    QVariantMap arguments;
  };
  std::vector<Call> calls;
  std::deque<QVariant> answers;
  bool fail = false;

  QCoro::Task<QVariant> invokeMethod(QString method, QVariantMap arguments) override {
    calls.push_back({method, arguments});
    if (fail) throw std::runtime_error("channel down");
    QVariant answer;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    co_return answer;
  }
};

struct SoftwareProbe {
  bool usable = false;
  int initializes = 0;
  int disposes = 0;
};

class ProbedImpl : public FfmpegVideoDecoderImpl {
 public:
  explicit ProbedImpl(SoftwareProbe& probe) : probe_(probe) {}
  QCoro::Task<bool> initialize() override {
    ++probe_.initializes;
    co_return probe_.usable;
  }
  void dispose() override { ++probe_.disposes; }
  VideoDecoderStatus status() const override {
    return probe_.usable ? VideoDecoderStatus::ready : VideoDecoderStatus::error;
  }

 private:
  SoftwareProbe& probe_;
};

class WebOnlyDecoder : public FfmpegVideoDecoder {
 public:
  bool requiresWebGpu() const override { return true; }
};

class VideoDecoderFactoryTest : public platform::testing::QtTest {};

TEST_F(VideoDecoderFactoryTest, DesktopYieldsNoDecoder) {
  VideoDecoderFactory factory;
  awaitVoid(factory.preloadIfNeeded());
  for (const auto& [codec, w, h] : std::vector<std::tuple<std::string, int, int>>{
           {"avc1", 0, 0}, {"hvc1.1.6.L93.B0", 1920, 1080}, {"", -1, -1}}) {
    EXPECT_EQ(await(factory.create(codec, w, h)), nullptr) << codec;
  }
  EXPECT_FALSE(await(isWebGPUSupported()));

  FfmpegVideoDecoder software;
  EXPECT_FALSE(await(software.initialize()));
  EXPECT_EQ(software.status(), VideoDecoderStatus::error);
  EXPECT_EQ(await(software.decode({1, 2, 3}, 0)), nullptr);
}

TEST_F(VideoDecoderFactoryTest, CreateDisposesAnUnusableBackEnd) {
  SoftwareProbe probe;
  VideoDecoderFactory::Backends backends;
  backends.software = [&] { return std::make_unique<ProbedImpl>(probe); };
  VideoDecoderFactory factory(backends);
  EXPECT_EQ(await(factory.create()), nullptr);
  EXPECT_EQ(probe.initializes, 1);
  EXPECT_EQ(probe.disposes, 1);

  probe.usable = true;
  auto decoder = await(factory.create());
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(decoder->status(), VideoDecoderStatus::ready);
  EXPECT_EQ(probe.disposes, 1);
}

TEST_F(VideoDecoderFactoryTest, DecoderForCodecKeepsThisTargetsDecoders) {
  SoftwareProbe probe;
  probe.usable = true;
  VideoDecoderFactory::Backends backends;
  backends.software = [&] { return std::make_unique<ProbedImpl>(probe); };
  VideoDecoderFactory factory(backends);

  auto software = std::make_shared<FfmpegVideoDecoder>();
  EXPECT_EQ(await(factory.decoderForCodec(software)), software);
  auto native = std::make_shared<NativeVideoDecoder>(std::make_shared<RecordingChannel>());
  EXPECT_EQ(await(factory.decoderForCodec(native)), native);
  EXPECT_EQ(probe.initializes, 0);

  // A decoder that needs full GPU rendering is replaced by a software one when there is none.
  auto webOnly = std::make_shared<WebOnlyDecoder>();
  auto replaced = await(factory.decoderForCodec(webOnly));
  EXPECT_NE(replaced, nullptr);
  EXPECT_NE(replaced, webOnly);
  probe.usable = false;
  EXPECT_EQ(await(factory.decoderForCodec(webOnly)), nullptr);
  EXPECT_EQ(probe.disposes, 1);
}

TEST_F(VideoDecoderFactoryTest, NativeSessionEndsExactlyOnce) {
  auto channel = std::make_shared<RecordingChannel>();
  channel->answers.push_back(QVariantMap{{"sessionId", 41}});
  auto decoder = std::make_shared<NativeVideoDecoder>(channel);
  EXPECT_TRUE(await(decoder->initialize()));
  EXPECT_EQ(decoder->sessionId(), 41);
  awaitVoid(decoder->configure("avc1"));
  EXPECT_EQ(decoder->status(), VideoDecoderStatus::configured);
  channel->answers.push_back(QVariantMap{{"textureId", 7}, {"width", 640}, {"height", 480}});
  auto frame = await(decoder->decode({0, 0, 1}, 33));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->textureId(), 7u);
  EXPECT_EQ(frame->timestampUs(), 33);

  awaitVoid(decoder->disposeSession_());
  awaitVoid(decoder->disposeSession_());
  int disposes = 0;
  for (const auto& call : channel->calls) {
    if (call.method == "dispose") {
      ++disposes;
      EXPECT_EQ(call.arguments, (QVariantMap{{"sessionId", QVariant::fromValue<qint64>(41)}}));
    }
  }
  EXPECT_EQ(disposes, 1);
  EXPECT_FALSE(decoder->sessionId());
  EXPECT_FALSE(decoder->sessionCodec());
}

TEST_F(VideoDecoderFactoryTest, NativeDisposeFailureIsLoggedNotRaised) {
  auto channel = std::make_shared<RecordingChannel>();
  channel->answers.push_back(QVariantMap{{"sessionId", 5}});
  auto decoder = std::make_shared<NativeVideoDecoder>(channel);
  ASSERT_TRUE(await(decoder->initialize()));
  channel->fail = true;
  std::vector<std::string> lines;
  auto previous = ostrel_telemetry::setDebugPrintSink([&](std::string_view l) { lines.emplace_back(l); });
  decoder->dispose();
  platform::testing::pumpEvents(10);
  ostrel_telemetry::setDebugPrintSink(previous);
  EXPECT_EQ(decoder->status(), VideoDecoderStatus::disposed);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "[mcap_video_decode] native decoder dispose failed: channel down");

  // Without a native side, initialisation fails and nothing is left to dispose.
  auto desktop = std::make_shared<NativeVideoDecoder>(std::make_shared<UnavailableVideoDecodeChannel>());
  lines.clear();
  previous = ostrel_telemetry::setDebugPrintSink([&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_FALSE(await(desktop->initialize()));
  awaitVoid(desktop->disposeSession_());
  ostrel_telemetry::setDebugPrintSink(previous);
  EXPECT_EQ(desktop->status(), VideoDecoderStatus::error);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("No implementation found for method create on channel ostrel/mcap_video_decode"),
            std::string::npos);
}

TEST(VideoFrameView, FitsTheFrameCentredWithoutClipping) {
  EXPECT_EQ(fittedRect({1920, 1080}, {960, 960}, BoxFit::contain), QRectF(0, 210, 960, 540));
  EXPECT_EQ(fittedRect({100, 200}, {400, 100}, BoxFit::contain), QRectF(175, 0, 50, 100));
  EXPECT_EQ(fittedRect({100, 200}, {400, 100}, BoxFit::cover), QRectF(0, -350, 400, 800));
  EXPECT_EQ(fittedRect({100, 200}, {400, 100}, BoxFit::fill), QRectF(0, 0, 400, 100));
  EXPECT_TRUE(fittedRect({0, 10}, {400, 100}, BoxFit::contain).isEmpty());

  int released = 0;
  auto frame = std::make_shared<TextureVideoFrame>(3, 320, 240, 0, [&] { ++released; });
  VideoFrameView view(frame);
  view.resize(640, 240);
  EXPECT_EQ(view.fit(), BoxFit::contain);
  EXPECT_EQ(view.filterQuality(), FilterQuality::low);
  EXPECT_EQ(view.frameRect(), QRectF(160, 0, 320, 240));
  EXPECT_EQ(view.sizeHint(), QSize(320, 240));
  frame->dispose();
  frame->dispose();
  EXPECT_EQ(released, 1);
}

}  // namespace
}  // namespace mcap_video_decode
