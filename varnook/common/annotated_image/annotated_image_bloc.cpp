#include "varnook/common/annotated_image/annotated_image_bloc.h"

#include <QRegularExpression>
#include <stdexcept>

#include "ostrel_common/shared/small_utils.h"
#include "ostrel_telemetry/telemetry.h"
#include "varnook/common/utils/network_image_loader.h"

namespace varnook::common {

namespace {

bool isDroidVideoUrl(const QString& url) {
  return url.contains(QLatin1String("DROID/1k-sample")) || url.contains(QLatin1String("DROID/full"));
}

// The width a thumbnail address declares, or none when it declares none.
std::optional<int> thumbnailWidth(const QString& entry) {
  const QStringList pieces = entry.split(QLatin1Char('/'));
  if (pieces.size() < 6) throw std::out_of_range("Thumbnail address has fewer than six pieces: " + entry.toStdString());
  static const QRegularExpression kSize(QStringLiteral("^([0-9]+)x([0-9]+)$"));
  const auto match = kSize.match(pieces[5]);
  bool ok = false;
  if (match.hasMatch()) {
    const int width = match.captured(1).toInt(&ok);
    if (!ok) throw std::invalid_argument("Thumbnail width does not parse: " + entry.toStdString());
    return width;
  }
  if (isDroidVideoUrl(entry)) {
    if (entry.size() < 8) throw std::invalid_argument("Thumbnail address too short: " + entry.toStdString());
    const int width = entry.right(8).left(3).toInt(&ok);
    if (!ok) throw std::invalid_argument("Thumbnail width does not parse: " + entry.toStdString());
    return width;
  }
  return std::nullopt;
}

// The decoded image, or nothing (the error printed) when it cannot be had.
QCoro::Task<std::optional<QImage>> loadOrNothing(std::shared_ptr<NetworkImageLoader> loader, QString url) {
  std::optional<QImage> out;
  try {
    if (!loader) throw ImageLoadError("No image loader");
    auto task = loader->loadImage(url);
    out = co_await std::move(task);
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintException(error);
  }
  co_return out;
}

}  // namespace

ThumbnailUrls annotatedImageThumbnailUrls(const QString& url, const ThumbnailUrls& thumbnailUrls,
                                          const std::optional<QString>& videoThumbnailUrl) {
  const bool none = !thumbnailUrls || thumbnailUrls->empty();
  const QString recordings = QStringLiteral("recordings/MP4");
  if (none && isDroidVideoUrl(url) && url.contains(recordings)) {
    const QString base = url.left(url.indexOf(recordings));
    std::vector<QString> out;
    for (const char* size : {"100", "200", "400", "800"}) {
      out.push_back(base + QStringLiteral("thumbnail-") + QLatin1String(size) + QStringLiteral(".webp"));
    }
    return out;
  }
  if (none && videoThumbnailUrl) return std::vector<QString>{*videoThumbnailUrl};
  return thumbnailUrls;
}

QString chooseAnnotatedImageUrl(const QString& mediaUrl, const ThumbnailUrls& thumbnails,
                                std::optional<double> widgetSize, bool allowThumbnails) {
  if (!allowThumbnails || !thumbnails || thumbnails->empty() || !widgetSize) return mediaUrl;
  try {
    QString chosen = thumbnails->front();
    for (const QString& entry : *thumbnails) {
      const QString lower = entry.toLower();
      if (lower.contains(QLatin1String(".webm")) || lower.contains(QLatin1String(".mp4"))) return entry;
      const auto width = thumbnailWidth(entry);
      if (!width) continue;
      if (*widgetSize >= *width) chosen = entry;
    }
    return chosen;
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintAndCaptureException(error);
    return mediaUrl;
  }
}

AnnotatedImageBloc::AnnotatedImageBloc(std::shared_ptr<NetworkImageLoader> loader)
    : Bloc(AnnotatedImageInitial{}), loader_(std::move(loader)) {
  on<AnnotatedImageNetworkImageRequested>(
      [this](const AnnotatedImageNetworkImageRequested& event,
             platform::Emitter<AnnotatedImageState>& emit) -> QCoro::Task<> {
        const QString url = chooseAnnotatedImageUrl(event.url, event.thumbnailUrls, event.widgetSize, event.useThumbnails);
        lastUrl_ = url;
        if (emitNonImage(url, emit)) co_return;
        emit(AnnotatedImageLoading{});
        const auto widgetSize = event.widgetSize;
        const bool useThumbnails = event.useThumbnails;
        auto task = loadOrNothing(loader_, url);
        auto image = co_await std::move(task);
        // An answer for an address chosen before a newer one is dropped.
        if (emit.isDone() || url != lastUrl_) co_return;
        if (!image) {
          emit(AnnotatedImageFailure{});
          co_return;
        }
        emit(AnnotatedImageSuccess{std::move(*image), widgetSize, useThumbnails});
      },
      platform::EventPolicy::concurrent);
  // Not queued behind a running load: a size change while loading is ignored.
  on<AnnotateImageSizeChanged>(
      [this](const AnnotateImageSizeChanged& event, platform::Emitter<AnnotatedImageState>& emit) -> QCoro::Task<> {
        const auto* current = std::get_if<AnnotatedImageSuccess>(&state());
        if (!current) co_return;
        const bool useThumbnails = current->useThumbnails;
        const QString url = chooseAnnotatedImageUrl(event.url, event.thumbnailUrls, event.widgetSize, useThumbnails);
        lastUrl_ = url;
        if (emitNonImage(url, emit)) co_return;
        const auto widgetSize = event.widgetSize;
        auto task = loadOrNothing(loader_, url);
        auto image = co_await std::move(task);
        // On failure the image shown so far stays.
        if (emit.isDone() || url != lastUrl_ || !image) co_return;
        emit(AnnotatedImageSuccess{std::move(*image), widgetSize, useThumbnails});
      },
      platform::EventPolicy::concurrent);
}

bool AnnotatedImageBloc::emitNonImage(const QString& url, platform::Emitter<AnnotatedImageState>& emit) {
  const std::string address = url.toStdString();
  if (ostrel_common::FilenameMatcher::isSimpleImageFilenameUri(address)) return false;
  if (ostrel_common::FilenameMatcher::isVideoFilenameUri(address)) {
    emit(AnnotatedImageUseVideoThumbnail{url});
  } else {
    emit(AnnotatedImageUseWidgetThatLoadsByItSelf{url});
  }
  return true;
}

}  // namespace varnook::common
