#pragma once
// The software decoder. Its back end is not available on the desktop target: it reports
// itself unusable, so the factory yields no decoder.
#include <memory>

#include "mcap_video_decode/src/video_frame_decoder.h"

namespace mcap_video_decode {

class FfmpegVideoDecoderImpl {
 public:
  virtual ~FfmpegVideoDecoderImpl() = default;
  virtual QCoro::Task<bool> initialize() { co_return false; }
  virtual QCoro::Task<void> configure(std::string /*codec*/) { co_return; }
  virtual QCoro::Task<std::shared_ptr<TextureVideoFrame>> decode(std::vector<std::uint8_t> /*frame*/,
                                                                 std::int64_t /*timestampUs*/) {
    co_return std::shared_ptr<TextureVideoFrame>();
  }
  virtual QCoro::Task<void> flush() { co_return; }
  virtual QCoro::Task<void> reset() { co_return; }
  virtual void dispose() {}
  virtual VideoDecoderStatus status() const { return VideoDecoderStatus::error; }
};

class FfmpegVideoDecoder : public VideoFrameDecoder {
 public:
  explicit FfmpegVideoDecoder(std::unique_ptr<FfmpegVideoDecoderImpl> impl = std::make_unique<FfmpegVideoDecoderImpl>())
      : impl_(std::move(impl)) {}

  QCoro::Task<bool> initialize() override { return impl_->initialize(); }
  QCoro::Task<void> configure(std::string codec) override { return impl_->configure(std::move(codec)); }
  QCoro::Task<std::shared_ptr<TextureVideoFrame>> decode(std::vector<std::uint8_t> frame,
                                                         std::int64_t timestampUs) override {
    return impl_->decode(std::move(frame), timestampUs);
  }
  QCoro::Task<void> flush() override { return impl_->flush(); }
  QCoro::Task<void> reset() override { return impl_->reset(); }
  void dispose() override { impl_->dispose(); }
  VideoDecoderStatus status() const override { return impl_->status(); }

 private:
  std::unique_ptr<FfmpegVideoDecoderImpl> impl_;
};

}  // namespace mcap_video_decode
