#include "varnook/common/annotated_image/annotated_image.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/testing/qt_test_env.h"

#include "platform/http/http_client.h"
#include "platform/testing/fake_server.h"
#include "varnook/common/utils/network_image_loader.h"

namespace varnook::common {
namespace {

using platform::testing::FakeResponse;
using platform::testing::FakeServer;

std::string png(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

bool spinUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

TEST(AnnotatedImageUrls, LargestThumbnailNotWiderThanTheView) {
  const std::vector<QString> sized{"https://cdn.x/items/t/100x75/a.jpg", "https://cdn.x/items/t/200x150/a.jpg",
                                   "https://cdn.x/items/t/400x300/a.jpg"};
  const QString media = "https://cdn.x/items/a.jpg";
  struct Case {
    std::vector<QString> thumbnails;
    std::optional<double> size;
    bool allow;
    QString expected;
  };
  const Case cases[] = {
      {sized, 250, true, sized[1]},
      {sized, 50, true, sized[0]},  // none fits: the first
      {sized, 1000, true, sized[2]},
      {sized, 250, false, media},
      {sized, std::nullopt, true, media},
      {{sized[0], "https://cdn.x/v/clip.MP4", sized[2]}, 1000, true, "https://cdn.x/v/clip.MP4"},
      {{"https://cdn/short.jpg", sized[1]}, 250, true, media},  // too few pieces: the media itself
      {{"https://cdn.x/items/t/small/a.jpg", sized[0]}, 250, true, sized[0]},  // no width: skipped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.toStdString());
    EXPECT_EQ(chooseAnnotatedImageUrl(media, c.thumbnails, c.size, c.allow), c.expected);
  }

  const QString droid = "https://h/DROID/1k-sample/ep7/recordings/MP4/front.mp4";
  const auto derived = annotatedImageThumbnailUrls(droid, std::nullopt, std::nullopt);
  ASSERT_TRUE(derived);
  ASSERT_EQ(derived->size(), 4u);
  EXPECT_EQ(derived->front(), "https://h/DROID/1k-sample/ep7/thumbnail-100.webp");
  EXPECT_EQ(chooseAnnotatedImageUrl(droid, derived, 300, true), "https://h/DROID/1k-sample/ep7/thumbnail-200.webp");
  EXPECT_EQ(annotatedImageThumbnailUrls(media, std::vector<QString>{}, QString("https://s/still.jpg")),
            (std::vector<QString>{"https://s/still.jpg"}));
}

TEST(AnnotatedImageUrls, FocusRectangleIsZoomedIntoTheMiddleOfTheSquare) {
  const auto t = annotatedImageFocusTransform(1000, 1000, QRectF(300, 200, 100, 50));
  EXPECT_DOUBLE_EQ(t.zoom, 8);
  // The rectangle lands 800 × 400, centred.
  EXPECT_DOUBLE_EQ(300 * t.zoom + t.dx, 100);
  EXPECT_DOUBLE_EQ(200 * t.zoom + t.dy, 300);
}

class AnnotatedImageBlocTest : public ::testing::Test {
 protected:
  FakeServer server;
  std::shared_ptr<NetworkImageLoader> loader =
      std::make_shared<NetworkImageLoader>(std::make_shared<platform::http::HttpClient>());
  QString url(const std::string& path) const { return QString::fromStdString(server.baseUrl() + path); }
};

TEST_F(AnnotatedImageBlocTest, LoadsImagesAndHandsOtherMediaOn) {
  server.on("GET", "/a.png", FakeResponse::text(200, png({40, 30}), "image/png"));
  AnnotatedImageBloc bloc(loader);
  bloc.add(AnnotatedImageNetworkImageRequested{url("/a.png"), std::nullopt, 300, true});
  ASSERT_TRUE(spinUntil([&] { return std::holds_alternative<AnnotatedImageSuccess>(bloc.state()); }));
  EXPECT_EQ(std::get<AnnotatedImageSuccess>(bloc.state()).image.size(), QSize(40, 30));

  AnnotatedImageBloc video(loader);
  video.add(AnnotatedImageNetworkImageRequested{url("/clip.mp4"), std::nullopt, 300, true});
  ASSERT_TRUE(spinUntil([&] { return std::holds_alternative<AnnotatedImageUseVideoThumbnail>(video.state()); }));
  AnnotatedImageBloc other(loader);
  other.add(AnnotatedImageNetworkImageRequested{url("/scan.tiff"), std::nullopt, 300, true});
  ASSERT_TRUE(
      spinUntil([&] { return std::holds_alternative<AnnotatedImageUseWidgetThatLoadsByItSelf>(other.state()); }));

  AnnotatedImageBloc broken(loader);
  broken.add(AnnotatedImageNetworkImageRequested{url("/missing.png"), std::nullopt, 300, true});
  ASSERT_TRUE(spinUntil([&] { return std::holds_alternative<AnnotatedImageFailure>(broken.state()); }));
}

TEST_F(AnnotatedImageBlocTest, SizeChangesActOnlyOnAShownImageAndKeepItOnFailure) {
  FakeResponse held = FakeResponse::text(200, png({10, 10}), "image/png");
  held.holdUntil = "go";
  server.on("GET", "/t/x/100x100/a.png", held);
  server.on("GET", "/t/x/400x400/a.png", FakeResponse::json(500, "{}"));
  const std::vector<QString> thumbnails{url("/t/x/100x100/a.png"), url("/t/x/400x400/a.png")};
  AnnotatedImageBloc bloc(loader);
  bloc.add(AnnotatedImageNetworkImageRequested{url("/full.png"), thumbnails, 150, true});
  ASSERT_TRUE(spinUntil([&] { return std::holds_alternative<AnnotatedImageLoading>(bloc.state()); }));
  bloc.add(AnnotateImageSizeChanged{url("/full.png"), thumbnails, 500});
  QCoreApplication::processEvents();
  EXPECT_EQ(bloc.lastUrl(), thumbnails[0]);  // ignored while loading
  server.release("go");
  ASSERT_TRUE(spinUntil([&] { return std::holds_alternative<AnnotatedImageSuccess>(bloc.state()); }));
  const auto shown = std::get<AnnotatedImageSuccess>(bloc.state()).image.cacheKey();

  bloc.add(AnnotateImageSizeChanged{url("/full.png"), thumbnails, 500});
  ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 2; }));
  platform::testing::pumpEvents(200);  // let the failed answer arrive
  EXPECT_EQ(bloc.lastUrl(), thumbnails[1]);
  ASSERT_TRUE(std::holds_alternative<AnnotatedImageSuccess>(bloc.state()));
  EXPECT_EQ(std::get<AnnotatedImageSuccess>(bloc.state()).image.cacheKey(), shown);
}

TEST(AnnotatedImageDrawables, ClassificationsAreNotDrawnAndLendTheirAcceptedLabels) {
  AnnotationFields accepted, rejected, boxFields;
  accepted.status = AnnotationStatus::accepted;
  rejected.status = AnnotationStatus::rejected;
  boxFields.children = {std::make_shared<Classification>(std::make_shared<ClassificationData>("red", "colour"), accepted),
                        std::make_shared<Classification>(std::make_shared<ClassificationData>("blue", "colour"), rejected)};
  const std::vector<AnnotationPtr> annotations{
      std::make_shared<Box>(std::make_shared<BoxData>(0, 0, 5, 5), boxFields, "car"),
      std::make_shared<Classification>(std::make_shared<ClassificationData>("day", "time"), accepted)};
  const auto drawables = annotatedImageDrawables(annotations, std::nullopt);
  ASSERT_EQ(drawables.size(), 1u);
  EXPECT_EQ(drawables[0].childLabels, std::vector<std::string>{"red"});
  EXPECT_EQ(drawables[0].fillOpacity, 0);
}

}  // namespace
}  // namespace varnook::common
