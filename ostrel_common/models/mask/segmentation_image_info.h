#pragma once
// The source image of the mask painting tool's AI assist: the decoded image plus a way to get
// its encoded bytes for a segmentation request, obtained once and shared by every caller.
#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ostrel_common {

// Encoded bytes chosen for a segmentation request and how they were obtained.
struct SegmentationImageBytes {
  enum class Source { original, png };
  QByteArray bytes;
  Source source = Source::original;
  // Why the stored file was not used, when it was not.
  std::optional<std::string> originalRejectionReason;
  int pngAttempts = 0;
};

using OriginalBytesLoader = std::function<QCoro::Task<QByteArray>()>;
// Encodes the decoded image as PNG; none when encoding gives nothing.
using PngCapture = std::function<QCoro::Task<std::optional<QByteArray>>()>;
// Chooses between the stored file and PNG captures of the given pixel size; throws
// SegmentationImageCaptureException when no usable bytes can be had.
using SegmentationImageBytesResolver = std::function<QCoro::Task<SegmentationImageBytes>(
    PngCapture capturePng, int height, OriginalBytesLoader loadOriginal, int width)>;

// A diagnostic number for log lines only: 0 for no bytes, else a hash of the count and the
// first, one-third, two-thirds and last bytes.
std::int64_t segdbgFingerprint(const QByteArray& bytes);

class SegmentationImageInfo {
 public:
  SegmentationImageInfo(QImage image, OriginalBytesLoader loadOriginalBytes,
                        SegmentationImageBytesResolver resolver);

  const QImage& imageInfo() const;
  QSizeF imageSize() const;
  // Encoded bytes of the image. Concurrent callers share one capture; once it succeeded its
  // bytes are reused. A failed capture reaches every waiting caller and is not cached.
  QCoro::Task<QByteArray> toBytes();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace ostrel_common
