#include "varnook/common/utils/ktx_texture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/async/timer_service.h"
#include "platform/http/http_client.h"
#include "platform/testing/debug_print_capture.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/task_runner.h"
#include "varnook/common/utils/gl_texture.h"
#include "varnook/common/utils/testing/ktx_files.h"

namespace varnook::common {
namespace {

using platform::testing::FakeResponse;
using platform::testing::FakeServer;
using platform::testing::run;
using testing::KtxSpec;
using testing::makeKtx;

TEST(Ktx, ReadsLevelsAndRefusesWhatIsNoCompleteTwoDimensionalTexture) {
  KtxSpec spec;
  spec.levels = 2;
  spec.keyValues = QByteArray(8, 'k');
  const KtxTexture t = parseKtx(makeKtx(spec));
  EXPECT_FALSE(t.isCompressed());
  ASSERT_EQ(t.levels.size(), 2u);
  EXPECT_EQ(t.size(), QSize(5, 3));
  EXPECT_EQ(t.levels[1].size, QSize(2, 1));
  EXPECT_EQ(t.levels[0].data.size(), 16 * 3);  // 15 bytes a row, padded to 16
  EXPECT_EQ(static_cast<unsigned char>(t.levels[0].data[16 + 3 * 2]), 2);  // (x 2, y 1): red = x

  const QByteArray good = makeKtx(spec);
  KtxSpec cube = spec;
  cube.faces = 6;
  KtxSpec floats = spec;
  floats.glType = 0x1406;
  KtxSpec shortLevel = spec;
  shortLevel.levelData = [](int, int, int) { return QByteArray(4, 'x'); };
  const struct {
    const char* what;
    QByteArray bytes;
  } bad[] = {
      {"empty", {}},
      {"other magic", QByteArray("\xABKTX 20\xBB\r\n\x1A\n").append(QByteArray(60, '\0'))},
      {"truncated", good.left(good.size() - 10)},
      {"header only", good.left(64)},
      {"cube map", makeKtx(cube)},
      {"float pixels", makeKtx(floats)},
      {"level shorter than its rows", makeKtx(shortLevel)},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.what);
    EXPECT_THROW(parseKtx(b.bytes), KtxFormatException);
  }
}

TEST(Ktx, ResizeShrinksPixelsOrSkipsCompressedMipLevels) {
  KtxSpec spec;
  spec.width = 10;
  spec.height = 6;
  const KtxTexture shrunk = resizedKtx(parseKtx(makeKtx(spec)), 0.6);
  EXPECT_EQ(shrunk.size(), QSize(6, 4));
  EXPECT_EQ(shrunk.glFormat, kGlRgba);
  EXPECT_EQ(shrunk.levels[0].data.size(), 6 * 4 * 4);
  EXPECT_EQ(static_cast<unsigned char>(shrunk.levels[0].data[3]), 255);

  KtxSpec compressed;
  compressed.glType = 0;
  compressed.glFormat = 0;
  compressed.glInternalFormat = 0x83F0;  // DXT1 RGB
  compressed.width = compressed.height = 16;
  compressed.levels = 3;
  compressed.levelData = [](int, int w, int h) { return QByteArray(std::max(1, (w + 3) / 4) * std::max(1, (h + 3) / 4) * 8, 'c'); };
  const KtxTexture skipped = resizedKtx(parseKtx(makeKtx(compressed)), 0.6);
  ASSERT_EQ(skipped.levels.size(), 2u);  // 16 > 10, so it starts at 8
  EXPECT_EQ(skipped.size(), QSize(8, 8));
  EXPECT_EQ(resizedKtx(parseKtx(makeKtx(compressed)), 1.0).levels.size(), 3u);
}

QByteArray gzip(const QByteArray& data) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(data.size()))), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(static_cast<qsizetype>(z.total_out));
  deflateEnd(&z);
  return out;
}

TEST(KtxTextureLoader, DownloadsDecodesAndReportsASecondFailureWithoutTheQuery) {
  FakeServer server;
  KtxSpec spec;
  spec.width = 10;
  spec.height = 5;
  const QByteArray file = makeKtx(spec);
  server.on("GET", "/frames/cam_front_000001.ktx", FakeResponse::text(200, file.toStdString()));
  server.on("GET", "/frames/cam_front_000002.ktx.gz", FakeResponse::text(200, gzip(file).toStdString()));
  server.on("GET", "/frames/cam_front_000003.ktx", FakeResponse::text(503, "busy"));
  server.on("GET", "/frames/cam_front_000004.ktx", FakeResponse::text(200, "not a texture"));
  KtxTextureLoader loader(std::make_shared<platform::http::HttpClient>(), platform::QtTimerService::instance());

  for (const char* path : {"/frames/cam_front_000001.ktx?X-Sig=abc", "/frames/cam_front_000002.ktx.gz?X-Sig=abc"}) {
    SCOPED_TRACE(path);
    const auto texture = run(loader.load(server.baseUrl() + path));
    auto* gl = dynamic_cast<GlPooledTexture*>(texture.get());
    ASSERT_TRUE(gl);
    EXPECT_EQ(gl->size(), QSize(6, 3));
    EXPECT_EQ(texture->userData.at("isKtxTexture"), "true");
    EXPECT_EQ(getTextureSizeInfo(*texture), (TextureSizeInfo{QSize(10, 5), QSize(6, 3)}));
  }

  platform::testing::DebugPrintCapture prints;
  const std::size_t before = server.requests().size();
  try {
    run(loader.load(server.baseUrl() + "/frames/cam_front_000003.ktx?X-Sig=secret"));
    FAIL();
  } catch (const KtxNetworkException& e) {
    const std::string plain = server.baseUrl() + "/frames/cam_front_000003.ktx";
    EXPECT_EQ(std::string(e.what()), "KtxNetworkException: KTX texture failed to load after 2 attempt(s): " +
                                         plain.substr(plain.size() - 30));
  }
  EXPECT_EQ(server.requests().size() - before, 2u);
  for (const auto& line : prints.lines()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;

  EXPECT_THROW(run(loader.load(server.baseUrl() + "/frames/cam_front_000004.ktx?s=1")), KtxFormatException);
}

}  // namespace
}  // namespace varnook::common
