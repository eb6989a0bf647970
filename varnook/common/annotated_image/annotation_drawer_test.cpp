#include "varnook/common/annotated_image/annotation_drawer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace varnook::common {
namespace {

AnnotationPtr box(AnnotationFields fields = {}) {
  return std::make_shared<Box>(std::make_shared<BoxData>(2, 2, 10, 10), std::move(fields));
}

AnnotationPtr classification(const std::string& label, AnnotationStatus status) {
  AnnotationFields fields;
  fields.status = status;
  return std::make_shared<Classification>(std::make_shared<ClassificationData>(label, "kind"), fields);
}

int maxAlpha(const QImage& image) {
  int best = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) best = std::max(best, qAlpha(image.pixel(x, y)));
  }
  return best;
}

template <class Draw>
QImage paint(Draw draw, int size = 40) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  draw(p);
  return image;
}

TEST(AnnotationDrawer, CuboidFacesFollowWhichEdgesAreOutermost) {
  // The end edge lies left of both the near and the far edge: its face with the far edge hides.
  const CuboidData leftEnd(Edge{50, {10, 60}}, Edge{20, {12, 58}}, Edge{80, {15, 55}}, Edge{40, {14, 50}});
  const auto faces = cuboidFaces(leftEnd);
  auto stroked = [&](CuboidFace face) {
    for (const auto& f : faces) {
      if (f.face == face) return f.stroked;
    }
    return false;
  };
  EXPECT_TRUE(stroked(CuboidFace::front));
  EXPECT_FALSE(stroked(CuboidFace::back));
  EXPECT_FALSE(stroked(CuboidFace::endFar));
  EXPECT_TRUE(stroked(CuboidFace::nearSide));  // near lies between side and end
  // Front second ends lower than the back ones, front first ends higher: both caps hide.
  EXPECT_FALSE(stroked(CuboidFace::secondY));
  EXPECT_FALSE(stroked(CuboidFace::firstY));
}

TEST(AnnotationDrawer, StrokesKeepTheirScreenWidthAndBotBoxesAreMarkedOnlyWhenUnedited) {
  const auto stroke = AnnotationDrawer::strokePaint(Qt::red, 0.5, 6, 2);
  EXPECT_DOUBLE_EQ(stroke.strokeWidth, 3);
  EXPECT_EQ(stroke.strokeCap, Qt::SquareCap);
  EXPECT_NEAR(stroke.color.alphaF(), 0.5, 0.01);

  struct Case {
    const char* author;
    std::optional<bool> wasEdited;
    bool marking;
    bool dashed;
  };
  const Case cases[] = {{"Ostrel Bot", false, true, true},
                        {"Ostrel Bot", std::nullopt, true, false},
                        {"Ostrel Bot", true, true, false},
                        {"Ostrel Bot", false, false, false},
                        {"Ann", false, true, false}};
  for (const auto& c : cases) {
    AnnotationFields fields;
    fields.annotatorName = c.author;
    fields.wasEdited = c.wasEdited;
    const auto item = AnnotationDrawer::withColor(
        *box(fields), {.color = QColor(Qt::red), .markBotAnnotations = c.marking});
    EXPECT_EQ(item.showDashedOverlay, c.dashed) << c.author;
    EXPECT_EQ(item.fillOpacity, 0);
  }
}

TEST(AnnotationDrawer, MasksFillAndOutlineByTheirOpacities) {
  ostrel_common::PolygonPaintConfig config;
  auto full = std::make_shared<ostrel_common::SegmentationMask2D>(ostrel_common::SegmentationMask2D::full(20, 20));
  auto empty = std::make_shared<ostrel_common::SegmentationMask2D>(ostrel_common::SegmentationMask2D::empty(20, 20));
  auto drawMask = [&](std::shared_ptr<ostrel_common::SegmentationMask2D> mask, double fill, double stroke) {
    ostrel_common::AnnotationDataWithColor item;
    item.annotationData = std::make_shared<ostrel_common::ObjectMaskAnnotationData>(std::move(mask));
    item.color = Qt::red;
    return paint([&](QPainter& p) {
      AnnotationDrawer::drawUsingAnnotationDataWithColor(p, item, config, 1, 2, fill, stroke);
    });
  };
  EXPECT_EQ(maxAlpha(drawMask(empty, 1, 1)), 0);
  // Stroke opacity 0: filled only, so the edge is no stronger than the inside.
  EXPECT_NEAR(qAlpha(drawMask(full, 0.5, 0).pixel(0, 0)), 128, 3);
  EXPECT_GT(qAlpha(drawMask(full, 0.5, 1).pixel(0, 0)), 200);

  // A run-length mask's dashed frame uses the fill opacity: at 0 nothing shows.
  ostrel_common::AnnotationDataWithColor rle;
  rle.annotationData = std::make_shared<ostrel_common::ImageSegmentationAnnotationData>(
      ostrel_common::SegmentationMaskRle(40, 40, ostrel_common::Rect::fromLTWH(4, 4, 20, 20),
                                         std::make_shared<ostrel_common::SegmentationMaskRle::RunList>(
                                             ostrel_common::SegmentationMaskRle::RunList{0, 400})));
  rle.color = Qt::red;
  EXPECT_EQ(maxAlpha(paint([&](QPainter& p) {
              AnnotationDrawer::drawUsingAnnotationDataWithColor(p, rle, config, 1, 2, 0.0, 1.0);
            })),
            0);
  EXPECT_GT(maxAlpha(paint([&](QPainter& p) {
              AnnotationDrawer::drawUsingAnnotationDataWithColor(p, rle, config, 1, 2, 1.0, 1.0);
            })),
            200);
}

TEST(AnnotationCroppingUtils, LargestConfiguredDistanceOfAcceptedLabels) {
  AnnotationFields fields;
  fields.children = {classification("Car", AnnotationStatus::accepted),
                     classification("truck", AnnotationStatus::rejected)};
  const auto annotation = box(fields);
  const std::vector<CropRangeConfig> configs{{{"car", "bus"}, 20}, {{"CAR"}, 35}, {{"truck"}, 90}};
  EXPECT_EQ(AnnotationCroppingUtils::getCropFromCameraDistanceFromAnnotation(*annotation, configs), 35);
  EXPECT_EQ(AnnotationCroppingUtils::getCropFromCameraDistanceFromAnnotation(*annotation, {}), std::nullopt);
  EXPECT_EQ(AnnotationCroppingUtils::getCropFromCameraDistanceFromAnnotation(*annotation, {{{"car"}, 0}}),
            std::nullopt);
  ostrel_common::AnnotationDataWithColorAndChildLabels drawable;
  drawable.childLabels = {"Bus", "tram"};
  EXPECT_EQ(AnnotationCroppingUtils::getCropFromCameraDistanceFromAnnotationDataWithColorAndChildrenLabels(drawable,
                                                                                                           configs),
            20);
}

}  // namespace
}  // namespace varnook::common
