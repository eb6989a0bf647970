// The video reaches the screen: libmpv renders a generated clip into the widget's framebuffer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "ostrel_video_player/native_video_view.h"
#include "ostrel_video_player/testing/y4m_clip.h"
#include "ostrel_video_player/video_player_widget.h"

namespace ostrel_video_player {
namespace {

TEST(NativeVideoViewGlTest, DrawsTheClipsFramesInsideTheFittedBox) {
  QTemporaryDir dir;
  const QString path = testing::writeY4mClip(dir.path(), 25, 64, 48, [](int) { return 200; });
  VideoPlayerWidget view({.source = QUrl::fromLocalFile(path)});
  view.resize(320, 320);
  view.show();
  QElapsedTimer t;
  t.start();
  // The player reports the length before the picture size: wait for both and a few frames.
  while ((view.shown() != VideoPlayerWidget::Shown::video || !view.videoView() || view.videoView()->framesDrawn() < 3 ||
          view.videoRect().height() != 240) &&
         t.elapsed() < 8000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  ASSERT_EQ(view.shown(), VideoPlayerWidget::Shown::video);
  ASSERT_NE(view.videoView(), nullptr);
  EXPECT_EQ(view.videoRect(), QRect(0, 40, 320, 240));
  QImage frame;
  for (int i = 0; i < 50; ++i) {
    frame = view.videoView()->grabFramebuffer();
    if (qGray(frame.pixel(frame.width() / 2, frame.height() / 2)) > 150) break;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // The clip is read as video-range luma: 200 is shown as (200 - 16) × 255 / 219.
  EXPECT_NEAR(qGray(frame.pixel(frame.width() / 2, frame.height() / 2)), 214, 6);
  EXPECT_EQ(frame.size(), QSize(320, 240)) << "the output is the fitted box";
}

}  // namespace
}  // namespace ostrel_video_player
