#pragma once
// What an annotated thumbnail shows of its item's media: which address to load (the largest
// thumbnail that is not wider than the view, when thumbnails may be used), and whether it is a
// decoded image, a video placeholder or an address the toolkit loads itself.
#include <QImage>
#include <QString>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/state/bloc.h"

namespace varnook::common {

class NetworkImageLoader;

using ThumbnailUrls = std::optional<std::vector<QString>>;

// The thumbnails to choose from: the given ones; for a robot-dataset MP4 without any, the four
// stills next to its recordings; else the video's single still.
ThumbnailUrls annotatedImageThumbnailUrls(const QString& url, const ThumbnailUrls& thumbnailUrls,
                                          const std::optional<QString>& videoThumbnailUrl);
// The address to load. Thumbnails whose width cannot be read are skipped; a malformed entry
// (reported, never shown) falls back to the media address.
QString chooseAnnotatedImageUrl(const QString& mediaUrl, const ThumbnailUrls& thumbnails,
                                std::optional<double> widgetSize, bool allowThumbnails);

struct AnnotatedImageInitial {
  bool operator==(const AnnotatedImageInitial&) const = default;
};
struct AnnotatedImageLoading {
  bool operator==(const AnnotatedImageLoading&) const = default;
};
struct AnnotatedImageSuccess {
  QImage image;
  std::optional<double> widgetSize;
  bool useThumbnails = false;
  bool operator==(const AnnotatedImageSuccess& o) const {
    return image.cacheKey() == o.image.cacheKey() && widgetSize == o.widgetSize && useThumbnails == o.useThumbnails;
  }
};
struct AnnotatedImageFailure {
  bool operator==(const AnnotatedImageFailure&) const = default;
};
struct AnnotatedImageUseVideoThumbnail {
  QString url;
  bool operator==(const AnnotatedImageUseVideoThumbnail&) const = default;
};
struct AnnotatedImageUseWidgetThatLoadsByItSelf {
  QString url;
  bool operator==(const AnnotatedImageUseWidgetThatLoadsByItSelf&) const = default;
};
using AnnotatedImageState =
    std::variant<AnnotatedImageInitial, AnnotatedImageLoading, AnnotatedImageSuccess, AnnotatedImageFailure,
                 AnnotatedImageUseVideoThumbnail, AnnotatedImageUseWidgetThatLoadsByItSelf>;

struct AnnotatedImageNetworkImageRequested {
  QString url;
  ThumbnailUrls thumbnailUrls;
  std::optional<double> widgetSize;
  bool useThumbnails = true;
};
struct AnnotateImageSizeChanged {
  QString url;
  ThumbnailUrls thumbnailUrls;
  std::optional<double> widgetSize;
};
using AnnotatedImageEvent = std::variant<AnnotatedImageNetworkImageRequested, AnnotateImageSizeChanged>;

class AnnotatedImageBloc : public platform::Bloc<AnnotatedImageEvent, AnnotatedImageState> {
 public:
  explicit AnnotatedImageBloc(std::shared_ptr<NetworkImageLoader> loader);
  const QString& lastUrl() const { return lastUrl_; }

 private:
  // Emits the state of a video or self-loading address; false for a simple image.
  bool emitNonImage(const QString& url, platform::Emitter<AnnotatedImageState>& emit);
  std::shared_ptr<NetworkImageLoader> loader_;
  QString lastUrl_;
};

}  // namespace varnook::common
