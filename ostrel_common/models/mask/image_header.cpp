#include "ostrel_common/models/mask/image_header.h"

#include <cstdint>
#include <cstring>

namespace ostrel_common {

namespace {

using Bytes = const unsigned char*;

std::uint32_t be16(Bytes p) { return (std::uint32_t(p[0]) << 8) | p[1]; }
std::uint32_t be32(Bytes p) { return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3]; }

// True when the TIFF structure of an EXIF block has an orientation entry (tag 0x0112) in its
// first directory. Every offset is checked against the block.
bool tiffHasOrientation(Bytes p, std::uint64_t n) {
  if (n < 8) return false;
  bool little;
  if (p[0] == 'I' && p[1] == 'I') little = true;
  else if (p[0] == 'M' && p[1] == 'M') little = false;
  else return false;
  auto u16 = [&](std::uint64_t at) { return little ? std::uint32_t(p[at]) | (std::uint32_t(p[at + 1]) << 8) : be16(p + at); };
  auto u32 = [&](std::uint64_t at) {
    return little ? std::uint32_t(p[at]) | (std::uint32_t(p[at + 1]) << 8) | (std::uint32_t(p[at + 2]) << 16) | (std::uint32_t(p[at + 3]) << 24)
                  : be32(p + at);
  };
  if (u16(2) != 42) return false;
  const std::uint64_t ifd = u32(4);
  if (ifd + 2 > n) return false;
  const std::uint64_t count = u16(ifd);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t entry = ifd + 2 + 12 * i;
    if (entry + 12 > n) break;
    if (u16(entry) == 0x0112) return true;
  }
  return false;
}

std::optional<ImageHeaderInfo> readPng(Bytes p, std::uint64_t n) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (n < 24 || std::memcmp(p, kSignature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return std::nullopt;
  ImageHeaderInfo info;
  info.format = ImageHeaderInfo::Format::png;
  info.width = be32(p + 16);
  info.height = be32(p + 20);
  // Metadata chunks come before the image data.
  std::uint64_t pos = 8;
  while (pos + 8 <= n) {
    const std::uint64_t length = be32(p + pos);
    Bytes type = p + pos + 4;
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) break;
    if (std::memcmp(type, "eXIf", 4) == 0) {
      const std::uint64_t available = n - (pos + 8);
      if (tiffHasOrientation(p + pos + 8, length < available ? length : available)) info.hasOrientation = true;
    }
    pos += 12 + length;
  }
  return info;
}

std::optional<ImageHeaderInfo> readJpeg(Bytes p, std::uint64_t n) {
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return std::nullopt;
  bool orientation = false;
  std::uint64_t pos = 2;
  while (pos + 2 <= n) {
    if (p[pos] != 0xFF) return std::nullopt;
    const unsigned marker = p[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
      pos += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any size
    if (pos + 4 > n) return std::nullopt;
    const std::uint64_t length = be16(p + pos + 2);
    if (length < 2 || pos + 2 + length > n) return std::nullopt;
    Bytes segment = p + pos + 4;
    const std::uint64_t segmentLength = length - 2;
    if (marker == 0xE1 && segmentLength >= 6 && std::memcmp(segment, "Exif\0\0", 6) == 0)
      orientation = orientation || tiffHasOrientation(segment + 6, segmentLength - 6);
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      if (segmentLength < 5) return std::nullopt;
      ImageHeaderInfo info;
      info.format = ImageHeaderInfo::Format::jpeg;
      info.height = be16(segment + 1);
      info.width = be16(segment + 3);
      info.hasOrientation = orientation;
      return info;
    }
    pos += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageHeaderInfo> readImageHeader(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<Bytes>(bytes.constData());
  const auto n = static_cast<std::uint64_t>(bytes.size());
  if (auto png = readPng(p, n)) return png;
  return readJpeg(p, n);
}

}  // namespace ostrel_common
