#pragma once
// Reads the pixel size of a PNG or JPEG file from its header, and whether the file carries an
// EXIF orientation tag (which would make the decoded image differ from the stored pixels).
#include <QByteArray>
#include <cstdint>
#include <optional>

namespace ostrel_common {

struct ImageHeaderInfo {
  enum class Format { png, jpeg };
  Format format = Format::png;
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool hasOrientation = false;
};

// None for bytes that are neither a PNG nor a JPEG with a readable size.
std::optional<ImageHeaderInfo> readImageHeader(const QByteArray& bytes);

}  // namespace ostrel_common
