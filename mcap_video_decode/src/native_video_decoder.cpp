#include "mcap_video_decode/src/native_video_decoder.h"

#include <QByteArray>

#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace mcap_video_decode {
namespace {

void logFailure(const std::string& what, const std::exception& error) {
  ostrel_telemetry::debugPrint("[mcap_video_decode] native decoder " + what + " failed: " + error.what());
}

}  // namespace

QCoro::Task<bool> NativeVideoDecoder::initialize() {
  try {
    const QVariant answer = co_await channel_->invokeMethod(QStringLiteral("create"), QVariantMap());
    bool ok = false;
    const qint64 id = answer.toMap().value("sessionId").toLongLong(&ok);
    if (!ok) {
      status_ = VideoDecoderStatus::error;
      co_return false;
    }
    sessionId_ = id;
    status_ = VideoDecoderStatus::ready;
    co_return true;
  } catch (const std::exception& e) {
    logFailure("create", e);
    status_ = VideoDecoderStatus::error;
    co_return false;
  }
}

QCoro::Task<void> NativeVideoDecoder::configure(std::string codec) {
  if (!sessionId_) co_return;
  const std::int64_t id = *sessionId_;
  try {
    QVariantMap arguments;
    arguments.insert(QStringLiteral("sessionId"), QVariant::fromValue<qint64>(id));
    arguments.insert(QStringLiteral("codec"), QString::fromStdString(codec));
    co_await channel_->invokeMethod(QStringLiteral("configure"), arguments);
    sessionCodec_ = codec;
    status_ = VideoDecoderStatus::configured;
  } catch (const std::exception& e) {
    logFailure("configure", e);
    status_ = VideoDecoderStatus::error;
  }
}

QCoro::Task<std::shared_ptr<TextureVideoFrame>> NativeVideoDecoder::decode(std::vector<std::uint8_t> frame,
                                                                         std::int64_t timestampUs) {
  if (!sessionId_ || status_ != VideoDecoderStatus::configured) co_return std::shared_ptr<TextureVideoFrame>();
  const std::int64_t id = *sessionId_;
  ++framesSubmitted_;
  QVariantMap answer;
  try {
    QVariantMap arguments;
    arguments.insert(QStringLiteral("sessionId"), QVariant::fromValue<qint64>(id));
    arguments.insert(QStringLiteral("data"),
                     QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())));
    arguments.insert(QStringLiteral("timestampUs"), QVariant::fromValue<qint64>(timestampUs));
    const QVariant reply = co_await channel_->invokeMethod(QStringLiteral("decode"), arguments);
    answer = reply.toMap();
  } catch (const std::exception& e) {
    logFailure("decode", e);
    status_ = VideoDecoderStatus::error;
    co_return std::shared_ptr<TextureVideoFrame>();
  }
  bool okId = false, okW = false, okH = false;
  const qint64 texture = answer.value("textureId").toLongLong(&okId);
  const int width = answer.value("width").toInt(&okW);
  const int height = answer.value("height").toInt(&okH);
  if (!okId || !okW || !okH || texture < 0 || texture > UINT32_MAX || width <= 0 || height <= 0) co_return std::shared_ptr<TextureVideoFrame>();
  // The native side owns the texture and reuses it for the session's next frame.
  co_return std::make_shared<TextureVideoFrame>(static_cast<std::uint32_t>(texture), width, height, timestampUs,
                                                std::function<void()>());
}

QCoro::Task<void> NativeVideoDecoder::sessionCall(QString method) {
  if (!sessionId_) co_return;
  const std::int64_t id = *sessionId_;
  try {
    QVariantMap arguments;
    arguments.insert(QStringLiteral("sessionId"), QVariant::fromValue<qint64>(id));
    co_await channel_->invokeMethod(method, arguments);
  } catch (const std::exception& e) {
    logFailure(method.toStdString(), e);
  }
}

QCoro::Task<void> NativeVideoDecoder::flush() { return sessionCall(QStringLiteral("flush")); }
QCoro::Task<void> NativeVideoDecoder::reset() { return sessionCall(QStringLiteral("reset")); }

void NativeVideoDecoder::dispose() {
  status_ = VideoDecoderStatus::disposed;
  // The channel keeps working after the decoder is gone; hold it for the call.
  platform::runDetached([self = shared_from_this()]() { return self->disposeSession_(); });
}

QCoro::Task<void> NativeVideoDecoder::disposeSession_() {
  const std::optional<std::int64_t> id = std::exchange(sessionId_, std::nullopt);
  sessionCodec_.reset();
  framesSubmitted_ = 0;
  if (!id) co_return;
  std::shared_ptr<VideoDecodeChannel> channel = channel_;
  try {
    QVariantMap arguments;
    arguments.insert(QStringLiteral("sessionId"), QVariant::fromValue<qint64>(*id));
    co_await channel->invokeMethod(QStringLiteral("dispose"), arguments);
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrint(std::string("[mcap_video_decode] native decoder dispose failed: ") + e.what());
  }
}

}  // namespace mcap_video_decode
