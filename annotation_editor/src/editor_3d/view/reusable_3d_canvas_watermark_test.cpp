#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_watermark.h"

#include <gtest/gtest.h>

namespace annotation_editor {
namespace {

TEST(WatermarkTextureTransform, OffsetIsTheDriftInTilesReducedToAFraction) {
  struct Case {
    QPointF drift;
    QPointF offset;
  };
  const Case cases[] = {{{0, 0}, {0, 0}}, {{96, 48}, {0.25, 0.125}}, {{-96, -48}, {0.75, 0.875}}, {{384 + 192, -384}, {0.5, 0}}};
  for (const auto& c : cases) {
    const auto t = watermarkTextureTransform(c.drift, 384, 768, 192);
    EXPECT_DOUBLE_EQ(t.offset.x(), c.offset.x());
    EXPECT_DOUBLE_EQ(t.offset.y(), c.offset.y());
    EXPECT_EQ(t.repeat, QPointF(2, 0.5));  // one tile pixel per logical pixel
  }
}

}  // namespace
}  // namespace annotation_editor
