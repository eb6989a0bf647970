#pragma once
// A decoder over native decoding sessions reached through the video-decoding channel. The
// factory does not create it on the desktop target, where the channel has no native side.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "mcap_video_decode/src/video_decode_channel.h"
#include "mcap_video_decode/src/video_frame_decoder.h"

namespace mcap_video_decode {

class NativeVideoDecoder : public VideoFrameDecoder, public std::enable_shared_from_this<NativeVideoDecoder> {
 public:
  explicit NativeVideoDecoder(std::shared_ptr<VideoDecodeChannel> channel) : channel_(std::move(channel)) {}

  // Opens a session ("create" answers {"sessionId": id}).
  QCoro::Task<bool> initialize() override;
  QCoro::Task<void> configure(std::string codec) override;
  // "decode" answers {"textureId", "width", "height"} for a shown frame, or nothing.
  QCoro::Task<std::shared_ptr<TextureVideoFrame>> decode(std::vector<std::uint8_t> frame,
                                                         std::int64_t timestampUs) override;
  QCoro::Task<void> flush() override;
  QCoro::Task<void> reset() override;
  // Marks the decoder disposed and ends its session in the background.
  void dispose() override;
  VideoDecoderStatus status() const override { return status_; }
  void setStatus(VideoDecoderStatus status) { status_ = status; }

  std::optional<std::int64_t> sessionId() const { return sessionId_; }
  const std::optional<std::string>& sessionCodec() const { return sessionCodec_; }

  // Ends the native session exactly once: the id is taken and cleared before anything is
  // sent, so a second call finds none. Channel failures are logged, never raised.
  QCoro::Task<void> disposeSession_();

 private:
  QCoro::Task<void> sessionCall(QString method);

  std::shared_ptr<VideoDecodeChannel> channel_;
  VideoDecoderStatus status_ = VideoDecoderStatus::uninitialized;
  std::optional<std::int64_t> sessionId_;
  // Per-session state, cleared with the session.
  std::optional<std::string> sessionCodec_;
  std::int64_t framesSubmitted_ = 0;
};

}  // namespace mcap_video_decode
