#include "varnook/common/utils/ktx_texture.h"

#include <QImage>
#include <QString>
#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstring>

#include "varnook/common/utils/texture_pool.h"

namespace varnook::common {

namespace {

constexpr std::array<std::uint8_t, 12> kIdentifier = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31,
                                                       0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::size_t kHeaderSize = 64;
constexpr std::uint32_t kMaxDimension = 1 << 15;

class Reader {
 public:
  Reader(QByteArrayView bytes, bool swap) : bytes_(bytes), swap_(swap) {}
  std::uint32_t u32(std::size_t at) const {
    if (at + 4 > static_cast<std::size_t>(bytes_.size())) throw KtxFormatException("KTX file is truncated");
    std::uint32_t v;
    std::memcpy(&v, bytes_.data() + at, 4);
    return swap_ ? __builtin_bswap32(v) : v;
  }

 private:
  QByteArrayView bytes_;
  bool swap_;
};

std::size_t pad4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

int channelsOf(std::uint32_t glFormat) { return glFormat == kGlRgba ? 4 : 3; }

}  // namespace

KtxTexture parseKtx(QByteArrayView bytes) {
  if (static_cast<std::size_t>(bytes.size()) < kHeaderSize ||
      std::memcmp(bytes.data(), kIdentifier.data(), kIdentifier.size()) != 0) {
    throw KtxFormatException("Not a KTX file");
  }
  std::uint32_t endianness;
  std::memcpy(&endianness, bytes.data() + 12, 4);
  if (endianness != 0x04030201 && endianness != 0x01020304) throw KtxFormatException("KTX file has no valid byte order");
  const Reader r(bytes, endianness == 0x01020304);

  KtxTexture out;
  out.glType = r.u32(16);
  const std::uint32_t glTypeSize = r.u32(20);
  out.glFormat = r.u32(24);
  out.glInternalFormat = r.u32(28);
  const std::uint32_t width = r.u32(36);
  const std::uint32_t height = r.u32(40);
  const std::uint32_t depth = r.u32(44);
  const std::uint32_t arrayElements = r.u32(48);
  const std::uint32_t faces = r.u32(52);
  const std::uint32_t mipLevels = std::max<std::uint32_t>(1, r.u32(56));
  const std::uint32_t keyValueBytes = r.u32(60);

  if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension || depth > 1 || arrayElements > 1 ||
      faces != 1) {
    throw KtxFormatException("Only 2D KTX textures are supported");
  }
  if (mipLevels > 32) throw KtxFormatException("KTX file has too many mip levels");
  if (!out.isCompressed() &&
      (out.glType != kGlUnsignedByte || glTypeSize != 1 || (out.glFormat != kGlRgb && out.glFormat != kGlRgba))) {
    throw KtxFormatException("Unsupported KTX pixel format");
  }

  std::size_t at = kHeaderSize + static_cast<std::size_t>(keyValueBytes);
  for (std::uint32_t level = 0; level < mipLevels; ++level) {
    const QSize size(static_cast<int>(std::max<std::uint32_t>(1, width >> level)),
                     static_cast<int>(std::max<std::uint32_t>(1, height >> level)));
    const std::size_t imageSize = r.u32(at);
    at += 4;
    if (imageSize > static_cast<std::size_t>(bytes.size()) - std::min(at, static_cast<std::size_t>(bytes.size()))) {
      throw KtxFormatException("KTX file is truncated");
    }
    if (!out.isCompressed()) {
      const std::size_t stride = pad4(static_cast<std::size_t>(size.width()) * channelsOf(out.glFormat));
      if (imageSize < stride * static_cast<std::size_t>(size.height())) throw KtxFormatException("KTX level is too short");
    } else if (imageSize == 0) {
      throw KtxFormatException("KTX level is empty");
    }
    out.levels.push_back({size, QByteArray(bytes.data() + at, static_cast<qsizetype>(imageSize))});
    at = pad4(at + imageSize);
  }
  return out;
}

KtxTexture resizedKtx(KtxTexture texture, double rate) {
  if (!(rate > 0 && rate < 1) || texture.levels.empty()) return texture;
  const QSize original = texture.size();
  const QSize target(std::max(1, static_cast<int>(std::lround(original.width() * rate))),
                     std::max(1, static_cast<int>(std::lround(original.height() * rate))));
  if (texture.isCompressed()) {
    for (std::size_t i = 0; i < texture.levels.size(); ++i) {
      if (texture.levels[i].size.width() <= target.width()) {
        texture.levels.erase(texture.levels.begin(), texture.levels.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    return texture;
  }
  const KtxLevel& base = texture.levels.front();
  const int channels = channelsOf(texture.glFormat);
  const auto stride = static_cast<qsizetype>(pad4(static_cast<std::size_t>(base.size.width()) * channels));
  const QImage source(reinterpret_cast<const uchar*>(base.data.constData()), base.size.width(), base.size.height(), stride,
                      channels == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  const QImage scaled = source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGBA8888);
  KtxTexture out;
  out.glType = kGlUnsignedByte;
  out.glFormat = kGlRgba;
  out.glInternalFormat = kGlRgba8;
  // RGBA rows are always 4-byte aligned: copy them without the image's own padding.
  QByteArray data;
  data.reserve(static_cast<qsizetype>(target.width()) * target.height() * 4);
  for (int y = 0; y < scaled.height(); ++y) {
    data.append(reinterpret_cast<const char*>(scaled.constScanLine(y)), static_cast<qsizetype>(scaled.width()) * 4);
  }
  out.levels.push_back({target, std::move(data)});
  return out;
}

void setTextureSizeInfo(PooledTexture& texture, const TextureSizeInfo& info) {
  texture.userData["textureSizeInfo"] = QStringLiteral("%1x%2/%3x%4")
                                            .arg(info.original.width())
                                            .arg(info.original.height())
                                            .arg(info.current.width())
                                            .arg(info.current.height())
                                            .toStdString();
}

std::optional<TextureSizeInfo> getTextureSizeInfo(const PooledTexture& texture) {
  const auto it = texture.userData.find("textureSizeInfo");
  if (it == texture.userData.end()) return std::nullopt;
  const QStringList parts = QString::fromStdString(it->second).split(QRegularExpression(QStringLiteral("[x/]")));
  if (parts.size() != 4) return std::nullopt;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].toInt(&ok);
    if (!ok) return std::nullopt;
  }
  return TextureSizeInfo{QSize(v[0], v[1]), QSize(v[2], v[3])};
}

}  // namespace varnook::common
