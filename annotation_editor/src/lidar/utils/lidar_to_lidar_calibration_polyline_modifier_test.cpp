#include "annotation_editor/src/lidar/utils/lidar_to_lidar_calibration_polyline_modifier.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/testing/polyline_scene_fixtures.h"
#include "annotation_editor/src/lidar/utils/lidar_lidar_calibration_reference_objects_annotations_manager.h"
#include "ostrel_common/lidar/frame_selection_and_visibility_controller_cubit.h"
#include "platform/async/fake_time.h"

namespace annotation_editor {
namespace {

using ostrel_common::IndicesInclusiveRange;
using ostrel_common::LidarToLidarFrameCalibrationParams;
using std::chrono::milliseconds;

// A frame whose sensor stands at (x, 0, 0) looking along +x.
LidarFrame frameAt(std::int64_t index, double x) {
  const Eigen::Quaterniond identity = Eigen::Quaterniond::Identity();
  ostrel_common::LidarSensor sensor(Eigen::Vector3d(x, 0, 0), identity, Eigen::Vector3d(x, 0, 0), identity);
  auto data = std::make_shared<ostrel_common::LidarData>(std::make_shared<ostrel_binary::Float16LikeArray>(3), nullptr,
                                                         nullptr, sensor, std::vector<ostrel_common::LidarCameraImage>{},
                                                         QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
  return {testing::frameKey(static_cast<int>(index)), data, std::nullopt};
}

CalibrationData calibration(std::vector<std::pair<std::int64_t, LidarToLidarFrameCalibrationParams>> params) {
  auto data = std::make_shared<LidarToLidarCalibrationFigureData>(
      LidarToLidarCalibrationFigureData{ostrel_common::FrameIndexInSequenceBasedList<LidarToLidarFrameCalibrationParams>(
                                            IndicesInclusiveRange(0, 2)),
                                        {}});
  for (auto& [index, p] : params) data->frameParams.setAtFrameIndex(index, p);
  return data;
}

LidarToLidarFrameCalibrationParams params(Eigen::Vector3d delta, double yaw = 0) {
  return {delta, Eigen::Quaterniond(Eigen::AngleAxisd(yaw, Eigen::Vector3d::UnitZ()))};
}

Eigen::Vector3d positionOf(const ostrel_common::PointCloudPolylinePoint& p) { return {p.x(), p.y(), p.z()}; }

struct CalibrationModifierTest : ::testing::Test {
  CalibrationModifierTest() {
    // Sensors at x = 0 and x = 10; points at x = 2 (ahead of frame 0 only), x = 12 (ahead of
    // both, nearer frame 1) and x = -5 (ahead of none: frame 0 is always a candidate).
    modifier.onFramesLoaded({frameAt(0, 0), frameAt(1, 10)});
    line = testing::polylineThrough({{2, 0, 0}, {12, 0, 0}, {-5, 0, 0}}, QUuid::createUuid());
    modifier.init({testing::figureOf(line)}, frameAt(1, 10));
  }
  ~CalibrationModifierTest() override { modifier.close(); }
  std::vector<Eigen::Vector3d> currentPositions() const {
    std::vector<Eigen::Vector3d> out;
    for (const auto& p : modifier.state().currentPolylines.at(0)->polyline().points()) out.push_back(positionOf(p));
    return out;
  }

  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  LidarToLidarCalibrationPolylineModifier modifier{&timers};
  ostrel_common::PointCloudPolyline::Ptr line;
};

TEST_F(CalibrationModifierTest, NearestFramesAndSelection) {
  EXPECT_TRUE(modifier.state().active);
  EXPECT_EQ(modifier.getClosestFrameSensorToPoint({12, 0, 0})->key.index, 1);
  EXPECT_EQ(modifier.getClosestFrameSensorToPoint({2, 0, 0})->key.index, 0);
  EXPECT_EQ(modifier.getClosestFrameSensorToPoint({-5, 0, 0})->key.index, 0);
  // Two sensors at the same distance: the later frame wins.
  LidarToLidarCalibrationPolylineModifier tie{&timers};
  tie.onFramesLoaded({frameAt(0, 0), frameAt(3, 2), frameAt(4, 2)});
  EXPECT_EQ(tie.getClosestFrameSensorToPoint({5, 0, 0})->key.index, 4);
  tie.close();

  modifier.setSelectedFrame(frameAt(1, 10));
  EXPECT_EQ(modifier.state().pointsToTransform, QSet<QUuid>{line->points()[1].uid()});
  modifier.setSelectedFrame(frameAt(2, 20));  // the nearest frame of no point
  EXPECT_TRUE(modifier.state().pointsToTransform.isEmpty());
  modifier.setSelectedFrame(std::nullopt);
  EXPECT_TRUE(modifier.state().pointsToTransform.isEmpty());

  // The selected frame's lidar calibration moves the sensors for the ahead test.
  auto calibrated = frameAt(1, 10);
  calibrated.lidarCalibrationData = ostrel_common::LidarCalibrationValues{5, 0, 0, 0, 0, 0, 1};
  modifier.setSelectedFrame(calibrated);
  EXPECT_FALSE(modifier.isControlPointAheadOfFrameSensor({12, 0, 0}, frameAt(1, 10)));
  EXPECT_TRUE(modifier.isControlPointAheadOfFrameSensor({16, 0, 0}, frameAt(1, 10)));
}

TEST_F(CalibrationModifierTest, PointsMoveWithTheirFramesCalibrationFromTheirInitialPositions) {
  const auto initial = calibration({{1, params({1, 0, 0})}});
  // Frame 1 turns a quarter about its sensor and moves up; frame 0 has no initial parameters.
  const auto current = calibration({{0, params({0, 2, 0})}, {1, params({1, 0, 3}, M_PI / 2)}});
  modifier.onLidarToLidarCalibrationChanged(current, initial);
  timers.advance(milliseconds(99));
  EXPECT_TRUE(currentPositions()[0].isApprox(Eigen::Vector3d(2, 0, 0)));
  timers.advance(milliseconds(1));
  const auto moved = currentPositions();
  EXPECT_TRUE(moved[0].isApprox(Eigen::Vector3d(2, 2, 0)));
  EXPECT_TRUE(moved[1].isApprox(Eigen::Vector3d(10, 2, 3), 1e-9));
  EXPECT_TRUE(moved[2].isApprox(Eigen::Vector3d(-5, 2, 0)));
  // Points keep their uids, order and connections.
  const auto& polyline = modifier.state().currentPolylines.at(0)->polyline();
  EXPECT_EQ(polyline.points()[1].uid(), line->points()[1].uid());
  EXPECT_EQ(polyline.connections(), line->connections());
  EXPECT_EQ(polyline.trackingUid(), line->trackingUid());

  // The same change again gives the same positions; no current calibration puts them back.
  modifier.onLidarToLidarCalibrationChanged(current, initial);
  timers.advance(milliseconds(100));
  EXPECT_TRUE(currentPositions()[1].isApprox(Eigen::Vector3d(10, 2, 3), 1e-9));
  modifier.onLidarToLidarCalibrationChanged(nullptr, initial);
  timers.advance(milliseconds(100));
  EXPECT_TRUE(currentPositions()[1].isApprox(Eigen::Vector3d(12, 0, 0)));
}

TEST_F(CalibrationModifierTest, OnlyTheLastChangeOfABurstIsApplied) {
  int published = 0;
  auto subscription = modifier.listen([&published](const auto&) { ++published; });
  modifier.onLidarToLidarCalibrationChanged(calibration({{0, params({0, 0, 1})}}), calibration({}));
  timers.advance(milliseconds(50));
  modifier.onLidarToLidarCalibrationChanged(calibration({{0, params({0, 0, 2})}}), calibration({}));
  timers.advance(milliseconds(99));
  EXPECT_EQ(published, 0);
  timers.advance(milliseconds(1));
  EXPECT_EQ(published, 1);
  EXPECT_DOUBLE_EQ(currentPositions()[0].z(), 2);
  // A change still waiting when the modifier closes is dropped.
  modifier.onLidarToLidarCalibrationChanged(calibration({{0, params({0, 0, 5})}}), calibration({}));
  modifier.close();
  timers.advance(milliseconds(200));
  EXPECT_EQ(timers.pendingCount(), 0u);
  EXPECT_DOUBLE_EQ(currentPositions()[0].z(), 2);
}

TEST_F(CalibrationModifierTest, CurrentPolylinesReplaceTheScenePolylinesWithTheSelectedFramesPointsHighlighted) {
  Editor3dContentInteractionsCubit interactions;
  platform::Cubit<PointCloudPolylineRenderingSettingsCubitState> settings{testing::settings({})};
  PolylineAnnotations3dObjectsManager polylines(std::nullopt, interactions, settings, true);
  LidarToLidarCalibrationPolylineModifier inactive{&timers};
  showCalibrationPolylines(inactive.state(), polylines);
  EXPECT_TRUE(polylines.nonSelectedPolylineObjects3d().empty());
  inactive.close();

  modifier.setSelectedFrame(frameAt(1, 10));
  showCalibrationPolylines(modifier.state(), polylines);
  ASSERT_EQ(polylines.nonSelectedPolylineObjects3d().size(), 1u);
  const auto& markers = polylines.nonSelectedPolylineObjects3d()[0]->pointsObject3d();
  ASSERT_TRUE(markers);
  const auto colors = markers->geometry->attribute("color");
  EXPECT_TRUE(colors->getXYZ(1).isApprox(polylineRendererColor(PolylineObject3d::kPointColorHighlighted)));
  EXPECT_TRUE(colors->getXYZ(0).isApprox(polylineRendererColor(PolylineObject3d::kPointColorDefault)));
  polylines.dispose();
}

TEST(CalibrationModifier, WithoutFramesAtTheStartNoPointMoves) {
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  LidarToLidarCalibrationPolylineModifier modifier(&timers);
  const auto line = testing::polylineThrough({{2, 0, 0}, {3, 0, 0}}, QUuid::createUuid());
  modifier.init({testing::figureOf(line)}, std::nullopt);
  modifier.onFramesLoaded({frameAt(0, 0)});  // nearest frames are not computed again
  modifier.onLidarToLidarCalibrationChanged(calibration({{0, params({0, 0, 9})}}), calibration({}));
  timers.advance(milliseconds(100));
  EXPECT_DOUBLE_EQ(modifier.state().currentPolylines.at(0)->polyline().points()[0].z(), 0);
  modifier.close();
}

TEST(CalibrationReferenceObjects, PlanesAreStagedPerFrame) {
  auto scene = std::make_shared<platform::scene3d::Scene>();
  LidarLidarCalibrationReferenceObjectsAnnotationsManager manager(
      {testing::frameKey(0), testing::frameKey(1), testing::frameKey(2)}, IndicesInclusiveRange(0, 2));
  testing::bindToScene(manager, scene);
  ostrel_common::FrameIndexInSequenceBasedList<PlaneFigureData> planes(IndicesInclusiveRange(0, 2));
  planes.setAtFrameIndex(0, PlaneFigureData{{1, 2, 3}, {0, 0, 1}});
  planes.setAtFrameIndex(2, PlaneFigureData{{0, 0, 0}, {1, 0, 0}});
  const auto figure = std::make_shared<const LidarToLidarReferenceFigure>("ref", planes, 1);
  manager.replaceReferenceObjects({figure, figure});
  EXPECT_EQ(manager.objectsOfFrame(0).size(), 2u);
  EXPECT_TRUE(manager.objectsOfFrame(1).empty());  // no plane data there
  EXPECT_EQ(scene->children().size(), 4u);

  // The disc faces the plane's normal and sits on its point.
  const auto& disc = *manager.objectsOfFrame(2).at(0)->children().at(0);
  const auto normal = platform::scene3d::transformDirection(platform::scene3d::vec3(0, 0, 1),
                                                            platform::scene3d::compose(disc.position, disc.quaternion(), disc.scale));
  EXPECT_TRUE(normal.isApprox(platform::scene3d::vec3(1, 0, 0), 1e-5f));
  EXPECT_TRUE(manager.objectsOfFrame(0).at(0)->children().at(0)->position.isApprox(platform::scene3d::vec3(1, 2, 3)));

  ostrel_common::FrameIndexInSequenceBasedList<ostrel_common::FrameVisibility> visibility(
      IndicesInclusiveRange(0, 2), ostrel_common::FrameVisibility::hidden);
  visibility.setAtFrameIndex(2, ostrel_common::FrameVisibility::visible);
  manager.onFramesVisibilityChanged(visibility);
  EXPECT_EQ(scene->children().size(), 2u);

  manager.replaceReferenceObjects({});
  EXPECT_TRUE(scene->children().empty());

  using Manager = LidarLidarCalibrationReferenceObjectsAnnotationsManager;
  const auto same = std::make_shared<const LidarToLidarReferenceFigure>("ref", planes, 1);
  const auto newer = std::make_shared<const LidarToLidarReferenceFigure>("ref", planes, 2);
  EXPECT_FALSE(Manager::referenceFiguresChanged({figure}, {same}));
  EXPECT_TRUE(Manager::referenceFiguresChanged({figure}, {newer}));
  EXPECT_TRUE(Manager::referenceFiguresChanged({figure}, {figure, same}));
  EXPECT_TRUE(Manager::referenceFiguresChanged(
      {figure}, {std::make_shared<const LidarToLidarReferenceFigure>("other", planes, 1)}));
  manager.dispose();
}

}  // namespace
}  // namespace annotation_editor
