#include "annotation_editor/src/editor/utils/coordinates_processors.h"

#include <gtest/gtest.h>

namespace annotation_editor {
namespace {

TEST(CoordinatesProcessorFactory, ClampsThenRoundsByTheImagesRule) {
  struct Case {
    CoordinatesRounding rounding;
    QPointF in;
    QPointF out;
  };
  const Case cases[] = {
      {CoordinatesRounding::snapToPixel, {-3.2, 10.5}, {0, 11}},
      {CoordinatesRounding::snapToPixel, {639.6, 480.4}, {640, 480}},
      {CoordinatesRounding::snapToPixel, {10.49, -0.5}, {10, 0}},
      {CoordinatesRounding::roundToFractionalDigits, {100.123456, 7.77777}, {100.1235, 7.7778}},
      {CoordinatesRounding::roundToFractionalDigits, {700, 500}, {640, 480}},
      {CoordinatesRounding::roundToFractionalDigits, {0.00004, 3}, {0, 3}},
      {CoordinatesRounding::roundToFractionalDigits, {3.14159265, 1}, {3.1416, 1}},
  };
  for (const auto& c : cases) {
    const auto processor = CoordinatesProcessorFactory::get(EditorConfig{c.rounding}, QSizeF(640, 480));
    const QPointF out = processor->process(c.in);
    EXPECT_EQ(out.x(), c.out.x()) << c.in.x() << "," << c.in.y();
    EXPECT_EQ(out.y(), c.out.y()) << c.in.x() << "," << c.in.y();
  }
}

TEST(CoordinatesProcessors, NoOpAndEmptyChainKeepPointsOutsideAnyImage) {
  EXPECT_EQ(NoOpCoordinatesProcessor().process({-50.25, 1e6}), QPointF(-50.25, 1e6));
  EXPECT_EQ(DelegatingCoordinatesProcessor({}).process({-50.25, 1e6}), QPointF(-50.25, 1e6));
}

TEST(CoordinatesProcessors, TwoFactoryCallsGiveEqualProcessors) {
  const EditorConfig config{CoordinatesRounding::snapToPixel};
  EXPECT_EQ(CoordinatesProcessorFactory::get(config, QSizeF(640, 480)),
            CoordinatesProcessorFactory::get(config, QSizeF(640, 480)));
  EXPECT_FALSE(CoordinatesProcessorFactory::get(config, QSizeF(640, 480)) ==
               CoordinatesProcessorFactory::get(config, QSizeF(641, 480)));
}

}  // namespace
}  // namespace annotation_editor
