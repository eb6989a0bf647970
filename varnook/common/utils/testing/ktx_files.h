#pragma once
// Small KTX 1 files for tests: 8-bit RGB or RGBA levels, rows padded to 4 bytes.
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

namespace varnook::common::testing {

struct KtxSpec {
  std::uint32_t glType = 0x1401, glFormat = 0x1907, glInternalFormat = 0x8051;
  int width = 5, height = 3;
  int levels = 1;
  std::uint32_t faces = 1;
  QByteArray keyValues;
  // The level's bytes; by default every pixel of level l is (10 * l + x, y, 200[, 255]).
  std::function<QByteArray(int level, int width, int height)> levelData;
};

inline void putU32(QByteArray& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

inline QByteArray makeKtx(const KtxSpec& s) {
  QByteArray out("\xABKTX 11\xBB\r\n\x1A\n", 12);
  const int channels = s.glFormat == 0x1908 ? 4 : 3;
  for (std::uint32_t v : {0x04030201u, s.glType, s.glType == 0 ? 1u : 1u, s.glFormat, s.glInternalFormat, s.glFormat,
                          static_cast<std::uint32_t>(s.width), static_cast<std::uint32_t>(s.height), 0u, 0u, s.faces,
                          static_cast<std::uint32_t>(s.levels), static_cast<std::uint32_t>(s.keyValues.size())}) {
    putU32(out, v);
  }
  out.append(s.keyValues);
  for (int l = 0; l < s.levels; ++l) {
    const int w = std::max(1, s.width >> l), h = std::max(1, s.height >> l);
    QByteArray data;
    if (s.levelData) {
      data = s.levelData(l, w, h);
    } else {
      const int stride = (w * channels + 3) & ~3;
      data = QByteArray(stride * h, '\0');
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          char* p = data.data() + y * stride + x * channels;
          p[0] = static_cast<char>(10 * l + x);
          p[1] = static_cast<char>(y);
          p[2] = static_cast<char>(200);
          if (channels == 4) p[3] = static_cast<char>(255);
        }
    }
    putU32(out, static_cast<std::uint32_t>(data.size()));
    out.append(data);
    while (out.size() % 4) out.append('\0');
  }
  return out;
}

}  // namespace varnook::common::testing
