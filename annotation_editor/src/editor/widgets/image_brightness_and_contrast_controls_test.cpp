#include "annotation_editor/src/editor/widgets/image_brightness_and_contrast_controls.h"

#include <gtest/gtest.h>

#include <QSlider>

namespace annotation_editor {
namespace {

using ostrel_common::ImageColorPreset;
using ostrel_common::ImageColorTransformationCubit;

struct Panel {
  std::shared_ptr<ImageColorTransformationCubit> cubit = std::make_shared<ImageColorTransformationCubit>();
  bool allowed = true;
  std::unique_ptr<ImageBrightnessAndContrastControls> controls;
  Panel() {
    ImageBrightnessAndContrastControls::Config config;
    config.cubit = cubit;
    config.canInteract = [this] { return allowed; };
    controls = std::make_unique<ImageBrightnessAndContrastControls>(config);
  }
};

TEST(ImageBrightnessAndContrastControls, SliderMovesAndResetsGoToTheStateHolder) {
  Panel panel;
  panel.controls->slider(ImageParam::gamma)->setValue(0);  // the lower end: 0.2
  EXPECT_DOUBLE_EQ(panel.cubit->state().gamma, 0.2);
  EXPECT_TRUE(panel.controls->resetButton(ImageParam::gamma)->isEnabled());
  panel.controls->resetParam(ImageParam::gamma);
  EXPECT_DOUBLE_EQ(panel.cubit->state().gamma, 1);
  EXPECT_FALSE(panel.controls->resetButton(ImageParam::gamma)->isEnabled());
}

TEST(ImageBrightnessAndContrastControls, ResetIsEnabledBeyondAThousandth) {
  Panel panel;
  panel.cubit->setBrightness(0.0005);
  EXPECT_FALSE(panel.controls->resetButton(ImageParam::brightness)->isEnabled());
  panel.cubit->setBrightness(0.002);
  EXPECT_TRUE(panel.controls->resetButton(ImageParam::brightness)->isEnabled());
}

TEST(ImageBrightnessAndContrastControls, PresetsSetAllValuesAndSlidersFollow) {
  Panel panel;
  EXPECT_TRUE(panel.controls->applyPreset(ImageColorPreset::nightScene));
  EXPECT_EQ(panel.cubit->state(), ostrel_common::presetState(ImageColorPreset::nightScene));
  // Gamma 0.7 on the 0.2 … 3 slider.
  EXPECT_EQ(panel.controls->slider(ImageParam::gamma)->value(), 179);
  EXPECT_EQ(panel.controls->slider(ImageParam::shadows)->value(), 750);
}

TEST(ImageBrightnessAndContrastControls, ChangesThroughAClosedGateAreDropped) {
  Panel panel;
  panel.allowed = false;
  EXPECT_FALSE(panel.controls->setParam(ImageParam::contrast, 0.5));
  EXPECT_FALSE(panel.controls->applyPreset(ImageColorPreset::highContrast));
  EXPECT_EQ(panel.cubit->state(), ostrel_common::ImageColorTransformationCubitState{});
  panel.allowed = true;
  panel.cubit->close();
  EXPECT_FALSE(panel.controls->setParam(ImageParam::contrast, 0.5));
}

TEST(ImageBrightnessAndContrastControls, SheetDoesNotOpenWhenNotAllowedOrClosed) {
  QWidget host;
  ImageBrightnessAndContrastControls::Config config;
  config.cubit = std::make_shared<ImageColorTransformationCubit>();
  config.allowsAction = [] { return false; };
  ImageBrightnessAndContrastControls::showAsBottomSheet(&host, config);  // returns at once
  config.allowsAction = {};
  config.cubit->close();
  ImageBrightnessAndContrastControls::showAsBottomSheet(&host, config);  // returns at once
  SUCCEED();
}

}  // namespace
}  // namespace annotation_editor
