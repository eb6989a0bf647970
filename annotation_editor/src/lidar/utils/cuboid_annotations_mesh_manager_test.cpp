#include "annotation_editor/src/lidar/utils/cuboid_annotations_mesh_manager.h"

#include <gtest/gtest.h>

#include <numbers>

#include "annotation_editor/src/lidar/editor_3d_content_interactions_cubit.h"
#include "annotation_editor/src/lidar/utils/testing/cuboid_scene_fixtures.h"
#include "ostrel_common/lidar/frame_selection_and_visibility_controller_cubit.h"
#include "platform/scene3d/raycaster.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"
#include "platform/testing/debug_print_capture.h"

namespace annotation_editor {
namespace {

namespace s3d = platform::scene3d;
using testing::SceneCuboidSpec;
using testing::cuboid;
using testing::frame;
using testing::track;
using testing::uid;
using Uids = std::vector<QUuid>;

VisualizationSettings settings() {
  auto mode = std::make_shared<RecordedRgbVisualizationMode>();
  return VisualizationSettings({mode}, std::nullopt, mode);
}

// Three frames; tracks 1 (car), 2 (bus) and 3 (car) in frames 0 and 1, track 3 alone in frame 2.
class CuboidManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CuboidAnnotationsMeshManagerOptions options;
    options.editor3dContentInteractionsCubit = &interactions_;
    options.framesToStage = {frame(0), frame(1), frame(2)};
    options.onHiddenCuboidUidsChange = [this](const CuboidUidSet& hidden) { reported_.push_back(hidden); };
    manager_ = std::make_unique<CuboidAnnotationsMeshManagerV2>(std::vector{frame(0), frame(1), frame(2)}, true, false,
                                                                std::nullopt, std::map<std::string, QRgb>{},
                                                                std::map<std::string, QRgb>{}, std::move(options));
    manager_->replaceAllCuboids(content());
    bind();
  }

  void bind() {
    for (const auto& o : manager_->bindToScene(SceneInteractionsProvider::forScene(scene_), settings())) scene_->add(o);
  }

  static PointCloudCuboid at(int track, int frameIndex, double x = 0) {
    return cuboid({.track = uid(track), .label = track == 2 ? "bus" : "car", .x = x + 10.0 * track, .y = 5.0 * frameIndex});
  }

  static CuboidRenderInfosPerFrame content() {
    CuboidRenderInfosPerFrame frames;
    for (int f = 0; f < 2; ++f) frames.push_back({frame(f), {{at(1, f), {}}, {at(2, f), {}}, {at(3, f), {}}}});
    frames.push_back({frame(2), {{at(3, 2), {}}}});
    return frames;
  }

  Uids drawn(int frameIndex) const {
    const auto* batch = manager_->batchOf(frame(frameIndex));
    return batch ? batch->cuboidUids() : Uids{};
  }
  bool inScene(const std::shared_ptr<s3d::Object3D>& object) const { return object && object->parent() == scene_.get(); }
  bool frameInScene(int frameIndex) const {
    const auto* batch = manager_->batchOf(frame(frameIndex));
    return batch && inScene(batch->wireframe());
  }
  std::uint64_t version(int frameIndex) const {
    return manager_->batchOf(frame(frameIndex))->wireframe()->geometry->attribute("position")->version();
  }

  std::shared_ptr<s3d::Scene> scene_ = std::make_shared<s3d::Scene>();
  Editor3dContentInteractionsCubit interactions_;
  std::vector<CuboidUidSet> reported_;
  std::unique_ptr<CuboidAnnotationsMeshManagerV2> manager_;
};

TEST_F(CuboidManagerTest, BindingPutsEveryStagedFrameBatchIntoTheSceneAndPublishesItsPickMeshes) {
  EXPECT_EQ(drawn(0), (Uids{uid(1), uid(2), uid(3)}));
  EXPECT_EQ(drawn(2), (Uids{uid(3)}));
  for (int f = 0; f < 3; ++f) {
    EXPECT_TRUE(frameInScene(f)) << f;
    EXPECT_TRUE(inScene(manager_->batchOf(frame(f))->pickMesh())) << f;
  }
  // Showing staged frames hands the pick meshes of those frames to the pointer layer.
  manager_->showStagedObjects();
  EXPECT_EQ(interactions_.state().cuboidsInteractionSubjects->size(), 3u);

  // A ray onto track 2 in frame 1 resolves to that frame and track.
  s3d::Raycaster raycaster;
  raycaster.ray = s3d::Ray{s3d::vec3(20.2, 5.1, 10), s3d::vec3(0, 0, -1)};
  scene_->updateMatrixWorld();
  const auto hits = raycaster.intersectObject(*scene_);
  std::optional<CuboidRaycastInfo> picked;
  for (const auto& hit : hits) {
    if ((picked = cuboidRaycastInfoFromIntersection(hit))) break;
  }
  EXPECT_EQ(picked, (CuboidRaycastInfo{frame(1), uid(2)}));
}

