#include "ostrel_common/unified_timeline/cuboid_markers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

namespace ostrel_common {
namespace {

using namespace cuboid_marker_detail;

TEST(CuboidMarkersTest, LabelsAndStateLines) {
  EXPECT_EQ(CuboidTimelineLabels::framesInGap(3, 5), "Frame 4");
  EXPECT_EQ(CuboidTimelineLabels::framesInGap(3, 9), QString::fromUtf8("Frames 4–8"));
  EXPECT_EQ(CuboidTimelineLabels::fillThisGap(5), QString::fromUtf8("Fill this gap · 5 frames"));
  EXPECT_EQ(CuboidTimelineLabels::leaveThisGapEmpty(1), QString::fromUtf8("Leave this gap empty · removes 1 auto-filled cuboid"));

  TimelineFrameData none;
  none.hasUniqueSize = true;
  EXPECT_EQ(stateLine(none), "No cuboid on this frame");
  TimelineFrameData filled;
  filled.hasCuboid = filled.isKeyFrameMode = filled.isAutoFilled = true;
  filled.visibilityState = FrameVisibilityState::notLoaded;
  EXPECT_EQ(stateLine(filled), QString::fromUtf8("Auto-filled frame · Frame data is not loaded"));
  filled.cuboidGaps = {{3, 9, true, 4}, {9, 11, false, 0}};
  const auto lines = gapLines(filled);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], QString::fromUtf8("Frames 4–8 · Ostrel fills this gap"));
  EXPECT_EQ(lines[1], QString::fromUtf8("Frame 10 · No cuboids are added in this gap"));
  EXPECT_TRUE(accessibilityLabel(filled).startsWith(QString::fromUtf8("Auto-filled frame · Frame data is not loaded. Frames")));

  QWidget context;
  TimelineFrameData active;
  active.isActiveFrame = true;
  EXPECT_EQ(markerColor(active, &context), QRgb(0xFFA422E1));
  EXPECT_EQ(markerColor(none, &context), ostrel_ui_kit::UIKitColor::getWebBorderColor(&context));
}

TEST(CuboidMarkersTest, PaintedShapes) {
  QWidget context;
  auto render = [&](const TimelineFrameData& f) {
    QImage image(16, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintCuboidMarker(p, f, &context);
    return image;
  };
  TimelineFrameData none;
  none.hasUniqueSize = true;
  const QImage noCuboid = render(none);
  EXPECT_NE(qAlpha(noCuboid.pixel(6, 5)), 0);
  EXPECT_EQ(qAlpha(noCuboid.pixel(10, 5)), 0) << "no unique-size ring without a cuboid";
  TimelineFrameData hollow;
  hollow.hasCuboid = true;
  hollow.visibilityState = FrameVisibilityState::notLoaded;
  hollow.linksToNext = true;
  const QImage h = render(hollow);
  EXPECT_EQ(h.pixel(6, 5), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppToolbarColor(&context)).rgba());
  EXPECT_NE(qAlpha(h.pixel(14, 5)), 0) << "the link to the next frame";
}

TEST(CuboidMarkersTest, PinnedPopupOffersTheGapActions) {
  QWidget host;
  host.resize(200, 120);
  std::vector<TimelineCuboidGap> filled;
  TimelineFrameData frame;
  frame.hasCuboid = true;
  frame.cuboidGaps = {{3, 9, false, 0}};
  auto* marker = new CuboidMarker(frame, {.onFillCuboidGap = [&](const TimelineCuboidGap& g) { filled.push_back(g); }}, &host);
  marker->move(100, 100);
  host.show();
  marker->togglePinned();
  ASSERT_NE(marker->popup(), nullptr);
  auto* action = marker->popup()->findChild<ostrel_ui_kit::UIKitButton*>("jx-cuboid-gap-action");
  ASSERT_NE(action, nullptr);
  action->config().action();
  EXPECT_EQ(filled.size(), 1u);
  EXPECT_FALSE(marker->pinned());
  EXPECT_EQ(marker->popup(), nullptr);

  CuboidMarker bare(frame, {}, &host);
  bare.showPopup();
  EXPECT_EQ(bare.popup()->findChild<ostrel_ui_kit::UIKitButton*>("jx-cuboid-gap-action"), nullptr) << "no action without a handler";
}

}  // namespace
}  // namespace ostrel_common
