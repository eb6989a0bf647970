#pragma once
// KTX (version 1) texture files as the server stores camera images: the header, the mip levels
// and their GL formats, checked against the file's length. Uncompressed files must be 8-bit RGB or
// RGBA; compressed ones are passed to the GPU as they are.
#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace varnook::common {

class PooledTexture;

class KtxFormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct KtxLevel {
  QSize size;
  QByteArray data;  // rows padded to 4 bytes for uncompressed levels
};

struct KtxTexture {
  std::uint32_t glType = 0;  // 0 for compressed data
  std::uint32_t glFormat = 0;
  std::uint32_t glInternalFormat = 0;
  std::vector<KtxLevel> levels;  // largest first
  bool isCompressed() const { return glType == 0; }
  QSize size() const { return levels.empty() ? QSize() : levels.front().size; }
};

inline constexpr std::uint32_t kGlUnsignedByte = 0x1401;
inline constexpr std::uint32_t kGlRgb = 0x1907;
inline constexpr std::uint32_t kGlRgba = 0x1908;
inline constexpr std::uint32_t kGlRgba8 = 0x8058;

// Throws KtxFormatException for anything that is not a complete 2D KTX 1 texture.
KtxTexture parseKtx(QByteArrayView bytes);

// The texture's size in the file and the size it was decoded to.
struct TextureSizeInfo {
  QSize original;
  QSize current;
  bool operator==(const TextureSizeInfo&) const = default;
};

// Shrinks the texture to `rate` (0 < rate <= 1) of its size: uncompressed levels are scaled
// smoothly into one RGBA level; compressed textures start at the first mip level no wider than
// that (all levels are kept when none is).
KtxTexture resizedKtx(KtxTexture texture, double rate);

// Kept in the texture's user data under "textureSizeInfo"; none when absent or unreadable.
void setTextureSizeInfo(PooledTexture& texture, const TextureSizeInfo& info);
std::optional<TextureSizeInfo> getTextureSizeInfo(const PooledTexture& texture);

}  // namespace varnook::common