TEST_F(CuboidManagerTest, IsolationHidingAndGroupIsolationDecideWhichTracksAreDrawn) {
  manager_->isolateCuboid(uid(2));
  EXPECT_EQ(drawn(0), Uids{uid(2)});
  EXPECT_EQ(drawn(1), Uids{uid(2)});
  EXPECT_EQ(manager_->batchOf(frame(2)), nullptr);  // nothing left to draw there
  ASSERT_FALSE(reported_.empty());
  EXPECT_EQ(reported_.back(), (CuboidUidSet{uid(1), uid(3)}));

  manager_->changeCuboidVisibility(uid(3), false);
  manager_->showAllCuboids();  // also brings back tracks hidden by hand
  EXPECT_EQ(drawn(0), (Uids{uid(1), uid(2), uid(3)}));
  EXPECT_TRUE(frameInScene(2));
  EXPECT_TRUE(manager_->effectiveHiddenCuboidUids().empty());

  manager_->setGroupIsolation({uid(1), uid(2)});
  EXPECT_EQ(manager_->manuallyHiddenCuboidUids(), CuboidUidSet{uid(3)});
  EXPECT_EQ(drawn(0), (Uids{uid(1), uid(2)}));
  manager_->changeCuboidVisibility(uid(1), false);
  EXPECT_EQ(drawn(0), Uids{uid(2)});
  EXPECT_EQ(reported_.back(), (CuboidUidSet{uid(1), uid(3)}));
}

TEST_F(CuboidManagerTest, ClassFilterSparesTheEditedTrackAndItsCompanion) {
  const auto hideCars = [](const PointCloudCuboid& c) { return c.label() == std::optional<std::string>("car"); };
  manager_->setCuboidClassFilter(hideCars);
  EXPECT_EQ(drawn(0), Uids{uid(2)});

  manager_->replaceCuboidThatIsBeingEdited(track({{frame(0), at(1, 0)}}, "car"));
  EXPECT_FALSE(manager_->effectiveHiddenCuboidUids().count(uid(1)));
  EXPECT_EQ(drawn(0), Uids{uid(2)});  // the edited track is drawn by its own meshes
  manager_->exemptCompanionFromClassFilter(uid(3), uid(1));
  EXPECT_EQ(drawn(0), (Uids{uid(2), uid(3)}));

  manager_->replaceCuboidThatIsBeingEdited(track({{frame(0), at(2, 0)}}, "bus"));  // ends the exemption
  EXPECT_EQ(drawn(0), Uids{});
  EXPECT_EQ(manager_->effectiveHiddenCuboidUids(), (CuboidUidSet{uid(1), uid(3)}));

  // Setting a filter drops any exemption; clearing an absent filter changes nothing.
  manager_->replaceCuboidThatIsBeingEdited(nullptr);
  manager_->exemptCompanionFromClassFilter(uid(3), uid(1));
  manager_->setCuboidClassFilter(hideCars);
  manager_->replaceCuboidThatIsBeingEdited(track({{frame(0), at(1, 0)}}, "car"));
  EXPECT_TRUE(manager_->effectiveHiddenCuboidUids().count(uid(3)));
  manager_->replaceCuboidThatIsBeingEdited(nullptr);
  manager_->setCuboidClassFilter({});
  const auto before = version(0);
  manager_->setCuboidClassFilter({});
  EXPECT_EQ(version(0), before);
}

TEST_F(CuboidManagerTest, OnlyTheActiveTrackWhenNonActiveTracksAreHidden) {
  manager_->setNonActiveCuboidsShown(false);
  EXPECT_TRUE(manager_->batches().empty());  // no active track yet
  manager_->replaceCuboidThatIsBeingEdited(track({{frame(0), at(2, 0)}, {frame(1), at(2, 1)}}, "bus"));
  EXPECT_EQ(manager_->effectiveHiddenCuboidUids(), (CuboidUidSet{uid(1), uid(3)}));
  EXPECT_EQ(manager_->editedCuboidObjects().size(), 2u);

  // A filter that hides the active track hides every track.
  manager_->replaceCuboidThatIsBeingEdited(nullptr);
  manager_->isolateCuboid(uid(3));
  manager_->setCuboidClassFilter([](const PointCloudCuboid& c) { return c.objectId() == uid(3); });
  EXPECT_EQ(manager_->effectiveHiddenCuboidUids(), (CuboidUidSet{uid(1), uid(2), uid(3)}));
  EXPECT_TRUE(manager_->batches().empty());
}

