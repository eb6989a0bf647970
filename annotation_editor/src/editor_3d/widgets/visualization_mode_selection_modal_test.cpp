#include "annotation_editor/src/editor_3d/widgets/visualization_mode_selection_modal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"
#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"

namespace annotation_editor {
namespace {

class ModalTest : public ::testing::Test {
 protected:
  void make(std::vector<VisualizationModePtr> modes, VisualizationModePtr current) {
    controller_ = std::make_unique<Viewer3dControllerCubit>(modes, std::make_shared<CameraFocusPointFinder>(),
                                                            Eigen::Vector3d::Zero(), repository_, current,
                                                            Viewer3dControllerOptions{.timers = &timers_});
  }
  void TearDown() override {
    if (controller_) controller_->close();
  }
  platform::FakeClock clock_;
  platform::FakeTimerService timers_{clock_};
  platform::MemoryPreferenceStore prefs_;
  Viewer3dSettingsRepository repository_{prefs_};
  std::unique_ptr<Viewer3dControllerCubit> controller_;
  VisualizationModePtr intensity_ = LidarIntensityVisualizationMode::fallback();
  VisualizationModePtr rgb_ = std::make_shared<RecordedRgbVisualizationMode>();
};

TEST_F(ModalTest, PanopticColouringIsNeverListedAndMarksNothingWithoutLabels) {
  const auto panoptic = std::make_shared<PanopticVisualizationMode>(std::nullopt, -1);
  make({intensity_, panoptic, rgb_}, panoptic);
  VisualizationModeSelectionModal modal(*controller_);
  EXPECT_EQ(modal.rowLabels(), (std::vector<QString>{"Intensity Heatmap", "RGB"}));
  EXPECT_EQ(modal.checkedRow(), -1);
  EXPECT_EQ(selectedVisualizationModeChoice(controller_->state().visualizationSettings), nullptr);
}

TEST_F(ModalTest, ChoosingARowChangesTheModeAndClosesTheSheet) {
  make({intensity_, rgb_}, intensity_);
  QWidget window;
  window.resize(600, 500);
  QPointer<VisualizationModeSelectionModal> modal = VisualizationModeSelectionModal::showAsModalBottomSheet(&window, *controller_);
  EXPECT_EQ(modal->checkedRow(), 0);
  modal->choose(1);
  EXPECT_EQ(controller_->state().visualizationSettings.visualizationMode(), rgb_);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(modal.isNull());

  modal = VisualizationModeSelectionModal::showAsModalBottomSheet(&window, *controller_);
  EXPECT_EQ(modal->checkedRow(), 1);
  modal->choose(1);  // the selected row again: still closes
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(modal.isNull());
}

TEST_F(ModalTest, TheActionPulsesAndIsAlwaysAvailable) {
  ChangeVisualizationEditorActionCubit action;
  EXPECT_TRUE(action.state()->isAvailable());
  EXPECT_EQ(action.state()->id(), "ChangeVisualizationEditorActionCubit");
  std::vector<bool> seen;
  auto sub = action.listen([&](const auto& s) { seen.push_back(stateAs<SimpleCallbackEditorActionState>(s).activated()); });
  auto task = action.onTriggered();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  action.close();
}

}  // namespace
}  // namespace annotation_editor
