// Draws a decoded frame's texture through a real GL context (run under Xvfb with Mesa).
#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLTexture>

#include "mcap_video_decode/src/video_frame_view.h"
#include "platform/testing/qt_test_env.h"

namespace mcap_video_decode {
namespace {

using platform::testing::waitUntil;

TEST(VideoFrameViewGl, PaintsTheFrameContainedAndCentred) {
  VideoFrameView view(nullptr, BoxFit::contain, FilterQuality::none);
  view.resize(200, 100);
  view.show();
  ASSERT_TRUE(waitUntil([&] { return view.isValid(); })) << "no GL context";

  view.makeCurrent();
  QImage red(50, 50, QImage::Format_RGBA8888);
  red.fill(QColor(255, 0, 0));
  auto texture = std::make_shared<QOpenGLTexture>(red);
  bool released = false;
  view.setFrame(std::make_shared<TextureVideoFrame>(texture->textureId(), 50, 50, 0, [&] { released = true; }));
  view.doneCurrent();

  const QImage shot = view.grabFramebuffer();
  ASSERT_EQ(shot.size(), QSize(200, 100) * view.devicePixelRatioF());
  const qreal r = view.devicePixelRatioF();
  // A 50x50 frame in a 200x100 box is drawn as 100x100 between x = 50 and x = 150.
  EXPECT_EQ(QColor(shot.pixel(int(100 * r), int(50 * r))).red(), 255);
  EXPECT_EQ(QColor(shot.pixel(int(60 * r), int(10 * r))).red(), 255);
  // Outside the frame the view stays cleared (black, or transparent where the surface has alpha).
  EXPECT_EQ(QColor(shot.pixel(int(10 * r), int(50 * r))).red(), 0);
  EXPECT_EQ(QColor(shot.pixel(int(190 * r), int(50 * r))).red(), 0);
  EXPECT_EQ(view.frameRect(), QRectF(50, 0, 100, 100));

  view.makeCurrent();
  view.setFrame(nullptr);
  texture.reset();
  view.doneCurrent();
  EXPECT_TRUE(released);
}

}  // namespace
}  // namespace mcap_video_decode
