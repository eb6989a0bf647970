// Reads arbitrary bytes as a KTX texture file. The reader may refuse the input only with its
// typed format error; every texture read keeps its levels inside the input and shrinks cleanly.
#include <QByteArrayView>
#include <cstdint>

#include "varnook/common/utils/ktx_texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnook::common;
  try {
    const KtxTexture texture = parseKtx(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    qsizetype total = 0;
    for (const auto& level : texture.levels) total += level.data.size();
    if (texture.levels.empty() || total > static_cast<qsizetype>(size)) __builtin_trap();
    // Keep the decode small enough for the fuzzer's memory limit.
    if (!texture.isCompressed() && static_cast<qint64>(texture.size().width()) * texture.size().height() <= (1 << 20)) {
      const KtxTexture shrunk = resizedKtx(texture, 0.6);
      if (shrunk.levels.empty()) __builtin_trap();
    }
  } catch (const KtxFormatException&) {
  }
  return 0;
}