TEST_F(CuboidManagerTest, LoadedCuboidsMergeIntoTheirFrames) {
  const auto before = version(0);
  manager_->onLoadFrameCuboids({{{"elsewhere", 9}, {at(7, 9)}}});
  manager_->onLoadFrameCuboids({{frame(0), {at(1, 0)}}});  // unchanged: no refresh
  EXPECT_EQ(version(0), before);
  EXPECT_EQ(manager_->batchOf({"elsewhere", 9}), nullptr);

  manager_->onLoadFrameCuboids({{frame(0), {at(2, 0, 0.5), at(4, 0)}}});
  EXPECT_EQ(drawn(0), (Uids{uid(1), uid(2), uid(3), uid(4)}));
  const auto& positions = *manager_->batchOf(frame(0))->wireframe()->geometry->attribute("position");
  EXPECT_FLOAT_EQ(positions.get(kWireframeVerticesPerCuboid, 0), 20.5f - 0.5f);  // track 2 moved in place
}

TEST_F(CuboidManagerTest, ReplacingWithFewerFramesDropsTheirBatchesFromTheScene) {
  const auto frame2 = manager_->batchOf(frame(2))->allMeshes();
  auto fewer = content();
  fewer.pop_back();
  manager_->replaceAllCuboids(fewer);
  EXPECT_EQ(manager_->batchOf(frame(2)), nullptr);
  for (const auto& o : frame2) EXPECT_FALSE(inScene(o));
  EXPECT_TRUE(frameInScene(0));
}

TEST_F(CuboidManagerTest, LimitToActiveFrameShowsOnlyThatFrame) {
  manager_->setActiveFrameForPathColor(frame(1));
  manager_->setLimitCuboidsToActiveFrame(true);
  EXPECT_FALSE(frameInScene(0));
  EXPECT_TRUE(frameInScene(1));
  EXPECT_FALSE(frameInScene(2));
  manager_->setActiveFrameForPathColor(frame(2));
  EXPECT_FALSE(frameInScene(1));
  EXPECT_TRUE(frameInScene(2));
  manager_->setLimitCuboidsToActiveFrame(false);
  for (int f = 0; f < 3; ++f) EXPECT_TRUE(frameInScene(f)) << f;
}

TEST_F(CuboidManagerTest, HiddenCuboidsKeepTheirPickBoxes) {
  manager_->onCuboidsVisibilityChanged(false);
  for (const auto& [key, batch] : manager_->batches()) {
    EXPECT_FALSE(batch->wireframe()->visible);
    EXPECT_FALSE(batch->frontFaces()->visible);
    EXPECT_TRUE(inScene(batch->pickMesh()));
    EXPECT_GT(batch->pickMesh()->count(), 0);
  }
  manager_->replaceAllCuboids(content());  // refilled batches stay hidden
  EXPECT_FALSE(manager_->batchOf(frame(0))->wireframe()->visible);
}

TEST_F(CuboidManagerTest, FrameVisibilityRestagesBatchesAndThePathFollowsAnyShowing) {
  manager_->setLidarSequence(LidarSequence{{}, {frame(0), frame(1), frame(2)}});
  manager_->replaceCuboidThatIsBeingEdited(track({{frame(0), at(1, 0)}, {frame(1), at(1, 1)}}, "car"));
  ASSERT_TRUE(inScene(manager_->pathObject()));

  ostrel_common::FrameIndexInSequenceBasedList<ostrel_common::FrameVisibility> visibility(
      ostrel_common::IndicesInclusiveRange(0, 2), ostrel_common::FrameVisibility::hidden);
  visibility.setAtFrameIndex(2, ostrel_common::FrameVisibility::visible);
  manager_->onFramesVisibilityChanged(visibility);
  EXPECT_FALSE(frameInScene(0));
  EXPECT_TRUE(frameInScene(2));
  EXPECT_FALSE(inScene(manager_->editedCuboidObjects().at(frame(0))[0]));
  EXPECT_TRUE(inScene(manager_->pathObject()));  // shown again with frame 2

  manager_->hideStagedObjects();
  EXPECT_FALSE(inScene(manager_->pathObject()));
}

