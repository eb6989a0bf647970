#pragma once
// The image bytes of a segmentation request: the original file fetched again, and the size and
// orientation flag of PNG and JPEG data read from their headers. The choice between the
// original and a PNG of the decoded pixels is resolveSegmentationImageBytes.
#include <QByteArray>
#include <QUrl>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

#include "ostrel_common/models/mask/segmentation_image_bytes.h"

namespace ostrel_common {

struct EncodedImageHeader {
  int width = 0;
  int height = 0;
  bool hasOrientation = false;
  bool operator==(const EncodedImageHeader&) const = default;
};

std::optional<EncodedImageHeader> readEncodedImageHeader(const QByteArray& bytes);

// A failed fetch of the original image ("HTTP <status>").
class ImageFetchException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One GET with a client of its own; any status but 200 fails.
QCoro::Task<QByteArray> fetchOriginalImageBytes(QUrl address);

}  // namespace ostrel_common
