#include "ostrel_ui_kit/components/platform_specific/web/media/ui_kit_web_media.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using MediaTest = OsThemeTest<true>;

TEST(IsVideoUrlTest, PathExtensions) {
  struct Case {
    const char* url;
    bool video;
  };
  const Case cases[] = {
      {"https://cdn.example/clip.MP4?sig=abc&exp=1", true},
      {"https://cdn.example/a/b.webm#t=3", true},
      {"/local/file.mkv", true},
      {"https://cdn.example/clip.mp4.jpg", false},
      {"https://cdn.example/frame.png", false},
      {"http://[::1", false},  // does not parse
      {".mp", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isVideoUrl(c.url), c.video) << c.url;
}

TEST_F(MediaTest, SlideshowAdvancesUnlessItHasVideo) {
  UIKitImageSlideshow images({.urls = {"https://x/a.jpg", "https://x/b.jpg"}, .autoPlay = true});
  EXPECT_TRUE(images.advancesAutomatically());
  images.setCurrentPage(2);
  EXPECT_EQ(images.currentPage(), 0);  // loops
  UIKitImageSlideshow withVideo({.urls = {"https://x/a.jpg", "https://x/b.mp4"}, .autoPlay = true});
  EXPECT_FALSE(withVideo.advancesAutomatically());
  UIKitImageSlideshow allowed({.urls = {"https://x/a.jpg", "https://x/b.mp4"}, .autoPlay = true, .autoPlayWithVideos = true});
  EXPECT_TRUE(allowed.advancesAutomatically());
  allowed.setCurrentPage(1);
  EXPECT_TRUE(allowed.currentIsVideo());
  UIKitImageSlideshow empty({.autoPlay = true});
  EXPECT_FALSE(empty.hasVideo());
  EXPECT_FALSE(empty.advancesAutomatically());
  EXPECT_FALSE(empty.currentIsVideo());
}

TEST_F(MediaTest, SlideshowTimerMovesThePage) {
  UIKitImageSlideshow s({.urls = {"https://x/a.jpg", "https://x/b.jpg"}, .autoPlay = true});
  s.show();
  EXPECT_TRUE(platform::testing::waitUntil([&] { return s.currentPage() == 1; }, 4000));
}

void doubleClick(QWidget* w) {
  const QPoint at(10, 10);
  QTest::mousePress(w, Qt::LeftButton, {}, at);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
  QTest::mousePress(w, Qt::LeftButton, {}, at);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(w, &dbl);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

TEST_F(MediaTest, ImageCardTapAndOpen) {
  int taps = 0;
  int opens = 0;
  UIKitWebImageCard openOnly({.image = new QLabel("img"), .caption = "", .onOpen = [&] { ++opens; }});
  openOnly.resize(200, 200);
  QTest::mouseClick(&openOnly, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::keyClick(&openOnly, Qt::Key_Return);
  EXPECT_EQ(opens, 2);
  UIKitWebImageCard both({.image = new QLabel("img"), .caption = "", .onTap = [&] { ++taps; }, .onOpen = [&] { ++opens; }});
  both.resize(200, 200);
  QTest::mouseClick(&both, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(taps, 1);
  doubleClick(&both);
  EXPECT_EQ(opens, 3);
  QTest::keyClick(&both, Qt::Key_Space);
  EXPECT_EQ(opens, 4);
  UIKitWebImageCard inert({.image = new QLabel("img"), .caption = "c"});
  EXPECT_EQ(inert.focusPolicy(), Qt::NoFocus);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&inert, &enter);
  EXPECT_FALSE(inert.highlighted());
}

TEST_F(MediaTest, PreviewCellsByKind) {
  int built = 0;
  std::unique_ptr<QWidget> row(datasetImagesPreview({"https://x/a.jpg", "https://x/b.mov", "https://x/c.png"}, [] {},
                                                    [&](const QString& url) {
                                                      ++built;
                                                      return new QLabel(url);
                                                    }));
  EXPECT_EQ(built, 2);
  EXPECT_EQ(row->findChildren<UIKitWebVideoThumbnail*>().size(), 1);
}

TEST_F(MediaTest, SkeletonKeysAndInfoLabel) {
  UIKitWebImageCardSkeleton skeleton;
  for (const char* key : {"os-image-card-skeleton-preview", "os-image-card-skeleton-status",
                          "os-image-card-skeleton-primary-meta", "os-image-card-skeleton-secondary-meta"}) {
    EXPECT_NE(skeleton.findChild<QWidget*>(key), nullptr) << key;
  }
  EXPECT_EQ(datasetInfoLabel(UIKitIcon::fromCodePoint(0x23, UIKitIconFamily::light), std::nullopt, "Items"), nullptr);
  std::unique_ptr<QWidget> label(datasetInfoLabel(UIKitIcon::fromCodePoint(0x23, UIKitIconFamily::light), QString("12"), "Items"));
  EXPECT_NE(label, nullptr);
}

}  // namespace
