#include "annotation_editor/src/lidar/intensity_mode_ranges_settings_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QPushButton>

#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"
#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"

#include "annotation_editor/src/lidar/multi_thumb_range_slider.h"
#include "platform/state/stream.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor {
namespace {

const std::vector<IntensityRangeBand> kDefaults{{0xFF0000FF, 0xFF00FF00, 0, 8, 0, 0},
                                                 {0xFF00FF00, 0xFFFFFF00, 8, 34, 0, 0},
                                                 {0xFFFFFF00, 0xFFFF0000, 34, 255, 0, 0}};

class FakeViewer : public IntensityRangesHolder {
 public:
  std::optional<std::vector<IntensityRangeBand>> ranges = kDefaults;
  std::vector<std::vector<IntensityRangeBand>> changes;
  platform::StreamController<int> changed;

  std::optional<std::vector<IntensityRangeBand>> currentIntensityRanges() const override { return ranges; }
  bool isIntensityColouringMode() const override { return intensityMode; }
  bool intensityMode = true;
  void resetIntensitySettings() override { changeIntensitySettings(kDefaults); }
  void changeIntensitySettings(const std::vector<IntensityRangeBand>& next) override {
    changes.push_back(next);
    if (ranges) ranges = next;
    changed.add(0);
  }
  platform::Subscription listen(std::function<void()> onChanged) override {
    return changed.stream().listen([onChanged](int) { onChanged(); });
  }
};

class IntensityModeRangesSettingsViewTest : public platform::testing::QtTest {};

TEST_F(IntensityModeRangesSettingsViewTest, TheSliderEditsTheViewersRangesAndResetRestoresTheDefaults) {
  FakeViewer viewer;
  IntensityModeRangesSettingsView view(viewer, std::make_shared<LowerValuesFriendlyInterpolation>());
  view.resize(200, 80);
  ASSERT_EQ(view.slider()->positions().size(), 6u);

  view.slider()->moveThumb(2, 0.26);
  ASSERT_EQ(viewer.changes.size(), 1u);
  EXPECT_NEAR(viewer.changes[0][1].from, 26.52, 1e-9);
  EXPECT_DOUBLE_EQ(view.slider()->positions()[2], 0.26) << "the slider shows the viewer's new ranges";

  view.resetButton()->click();
  EXPECT_EQ(viewer.changes.back(), kDefaults);

  // A colouring mode without ranges hides the slider; the reset still gives every mode the defaults.
  viewer.ranges.reset();
  viewer.changed.add(0);
  EXPECT_TRUE(view.slider()->isHidden());
  view.resetButton()->click();
  EXPECT_EQ(viewer.changes.size(), 3u);
  view.grab();  // paints without a crash with no thumbs
}

TEST_F(IntensityModeRangesSettingsViewTest, TheChipsShowInIntensityModesOnly) {
  FakeViewer viewer;
  QWidget canvas;
  auto* control = new LidarIntensityModeSettingsView(viewer, &canvas);
  canvas.show();
  EXPECT_TRUE(control->isVisible());
  EXPECT_EQ(control->chipTexts(), (std::vector<QString>{"0-3", "3-13", "13-100"}));
  control->grab();

  viewer.intensityMode = false;
  viewer.changed.add(0);
  EXPECT_FALSE(control->isVisible());
  viewer.intensityMode = true;
  viewer.changed.add(0);
  EXPECT_TRUE(control->isVisible());
  control->openEditor();
  // The editor class has no meta-object of its own: find it by its C++ type.
  const auto children = control->findChildren<QWidget*>();
  EXPECT_TRUE(std::any_of(children.begin(), children.end(),
                          [](QWidget* w) { return dynamic_cast<IntensityModeRangesSettingsView*>(w) != nullptr; }));
}

TEST(IntensityRangeColoursTest, TheMidpointIsHalfwayPerChannel) {
  EXPECT_EQ(midpointColor({0xFF000000, 0xFFFFFFFF, 0, 0, 0, 0}), qRgba(127, 127, 127, 255));
}

}  // namespace
}  // namespace annotation_editor

namespace annotation_editor {
namespace {

TEST_F(IntensityModeRangesSettingsViewTest, TheViewersOwnRangesAreEditedAndReset) {
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repository(prefs);
  const auto intensity = LidarIntensityVisualizationMode::fallback();
  const std::vector<VisualizationModePtr> modes{intensity, std::make_shared<RecordedRgbVisualizationMode>()};
  Viewer3dControllerCubit viewer(modes, std::make_shared<CameraFocusPointFinder>(), Eigen::Vector3d(0, 0, 0), repository,
                                 intensity, Viewer3dControllerOptions{.timers = &timers});
  Viewer3dIntensityRanges ranges(viewer);
  ASSERT_TRUE(ranges.isIntensityColouringMode());
  const auto defaults = *ranges.currentIntensityRanges();
  ASSERT_FALSE(defaults.empty());

  IntensityModeRangesSettingsView view(ranges, std::make_shared<LowerValuesFriendlyInterpolation>());
  view.slider()->moveThumb(0, 0.05);
  const auto edited = *ranges.currentIntensityRanges();
  EXPECT_NEAR(edited[0].from, 0.02 * 255, 1e-9);
  EXPECT_EQ(edited[0].startColor, defaults[0].startColor) << "colours stay the range's own";
  EXPECT_EQ(edited[1].from, defaults[1].from);

  view.resetButton()->click();
  EXPECT_EQ(*ranges.currentIntensityRanges(), defaults);
}

}  // namespace
}  // namespace annotation_editor
