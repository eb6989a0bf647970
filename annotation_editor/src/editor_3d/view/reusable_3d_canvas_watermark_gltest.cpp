// The watermark pass on the real GL stack: black over protected rectangles without a usable
// tile, the tile blended over them otherwise, one seamless pattern across rectangles, and the
// renderer's viewport and scissor left as they were.
#include <gtest/gtest.h>

#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_watermark.h"
#include "platform/async/fake_time.h"
#include "platform/testing/debug_print_capture.h"
#include "platform/testing/gl/offscreen_gl_context.h"

namespace annotation_editor {
namespace {

using ostrel_common::ContentWatermarkTileRgba;
constexpr int kW = 64, kH = 48;

// A 16-pixel tile whose every pixel differs, so a misplaced pattern shows.
ContentWatermarkTileRgba patternTile() {
  ContentWatermarkTileRgba tile;
  tile.side = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const char pixel[] = {char(x * 16), char(y * 16), char(255), char(0x80)};
      tile.bytes.append(pixel, 4);
    }
  return tile;
}

class CanvasWatermarkGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.makeCurrent()) << "no GL 3.3 core context";
    f_ = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
    fbo_ = std::make_unique<QOpenGLFramebufferObject>(kW, kH);
    fbo_->bind();
  }
  void TearDown() override {
    watermark_.reset();
    fbo_.reset();
    gl_.doneCurrent();
  }
  Reusable3dCanvasWatermark& make(std::function<ContentWatermarkTileRgba()> tile) {
    GpuContentProtectionDependencies deps;
    deps.registry = &registry_;
    deps.timers = &timers_;
    deps.tileBuilder = [tile = std::move(tile)](QString, int) -> QCoro::Task<ContentWatermarkTileRgba> {
      auto built = tile();
      co_return built;
    };
    watermark_ = std::make_unique<Reusable3dCanvasWatermark>([] {}, std::move(deps));
    return *watermark_;
  }
  void publish() {
    registry_.publish(this, ostrel_common::ContentWatermarkIdentity{"ann@example.com", "s"},
                      [this] { return std::optional(clock_.nowUtc()); });
  }
  // A grey canvas, as if 3D content had been drawn.
  void paintContent() {
    f_->glDisable(GL_SCISSOR_TEST);
    f_->glViewport(0, 0, kW, kH);
    f_->glClearColor(0.5f, 0.5f, 0.5f, 1);
    f_->glClear(GL_COLOR_BUFFER_BIT);
  }
  QImage pixels() { return fbo_->toImage(); }
  // Pixel of GL window coordinates (origin bottom-left).
  static QRgb at(const QImage& image, int x, int glY) { return image.pixel(x, kH - 1 - glY); }

  platform::testing::OffscreenGlContext gl_;
  QOpenGLFunctions_3_3_Core* f_ = nullptr;
  std::unique_ptr<QOpenGLFramebufferObject> fbo_;
  platform::FakeClock clock_;
  platform::FakeTimerService timers_{clock_};
  ostrel_common::ContentWatermarkRegistry registry_;
  std::unique_ptr<Reusable3dCanvasWatermark> watermark_;
};

TEST_F(CanvasWatermarkGlTest, WithoutIdentityProtectedRectanglesAreBlackAndRendererStateIsKept) {
  auto& watermark = make(patternTile);
  paintContent();
  f_->glViewport(1, 2, 30, 40);
  f_->glScissor(3, 4, 5, 6);
  f_->glDisable(GL_SCISSOR_TEST);
  watermark.renderOnto({QRect(0, 0, 10, 10), QRect(20, 20, 10, 8), QRect(40, 0, 0, 5), QRect(50, 0, 5, -3)}, kH, kW);

  GLint viewport[4], scissor[4];
  f_->glGetIntegerv(GL_VIEWPORT, viewport);
  f_->glGetIntegerv(GL_SCISSOR_BOX, scissor);
  EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{1, 2, 30, 40}));
  EXPECT_EQ(std::vector<GLint>(scissor, scissor + 4), (std::vector<GLint>{3, 4, 5, 6}));
  EXPECT_FALSE(f_->glIsEnabled(GL_SCISSOR_TEST));

  const auto image = pixels();
  EXPECT_EQ(at(image, 0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(at(image, 9, 9), qRgb(0, 0, 0));
  EXPECT_EQ(at(image, 25, 25), qRgb(0, 0, 0));
  EXPECT_EQ(qRed(at(image, 10, 10)), 128);  // just outside
  EXPECT_EQ(qRed(at(image, 40, 2)), 128);   // empty and negative rectangles are skipped
  EXPECT_EQ(qRed(at(image, 52, 0)), 128);
  EXPECT_EQ(watermark.installedTile(), nullptr);

  paintContent();  // nothing to draw into: not touched
  watermark.renderOnto({}, kH, kW);
  watermark.renderOnto({QRect(0, 0, 10, 10)}, 0, kW);
  EXPECT_EQ(qRed(at(pixels(), 0, 0)), 128);
}

TEST_F(CanvasWatermarkGlTest, TileIsBlendedAsOneSeamlessDriftingPattern) {
  auto& watermark = make(patternTile);
  publish();
  paintContent();
  watermark.renderOnto({QRect(0, 0, kW, kH)}, kH, kW);
  ASSERT_NE(watermark.installedTile(), nullptr);
  const auto whole = pixels();
  EXPECT_NE(at(whole, 5, 5), qRgb(128, 128, 128));
  EXPECT_NE(at(whole, 5, 5), qRgb(0, 0, 0));
  EXPECT_EQ(qAlpha(at(whole, 5, 5)), 255);

  paintContent();
  watermark.renderOnto({QRect(0, 0, 32, kH), QRect(32, 0, 32, kH)}, kH, kW);
  EXPECT_EQ(pixels(), whole);

  clock_.advance(std::chrono::seconds(7));  // the drift moves the pattern
  paintContent();
  watermark.renderOnto({QRect(0, 0, kW, kH)}, kH, kW);
  EXPECT_NE(pixels(), whole);
}

TEST_F(CanvasWatermarkGlTest, ATileThatCannotBeInstalledLeavesTheContentBlack) {
  platform::testing::DebugPrintCapture log;
  auto& watermark = make([] { return ContentWatermarkTileRgba{QByteArray(10, 'x'), 16}; });
  publish();
  paintContent();
  watermark.renderOnto({QRect(0, 0, 8, 8)}, kH, kW);
  EXPECT_TRUE(log.printed("Reusable3dCanvasWatermark: failed to install GPU tile: "));
  EXPECT_EQ(at(pixels(), 3, 3), qRgb(0, 0, 0));
  watermark.dispose();
  paintContent();
  watermark.renderOnto({QRect(0, 0, 8, 8)}, kH, kW);
  EXPECT_EQ(qRed(at(pixels(), 3, 3)), 128);
}

}  // namespace
}  // namespace annotation_editor
