#pragma once
// The decoder contract of the recording playback engine for H.264/HEVC video messages.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

namespace mcap_video_decode {

// A decoded frame held as a GPU texture. Whoever receives it calls dispose once it is shown.
class TextureVideoFrame {
 public:
  TextureVideoFrame(std::uint32_t textureId, int width, int height, std::int64_t timestampUs,
                    std::function<void()> release)
      : textureId_(textureId), width_(width), height_(height), timestampUs_(timestampUs), release_(std::move(release)) {}
  TextureVideoFrame(const TextureVideoFrame&) = delete;
  TextureVideoFrame& operator=(const TextureVideoFrame&) = delete;
  ~TextureVideoFrame() { dispose(); }

  std::uint32_t textureId() const { return textureId_; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::int64_t timestampUs() const { return timestampUs_; }
  // Releases the texture; later calls do nothing.
  void dispose() {
    if (auto release = std::exchange(release_, nullptr)) release();
  }

 private:
  std::uint32_t textureId_;
  int width_;
  int height_;
  std::int64_t timestampUs_;
  std::function<void()> release_;
};

enum class VideoDecoderStatus { uninitialized, ready, configured, error, disposed };

class VideoFrameDecoder {
 public:
  virtual ~VideoFrameDecoder() = default;
  // True when the decoder can be used.
  virtual QCoro::Task<bool> initialize() = 0;
  virtual QCoro::Task<void> configure(std::string codec) = 0;
  virtual QCoro::Task<std::shared_ptr<TextureVideoFrame>> decode(std::vector<std::uint8_t> frame,
                                                                 std::int64_t timestampUs) = 0;
  virtual QCoro::Task<void> flush() = 0;
  virtual QCoro::Task<void> reset() = 0;
  virtual void dispose() = 0;
  virtual VideoDecoderStatus status() const = 0;
  // Decoders that exist only where full GPU rendering is available are re-selected when it
  // is not. None of this target's decoders is of that kind.
  virtual bool requiresWebGpu() const { return false; }
};

}  // namespace mcap_video_decode
