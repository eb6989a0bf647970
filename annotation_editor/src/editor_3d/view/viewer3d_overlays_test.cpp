#include "annotation_editor/src/editor_3d/view/viewer3d_overlays.h"

#include <gtest/gtest.h>

namespace annotation_editor {
namespace {

TEST(SideViewsOverlayTest, LinesAndLabelsFollowThePaneLayout) {
  const auto g = SideViewsLayoutOverlayGeometry::of(1000, 600);
  ASSERT_EQ(g.lines.size(), 4u);
  EXPECT_EQ(g.lines[0], QLineF(700, 0, 700, 600));
  const double ys[] = {180, 360, 540};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(g.lines[i + 1].y1(), ys[i], 1e-9);
    EXPECT_NEAR(g.lines[i + 1].x1(), 700, 1e-9);
    EXPECT_NEAR(g.lines[i + 1].length(), 300, 1e-9);
  }
  ASSERT_EQ(g.labels.size(), 3u);
  const QPointF at[] = {{708, 6}, {708, 186}, {708, 366}};
  const char* names[] = {"Left", "Rear", "Top"};
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(g.labels[j].first.x(), at[j].x(), 1e-9);
    EXPECT_NEAR(g.labels[j].first.y(), at[j].y(), 1e-9);
    EXPECT_EQ(g.labels[j].second, names[j]);
  }
}

TEST(CameraJoystickTest, MovementBoostsOnlyWhenHeldStillAtFullDeflection) {
  struct Case {
    QPointF offset;
    long long ticks;
    double forward, left;
  };
  const double slow = 3 * 0.033, fast = 16 * 0.033;
  for (const auto& c : std::vector<Case>{{{0, -1}, 0, slow, 0},
                                         {{0, -1}, 30, slow, 0},   // 30 < 30.30...
                                         {{0, -1}, 31, fast, 0},   // the 32nd update
                                         {{1, 0}, 31, 0, -fast},   // pushing right moves right
                                         {{0, -0.948}, 100, 0.948 * slow, 0}}) {  // 0.8987 < 0.9
    const auto step = JoystickMovementStep::of(c.offset, c.ticks);
    EXPECT_NEAR(step.forward, c.forward, 1e-9) << c.ticks;
    EXPECT_NEAR(step.left, c.left, 1e-9) << c.ticks;
  }
  const auto [pitch, yaw] = joystickRotationStep(QPointF(1, -1));
  EXPECT_NEAR(pitch, 0.01727875959474386, 1e-15);
  EXPECT_NEAR(yaw, -0.01727875959474386, 1e-15);
}

}  // namespace
}  // namespace annotation_editor
