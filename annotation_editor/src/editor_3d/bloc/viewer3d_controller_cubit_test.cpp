#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"
#include "ostrel_common/models/lidar_data/lidar_data.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"

namespace annotation_editor {
namespace {

constexpr double kPi = std::numbers::pi;
using V3 = Eigen::Vector3d;

class CountingRepository : public Viewer3dSettingsRepository {
 public:
  explicit CountingRepository(platform::SyncPreferenceStore& prefs) : Viewer3dSettingsRepository(prefs) {}
  void saveIntensityModeSettings(const std::vector<LidarIntensityRange>& ranges) override {
    saves.push_back(ranges);
    Viewer3dSettingsRepository::saveIntensityModeSettings(ranges);
  }
  std::vector<std::vector<LidarIntensityRange>> saves;
};

struct Harness {
  explicit Harness(std::optional<CameraNavigationProfile> profile = std::nullopt,
                   std::vector<VisualizationModePtr> modes = {}, VisualizationModePtr initial = nullptr)
      : timers(clock), repository(prefs) {
    if (modes.empty()) {
      modes = {LidarIntensityVisualizationMode::fallback(), std::make_shared<RecordedRgbVisualizationMode>()};
    }
    cubit = std::make_unique<Viewer3dControllerCubit>(modes, std::make_shared<CameraFocusPointFinder>(), V3(0, 0, 0),
                                                      repository, initial ? initial : modes.front(),
                                                      Viewer3dControllerOptions{.navigationProfile = profile, .timers = &timers});
  }
  const CameraState& camera() const { return cubit->state().cameraState; }
  platform::FakeClock clock;
  platform::FakeTimerService timers;
  platform::MemoryPreferenceStore prefs;
  CountingRepository repository;
  std::unique_ptr<Viewer3dControllerCubit> cubit;
};

TEST(Viewer3dController, PitchGestureStopsAtTheLimitAndReversesAtOnce) {
  Harness h;
  h.cubit->rotateCamera(0.3);  // before the scene is initialised: ignored
  EXPECT_EQ(h.camera().rotation(), Rotation());
  h.cubit->onSceneInitialized(nullptr, Rotation(kPi / 2, -kPi / 2, 0), nullptr);
  h.cubit->onBeforeRotateCamera({0, 0});
  h.cubit->rotateCamera(1.0);
  h.cubit->rotateCamera(1.0);
  EXPECT_DOUBLE_EQ(h.camera().rotation().pitch, kPi / 2);
  h.cubit->rotateCamera(-0.1);
  EXPECT_NEAR(h.camera().rotation().pitch, kPi / 2 - 0.1, 1e-12);
  h.cubit->onAfterRotateCamera();
}

TEST(Viewer3dController, TopDownRotationOnlyTurnsTheHeading) {
  Harness h;
  h.cubit->onSceneInitialized(nullptr, Rotation(), nullptr);
  h.cubit->changeCameraProjectionMode(TopDownOrthographicCameraProjectionMode(1, {0, 10, 0}, {0, -10, 0}));
  const Rotation before = h.camera().rotation();
  h.cubit->rotateCamera(0.4, 0.2, 0, 0.3);
  EXPECT_EQ(h.camera().rotation(), Rotation(before.pitch, before.yaw + 0.3, before.roll));
}

TEST(Viewer3dController, ScrollNeverComesCloserThanTheMinimumDistance) {
  Harness h(CameraNavigationProfile({0, 0, 0}, 10));  // minimum distance 0.1 without cameras
  h.cubit->scrollCamera(120, V3(1, 0, 0));
  const double first = (h.camera().position() - V3(1, 0, 0)).norm();
  EXPECT_LT(first, 1);
  for (int i = 0; i < 100; ++i) h.cubit->scrollCamera(120, V3(1, 0, 0));
  EXPECT_NEAR((h.camera().position() - V3(1, 0, 0)).norm(), 0.1, 1e-9);
  const V3 resting = h.camera().position();
  h.cubit->scrollCamera(120, V3(1, 0, 0));
  EXPECT_EQ(h.camera().position(), resting);
  h.cubit->scrollCamera(-120, V3(1, 0, 0));  // retreating always works
  EXPECT_GT((h.camera().position() - V3(1, 0, 0)).norm(), 0.1);
  h.cubit->scrollCamera(120, V3(std::nan(""), 0, 0));
  Harness noProfile;
  noProfile.cubit->scrollCamera(120, V3(1, 0, 0));
  EXPECT_EQ(noProfile.camera().position(), V3(0, 0, 0));
}

TEST(Viewer3dController, MoveTowardsAPointNeverPassesIt) {
  Harness h;
  struct Case {
    V3 point;
    double amount;
    V3 expected;
  };
  const Case cases[] = {
      {{0.5, 0, 0}, 0.5, {0, 0, 0}},    // within one unit: nothing
      {{10, 0, 0}, 1.0, {0, 0, 0}},     // would reach the point: nothing
      {{10, 0, 0}, 0.5, {5, 0, 0}},
      {{10, 0, 0}, -0.5, {2.5, 0, 0}},  // from (5,0,0): back by half the distance
      {{2, 0, 0}, -2, {3.5, 0, 0}},     // negative amounts always move, even close by
  };
  for (const auto& c : cases) {
    h.cubit->moveCameraInPointDirection(c.point, c.amount);
    EXPECT_EQ(h.camera().position(), c.expected) << h.camera().position().transpose();
  }
}

TEST(Viewer3dController, PanIsLimitedToHalfTheViewportHeight) {
  Harness a(CameraNavigationProfile({10, 0, 0}, 10)), b(CameraNavigationProfile({10, 0, 0}, 10));
  a.cubit->panCameraInScreenSpace({0, 400}, {800, 600});
  b.cubit->panCameraInScreenSpace({0, 300}, {800, 600});
  EXPECT_EQ(a.camera().position(), b.camera().position());
  EXPECT_GT(a.camera().position().z(), 0);  // dragging down moves the camera up
  a.cubit->panCameraInScreenSpace({100, 0}, {800, 600});
  EXPECT_GT(a.camera().position().y(), 0);  // dragging right moves it left (+y when looking along +x)
}

TEST(Viewer3dController, ClampsAndSimpleSetters) {
  Harness h;
  h.cubit->changeLidarPointScale(150);
  h.cubit->changeLidarPointScale(2);
  EXPECT_EQ(h.cubit->state().size, 200);
  h.cubit->changeLidarPointScale(0.15 / 200);
  h.cubit->changeLidarPointScale(0.5);
  EXPECT_EQ(h.cubit->state().size, 0.1);
  h.cubit->updatePrimaryPerspectiveCameraFOV(5);
  EXPECT_EQ(h.camera().primaryPerspectiveCameraFOV(), 10);
  h.cubit->updatePrimaryPerspectiveCameraFOV(200);
  EXPECT_EQ(h.camera().primaryPerspectiveCameraFOV(), 120);
  h.cubit->setCameraPosition(1, 2, 3);
  h.cubit->setCameraPosition(std::nullopt, std::nullopt, 9);
  EXPECT_EQ(h.camera().position(), V3(1, 2, 9));
  h.cubit->updateNavigationTarget({1, 1, 1});
  EXPECT_FALSE(h.cubit->navigationProfile());
  h.cubit->moveCamera(1, 0, 0);
  EXPECT_EQ(h.camera().position(), V3(2, 2, 9));
}

TEST(Viewer3dController, LookAtAndQuaternionAngles) {
  const Rotation down = Viewer3dControllerCubit::lookAt({0, 0, 10}, {0, 0, 0});
  EXPECT_DOUBLE_EQ(down.pitch, -kPi / 2);
  EXPECT_DOUBLE_EQ(down.yaw, 0);
  EXPECT_DOUBLE_EQ(Viewer3dControllerCubit::lookAt({0, 0, 10}, {0, 0, 0}, 1.0).yaw, 1.0);
  EXPECT_DOUBLE_EQ(Viewer3dControllerCubit::lookAt({0, 0, 10}, {0, 0, 0}, 0.1).yaw, 0);
  const Quat yawOnly(Eigen::AngleAxisd(0.7, V3::UnitZ()));
  EXPECT_NEAR(Viewer3dControllerCubit::yawFromThreeQuaternion(yawOnly), 0.7, 1e-12);
  EXPECT_NEAR(Viewer3dControllerCubit::pitchFromThreeQuaternion(yawOnly), 0, 1e-12);
}

TEST(Viewer3dController, FollowingATranslatingSensorKeepsTheViewAndDropsRoll) {
  Harness h;
  h.cubit->setCameraPose({-5, 0, 2}, Rotation(-0.2, 0.3, 0.1));
  const ostrel_common::LidarSensor previous({0, 0, 0}, Quat::Identity(), {0, 0, 0}, Quat::Identity());
  const ostrel_common::LidarSensor current({3, 4, 0}, Quat::Identity(), {3, 4, 0}, Quat::Identity());
  h.cubit->followSensorChange(previous, current);
  EXPECT_TRUE(h.camera().position().isApprox(V3(-2, 4, 2)));
  EXPECT_EQ(h.camera().rotation(), Rotation(-0.2, 0.3, 0));
}

TEST(Viewer3dController, ProjectionSwitchAndOrthographicZoomSteps) {
  Harness h;
  h.cubit->setCameraPose({0, 0, 20}, Rotation(-0.5, 0.4, 0));
  h.cubit->changeCameraProjectionMode(TopDownOrthographicCameraProjectionMode(1, {0, 10, 0}, {4, -10, 0}));
  EXPECT_EQ(h.camera().position(), V3(2, 0, 20));
  EXPECT_EQ(h.camera().rotation(), Rotation(-kPi / 2, 0.4, 0));
  // Zoom by 0.5 about a point 10 units east: the camera moves 5 east, the zoom grows by half.
  h.cubit->moveCameraInPointDirection({12, 0, 0}, 0.5);
  EXPECT_EQ(h.camera().position(), V3(7, 0, 20));
  EXPECT_DOUBLE_EQ(std::get<TopDownOrthographicCameraProjectionMode>(h.cubit->state().cameraProjectionMode).zoom(), 1.5);

  h.cubit->setCameraPose({0, 0, 0}, Rotation(0, kPi / 2, 0));
  const OrthographicCameraProjectionModeWithPoi poi({10, 0, 0}, Quat::Identity(), 3);
  h.cubit->changeCameraProjectionMode(poi);
  EXPECT_TRUE(h.camera().position().isApprox(V3(10, -10, 0), 1e-12));
  for (const auto& [amount, factor] : std::vector<std::pair<double, double>>{{0, 1}, {3, 1.1}, {-0.01, 0.9}}) {
    const double before = std::get<OrthographicCameraProjectionModeWithPoi>(h.cubit->state().cameraProjectionMode).zoom();
    h.cubit->moveCameraInCameraDirection({0, 0}, amount);
    EXPECT_DOUBLE_EQ(std::get<OrthographicCameraProjectionModeWithPoi>(h.cubit->state().cameraProjectionMode).zoom(),
                     before * factor);
  }
}

TEST(Viewer3dControllerColouring, OneModePerClassAndUnchangedSetsStay) {
  const auto rainbow = std::make_shared<RainbowVisualizationMode>(ostrel_common::IndicesInclusiveRange(0, 3),
                                                                  LidarIntensityVisualizationMode::defaultRanges());
  Harness h(std::nullopt, {LidarIntensityVisualizationMode::fallback(), rainbow});
  const auto secondRainbow = std::make_shared<RainbowVisualizationMode>(ostrel_common::IndicesInclusiveRange(0, 7),
                                                                        LidarIntensityVisualizationMode::defaultRanges());
  h.cubit->changeVisualizationMode(secondRainbow);
  const auto& available = h.cubit->state().visualizationSettings.availableVisualizationModes();
  ASSERT_EQ(available.size(), 2u);
  EXPECT_EQ(available[1], secondRainbow);
  const auto before = available;
  h.cubit->changeVisualizationMode(std::make_shared<RainbowVisualizationMode>(ostrel_common::IndicesInclusiveRange(0, 7),
                                                                              LidarIntensityVisualizationMode::defaultRanges()));
  EXPECT_EQ(h.cubit->state().visualizationSettings.availableVisualizationModes()[1], before[1]);  // same object kept

  h.cubit->changeVisualizationModeByType(VisualizationModeName::intensity);
  const auto newIntensity = std::make_shared<LidarIntensityVisualizationMode>(std::vector<LidarIntensityRange>{});
  h.cubit->addAvailableVisualizationMode(newIntensity, false);
  EXPECT_EQ(h.cubit->state().visualizationSettings.visualizationMode(), newIntensity);

  std::vector<std::string> printed;
  auto previous = ostrel_telemetry::setDebugPrintSink([&printed](std::string_view line) { printed.emplace_back(line); });
  h.cubit->changeVisualizationModeByType(VisualizationModeName::imageProjection);
  EXPECT_TRUE(printed.empty());
  h.cubit->changeVisualizationModeByType(VisualizationModeName::height);
  ostrel_telemetry::setDebugPrintSink(previous);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0],
            "Not found mode for type: HeightVisualizationMode. Available types: LidarIntensityVisualizationMode, "
            "RainbowVisualizationMode");
  EXPECT_EQ(h.cubit->state().visualizationSettings.visualizationMode(), newIntensity);
}