TEST_F(CuboidManagerTest, CalibrationTurnsEachBatchAboutItsSensorAndReturnsToRest) {
  using Params = ostrel_common::LidarToLidarFrameCalibrationParams;
  const LidarToLidarCalibration initial{{0, Params{Eigen::Vector3d(1, 0, 0), Eigen::Quaterniond::Identity()}}};
  LidarToLidarCalibration current = initial;
  current[0].rotation = Eigen::Quaterniond(Eigen::AngleAxisd(std::numbers::pi / 2, Eigen::Vector3d::UnitZ()));
  current[0].positionDelta = Eigen::Vector3d(1, 0, 2);

  manager_->updateLidarToLidarCalibration(&current, initial);  // no sequence yet
  EXPECT_EQ(manager_->batchOf(frame(0))->wireframe()->position, s3d::Vec3::Zero());

  manager_->setLidarSequence(LidarSequence{{}, {frame(0), frame(1), frame(2)}}, {{0, Eigen::Vector3d(2, 0, 0)}});
  manager_->updateLidarToLidarCalibration(&current, initial);
  manager_->updateLidarToLidarCalibration(&current, initial);  // repeated calls do not accumulate
  const auto& wire = *manager_->batchOf(frame(0))->wireframe();
  // The pivot is the sensor (2, 0, 0) moved by the initial delta: (3, 0, 0); the origin turns
  // about it to (3, -3, 0) and moves up by the change of delta.
  EXPECT_TRUE(wire.position.isApprox(s3d::vec3(3, -3, 2), 1e-5f)) << wire.position.transpose();
  EXPECT_NEAR(std::abs(wire.quaternion().z()), std::sin(std::numbers::pi / 4), 1e-9);
  EXPECT_EQ(manager_->batchOf(frame(1))->wireframe()->position, s3d::Vec3::Zero());  // no calibration there

  manager_->updateLidarToLidarCalibration(nullptr, initial);
  EXPECT_TRUE(wire.position.isZero(1e-6f));
  EXPECT_NEAR(wire.quaternion().w(), 1, 1e-12);
}

TEST_F(CuboidManagerTest, EditorCanvasLayerFeedsFramesByIndexAndColoursChangeWithTheNextRefill) {
  const auto colorOf = [&](int frameIndex) {
    return manager_->batchOf(frame(frameIndex))->wireframe()->geometry->attribute("color")->getXYZ(0);
  };
  const auto byObject = colorOf(0);
  manager_->setCuboidColorMode(ostrel_common::AnnotationColorModeSelection{ostrel_common::AnnotationColorMode::trackingUid});
  EXPECT_EQ(colorOf(0), byObject);  // not before the cuboids are refilled

  CuboidSceneLayer& layer = *manager_;
  int bound = 0;
  layer.whenBoundToScene([&] { ++bound; });
  EXPECT_EQ(bound, 1);
  layer.replaceAllCuboids(CuboidRenderInfoPerFrame{{1, {{at(2, 1), {}}}}, {9, {{at(1, 9), {}}}}});
  EXPECT_EQ(manager_->batches().size(), 1u);
  EXPECT_EQ(drawn(1), Uids{uid(2)});
  EXPECT_TRUE(frameInScene(1));
  const auto expected = rendererColor(
      ostrel_ui_kit::UIKitColorsForObjects::getRandomColorUsingHash(uid(2).toString(QUuid::WithoutBraces)));
  EXPECT_EQ(colorOf(1), s3d::vec3(expected.r, expected.g, expected.b));
}

TEST_F(CuboidManagerTest, PerformanceLogIsPrintedOnlyWhileTheSwitchIsOn) {
  platform::testing::DebugPrintCapture capture;
  manager_->showAllCuboids();
  EXPECT_FALSE(capture.printed("[cuboid-perf]"));
  ostrel_common::PointCloudPerfDebug::enabled() = true;
  manager_->showAllCuboids();
  ostrel_common::PointCloudPerfDebug::enabled() = false;
  EXPECT_TRUE(capture.printed("[cuboid-perf] _refreshBatchesFromStored upserted=3 removed=0 totalBatches=3 totalCuboids=7"));
  EXPECT_TRUE(capture.printed("[cuboid-perf] doShowStagedObjects frames=3 batches=3 added=9 visual=6 raycast=3 raycastInstances=7"));
  EXPECT_FALSE(manager_->initializeWebGpuRendering());
  EXPECT_TRUE(capture.printed("CuboidAnnotationsMeshManagerV2: WebGPU not available or initialization was superseded"));
}

}  // namespace
}  // namespace annotation_editor
