#include "mcap_video_decode/src/video_decoder_factory.h"

#include "ostrel_telemetry/telemetry.h"

namespace mcap_video_decode {

QCoro::Task<bool> isWebGPUSupported() { co_return false; }

QCoro::Task<std::shared_ptr<VideoFrameDecoder>> VideoDecoderFactory::createSoftware() {
  std::shared_ptr<VideoFrameDecoder> decoder = std::make_shared<FfmpegVideoDecoder>(backends_.software());
  bool usable = false;
  try {
    usable = co_await decoder->initialize();
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrint(std::string("[mcap_video_decode] software decoder initialize failed: ") + e.what());
  }
  if (usable) co_return decoder;
  decoder->dispose();
  co_return std::shared_ptr<VideoFrameDecoder>();
}

QCoro::Task<std::shared_ptr<VideoFrameDecoder>> VideoDecoderFactory::create(std::string /*codec*/, int /*width*/,
                                                                            int /*height*/) {
  co_return co_await createSoftware();
}

QCoro::Task<std::shared_ptr<VideoFrameDecoder>> VideoDecoderFactory::decoderForCodec(
    std::shared_ptr<VideoFrameDecoder> decoder) {
  if (decoder && decoder->requiresWebGpu()) {
    bool supported = false;
    try {
      supported = co_await backends_.webGpuSupported();
    } catch (const std::exception&) {
      supported = false;
    }
    if (!supported) co_return co_await createSoftware();
  }
  co_return decoder;
}

}  // namespace mcap_video_decode