TEST(Viewer3dControllerColouring, RemovingRecordedRgb) {
  Harness notThere(std::nullopt, {LidarIntensityVisualizationMode::fallback()});
  int emits = 0;
  auto sub = notThere.cubit->listen([&emits](const auto&) { ++emits; });
  notThere.cubit->removeAvailableVisualizationMode(std::make_shared<NeutralVisualizationMode>(RendererColor{}));
  EXPECT_EQ(emits, 0);
  EXPECT_THROW(notThere.cubit->removeAvailableVisualizationMode(std::make_shared<RecordedRgbVisualizationMode>()),
               std::invalid_argument);

  const auto rgb = std::make_shared<RecordedRgbVisualizationMode>();
  Harness current(std::nullopt, {LidarIntensityVisualizationMode::fallback(), rgb}, rgb);
  const auto neutral = std::make_shared<NeutralVisualizationMode>(RendererColor{1, 1, 1, 1});
  current.cubit->removeAvailableVisualizationMode(neutral);
  const auto& settings = current.cubit->state().visualizationSettings;
  EXPECT_EQ(settings.visualizationMode(), neutral);
  ASSERT_EQ(settings.availableVisualizationModes().size(), 2u);
  EXPECT_EQ(settings.availableVisualizationModes()[1], neutral);
}

