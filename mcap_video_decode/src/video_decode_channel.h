#pragma once
// The application's native video-decoding channel "ostrel/mcap_video_decode". The desktop
// target has no native side: every call fails as an unimplemented method would.
#include <QVariant>
#include <QVariantMap>
#include <stdexcept>
#include <string>

#include <qcoro/qcorotask.h>

namespace mcap_video_decode {

inline constexpr const char* kVideoDecodeChannelName = "ostrel/mcap_video_decode";

class MissingPluginException : public std::runtime_error {
 public:
  explicit MissingPluginException(const std::string& method)
      : std::runtime_error("MissingPluginException(No implementation found for method " + method +
                           " on channel " + kVideoDecodeChannelName + ")") {}
};

class VideoDecodeChannel {
 public:
  virtual ~VideoDecodeChannel() = default;
  virtual QCoro::Task<QVariant> invokeMethod(QString method, QVariantMap arguments) = 0;
};

class UnavailableVideoDecodeChannel : public VideoDecodeChannel {
 public:
  QCoro::Task<QVariant> invokeMethod(QString method, QVariantMap) override {
    throw MissingPluginException(method.toStdString());
    co_return QVariant();
  }
};

}  // namespace mcap_video_decode
