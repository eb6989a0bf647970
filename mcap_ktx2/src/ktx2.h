#pragma once
// KTX 2.0 texture containers holding one 2D image (depth images of recordings), optionally
// supercompressed with Zstandard. Every container error is a Ktx2FormatException; reads that
// pass the checks never go past the container's end.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

namespace mcap_ktx2 {

class Ktx2FormatException : public std::runtime_error {
 public:
  explicit Ktx2FormatException(const std::string& message)
      : std::runtime_error("Ktx2FormatException: " + message), message_(message) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

struct Ktx2Header {
  std::uint32_t vkFormat = 0;
  std::uint32_t pixelWidth = 0;
  std::uint32_t pixelHeight = 0;
  std::uint32_t pixelDepth = 0;
  std::uint32_t layerCount = 0;
  std::uint32_t faceCount = 0;
  std::uint32_t levelCount = 0;
  std::uint32_t supercompressionScheme = 0;
  std::uint32_t dfdByteOffset = 0;
  std::uint32_t dfdByteLength = 0;
  std::uint32_t kvdByteOffset = 0;
  std::uint32_t kvdByteLength = 0;

  // From the first 80 bytes.
  static Ktx2Header parse(std::span<const std::uint8_t> bytes);
  bool operator==(const Ktx2Header&) const = default;
};

// Each value below 2^53.
struct Ktx2LevelIndex {
  std::uint64_t byteOffset = 0;
  std::uint64_t byteLength = 0;
  std::uint64_t uncompressedByteLength = 0;
  bool operator==(const Ktx2LevelIndex&) const = default;
};

struct Ktx2Image {
  Ktx2Header header;
  std::vector<std::uint8_t> bytes;  // after inflation when supercompressed
  std::uint32_t width() const { return header.pixelWidth; }
  std::uint32_t height() const { return header.pixelHeight; }
};

inline constexpr std::uint32_t kKtx2SupercompressionNone = 0;
inline constexpr std::uint32_t kKtx2SupercompressionZstd = 2;

bool isKtx2(std::span<const std::uint8_t> bytes);
// levelCount entries (one when it is 0).
std::vector<Ktx2LevelIndex> parseKtx2LevelIndex(std::span<const std::uint8_t> bytes, const Ktx2Header& header);
// The key/value block; a later equal key replaces the earlier.
std::map<std::string, std::string> parseKtx2KeyValues(std::span<const std::uint8_t> bytes, const Ktx2Header& header);

// Inflates one supercompressed level to exactly `expectedLength` bytes, or fails with a
// Ktx2FormatException.
using Ktx2Inflate =
    std::function<QCoro::Task<std::vector<std::uint8_t>>(std::vector<std::uint8_t> level, std::uint64_t expectedLength)>;

// Inflated levels are never larger than this; a level that claims more is refused before
// anything is decompressed.
inline constexpr std::uint64_t kKtx2MaxInflatedBytes = 268'435'456;

// Zstandard inflation of one level: "zstd inflated to <n> bytes, level says <expected>" when
// the output differs from the expected length.
std::vector<std::uint8_t> inflateKtx2Zstd(std::span<const std::uint8_t> level, std::uint64_t expectedLength);
QCoro::Task<std::vector<std::uint8_t>> inflateKtx2ZstdAsync(std::vector<std::uint8_t> level,
                                                            std::uint64_t expectedLength);

// Reads the single-image container and inflates its level when supercompressed.
QCoro::Task<Ktx2Image> decodeKtx2Async(std::vector<std::uint8_t> bytes, Ktx2Inflate inflate = inflateKtx2ZstdAsync);

}  // namespace mcap_ktx2
