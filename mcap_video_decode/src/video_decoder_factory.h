#pragma once
// Gives the playback engine its video decoders. On the desktop target the software back end
// reports itself unavailable, so `create` answers none and the engine marks video channels
// unavailable.
#include <functional>
#include <memory>
#include <string>

#include "mcap_video_decode/src/ffmpeg_video_decoder.h"
#include "mcap_video_decode/src/video_frame_decoder.h"

namespace mcap_video_decode {

// Whether full GPU (WebGPU) rendering is available; never on the desktop target.
QCoro::Task<bool> isWebGPUSupported();

// What the factory builds on; tests replace them.
struct VideoDecoderBackends {
  std::function<std::unique_ptr<FfmpegVideoDecoderImpl>()> software = [] {
    return std::make_unique<FfmpegVideoDecoderImpl>();
  };
  std::function<QCoro::Task<bool>()> webGpuSupported = isWebGPUSupported;
};

class VideoDecoderFactory {
 public:
  using Backends = VideoDecoderBackends;

  VideoDecoderFactory() = default;
  explicit VideoDecoderFactory(Backends backends) : backends_(std::move(backends)) {}

  // A usable decoder, or none. Never throws for an unusable back end.
  QCoro::Task<std::shared_ptr<VideoFrameDecoder>> create(std::string codec = "avc1", int width = 0, int height = 0);
  // Re-selects the decoder before a stream is configured.
  QCoro::Task<std::shared_ptr<VideoFrameDecoder>> decoderForCodec(std::shared_ptr<VideoFrameDecoder> decoder);
  // Nothing to prepare on this target.
  QCoro::Task<void> preloadIfNeeded() { co_return; }

 private:
  QCoro::Task<std::shared_ptr<VideoFrameDecoder>> createSoftware();

  Backends backends_;
};

}  // namespace mcap_video_decode