TEST(Viewer3dControllerColouring, QuickIntensityChangesAreSavedOnceWithTheLastRanges) {
  Harness h;
  const auto band = [](double max) {
    return std::vector<LidarIntensityRange>{
        LidarIntensityRange(rendererColorFromHex24(0xFF), rendererColorFromHex24(0xFF0000), 0, 85, 50, max)};
  };
  h.cubit->changeIntensitySettings(band(100));
  h.timers.advance(std::chrono::milliseconds(200));
  h.cubit->changeIntensitySettings(band(150));
  h.timers.advance(std::chrono::milliseconds(200));
  h.cubit->changeIntensitySettings(band(200));
  h.timers.advance(std::chrono::milliseconds(499));
  EXPECT_TRUE(h.repository.saves.empty());
  h.timers.advance(std::chrono::milliseconds(1));
  ASSERT_EQ(h.repository.saves.size(), 1u);
  EXPECT_EQ(h.repository.saves[0], band(200));
  const auto* intensity = dynamic_cast<const LidarIntensityVisualizationMode*>(
      h.cubit->state().visualizationSettings.visualizationMode().get());
  ASSERT_NE(intensity, nullptr);
  EXPECT_EQ(intensity->ranges, band(200));
  // A change right before closing is still written.
  h.cubit->changeIntensitySettings(band(250));
  h.cubit->close();
  ASSERT_EQ(h.repository.saves.size(), 2u);
  EXPECT_EQ(h.repository.saves[1], band(250));
}

TEST(Viewer3dControllerColouring, QueryDefinitionAppliesRangesThenMode) {
  Harness h(std::nullopt, {std::make_shared<RecordedRgbVisualizationMode>(), LidarIntensityVisualizationMode::fallback()});
  h.cubit->changeVisualizationModeByQueryParamsDefinition({VisualizationModeName::intensity, "10|90|ff0000|0000ff"});
  const auto* intensity = dynamic_cast<const LidarIntensityVisualizationMode*>(
      h.cubit->state().visualizationSettings.visualizationMode().get());
  ASSERT_NE(intensity, nullptr);
  EXPECT_DOUBLE_EQ(intensity->ranges.at(0).minIntensity, 25.5);
  h.cubit->enableSelectedFrameColorOverride(true);
  EXPECT_EQ(h.cubit->state().visualizationSettings.selectedFrameColorOverrideAsVec4(), (std::array<double, 4>{1, 1, 1, 1}));
  h.cubit->enableSelectedFrameColorOverride(false);
  EXPECT_EQ(h.cubit->state().visualizationSettings.selectedFrameColorOverrideAsVec4(), (std::array<double, 4>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace annotation_editor
