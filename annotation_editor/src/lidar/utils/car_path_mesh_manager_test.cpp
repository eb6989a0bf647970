#include "annotation_editor/src/lidar/utils/car_path_mesh_manager.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <map>
#include <numbers>
#include <qcoro/qcorotimer.h>

#include "annotation_editor/src/lidar/utils/scene_manager_test_support.h"
#include "platform/preferences/preference_store.h"
#include "platform/scene3d/camera.h"
#include "platform/testing/debug_print_capture.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

namespace s3 = platform::scene3d;
using ostrel_common::LidarFrameKey;

// A car 2 long along y, 1 wide and 1 high, standing on z = 0, in one red material.
constexpr const char* kCarObj = R"(mtllib vornic-2025.mtl
v -0.5 -1 0
v 0.5 -1 0
v 0.5 1 0
v -0.5 1 0
v -0.5 -1 1
v 0.5 -1 1
v 0.5 1 1
v -0.5 1 1
usemtl body
f 1 2 3 4
f 5 6 7 8
)";
constexpr const char* kCarMtl = "newmtl body\nKd 1 0 0\n";

LidarFrame frameAt(const LidarFrameKey& key, Eigen::Vector3d position, double yaw,
                   std::optional<double> groundOffset = std::nullopt) {
  const Eigen::Quaterniond heading(Eigen::AngleAxisd(yaw, Eigen::Vector3d::UnitZ()));
  ostrel_common::LidarSensor sensor(position, heading, position, heading, groundOffset);
  auto points = std::make_shared<ostrel_binary::Float16LikeArray>(3);
  auto data = std::make_shared<ostrel_common::LidarData>(points, nullptr, nullptr, sensor,
                                                         std::vector<ostrel_common::LidarCameraImage>{}, QDateTime());
  return {key, data, std::nullopt};
}

const LidarFrameKey kF0{"f0", 0};
const LidarFrameKey kF1{"f1", 1};

class CarPathMeshManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { EgoVehicleModelLibrary::instance().resetForTesting(); }
  void TearDown() override {
    // Let every load finish before the next test.
    waitUntil([this] { return pendingFetches_ == 0; });
    EgoVehicleModelLibrary::instance().resetForTesting();
  }

  // Serves the files of `files` after `delayMs`; a missing file fails.
  void serve(std::map<std::string, std::string> files, int delayMs = 0) {
    EgoVehicleModelLibrary::instance().setAssetFetcher(
        [this, files = std::move(files), delayMs](std::string path) { return fetch(files, std::move(path), delayMs, &pendingFetches_, &fetched_); });
  }
  static QCoro::Task<QByteArray> fetch(std::map<std::string, std::string> files, std::string path, int delayMs,
                                       int* pending, std::vector<std::string>* fetched) {
    ++*pending;
    fetched->push_back(path);
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delayMs);
    co_await qCoro(timer).waitForTimeout();
    --*pending;
    const auto it = files.find(path.substr(path.rfind('/') + 1));
    if (it == files.end()) throw std::runtime_error("404 " + path);
    co_return QByteArray::fromStdString(it->second);
  }
  static void waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }

  std::shared_ptr<s3::Object3D> objectOf(const CarPathMeshManager& m, const LidarFrameKey& key, std::size_t i = 0) {
    for (const auto& [k, objects] : m.egoObjectsByFrame()) {
      if (k == key && i < objects.size()) return objects[i];
    }
    return nullptr;
  }

  int pendingFetches_ = 0;
  std::vector<std::string> fetched_;
};

TEST_F(CarPathMeshManagerTest, EachFrameGetsASphereMarkerAtItsCalibratedSensorPose) {
  CarPathMeshManager manager({kF0, kF1}, EgoVisualizationMode::sphere, true, {kF0});
  manager.loadCarPath({frameAt(kF0, {1, 2, 3}, std::numbers::pi / 2)}, EgoVehicleModel::vornic2025);

  const auto group = objectOf(manager, kF0);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->position, s3::vec3(1, 2, 3));
  const s3::Vec3 forward = (group->quaternion() * Eigen::Vector3d::UnitX()).cast<float>();
  EXPECT_LT((forward - s3::vec3(0, 1, 0)).norm(), 1e-6);
  ASSERT_EQ(group->children().size(), 2u);
  auto& sphere = dynamic_cast<s3::Mesh&>(*group->children()[0]);
  auto& cone = dynamic_cast<s3::Mesh&>(*group->children()[1]);
  EXPECT_EQ(manager.egoColor(), s3::vec3(1, 0x5C / 255.0, 0));
  EXPECT_EQ(sphere.material->color, manager.egoColor());
  // #FFBE99: the orange with its HSL lightness raised by 0.3.
  EXPECT_NEAR(cone.material->color.x() * 255, 0xFF, 0.6);
  EXPECT_NEAR(cone.material->color.y() * 255, 0xBE, 0.6);
  EXPECT_NEAR(cone.material->color.z() * 255, 0x99, 0.6);
  cone.updateMatrixWorld(true);
  cone.geometry->computeBoundingBox();
  s3::Box3f box;
  const auto position = cone.geometry->attribute("position");
  for (int i = 0; i < position->count(); ++i) box.expandByPoint(s3::applyMatrix4(position->getXYZ(i), cone.matrix));
  EXPECT_NEAR(box.min.x(), 0.25, 1e-6);
  EXPECT_NEAR(box.max.x(), 0.55, 1e-6) << "the tip points forward";
  EXPECT_EQ(sphere.geometry, dynamic_cast<s3::Mesh&>(*objectOf(manager, kF0)->children()[0]).geometry);
}

TEST_F(CarPathMeshManagerTest, StagingShowsTheObjectsOfFramesWithTheSameIndex) {
  CarPathMeshManager manager({kF0, kF1}, EgoVisualizationMode::heading, true, {kF0});
  const auto scene = testing::bindToNewScene(manager);
  manager.loadCarPath({frameAt(kF0, {0, 0, 0}, 0), frameAt(kF1, {1, 0, 0}, 0)}, EgoVehicleModel::ostrel1024);
  EXPECT_TRUE(testing::isChildOf(objectOf(manager, kF0), scene));
  EXPECT_FALSE(testing::isChildOf(objectOf(manager, kF1), scene));

  // Another key text with index 1 selects frame 1's objects.
  manager.loadCarPath({frameAt(LidarFrameKey{"renamed", 1}, {1, 0, 0}, 0)}, EgoVehicleModel::ostrel1024);
  manager.stageFrame(kF1);
  EXPECT_TRUE(testing::isChildOf(objectOf(manager, kF1), scene));
  EXPECT_TRUE(testing::isChildOf(objectOf(manager, LidarFrameKey{"renamed", 1}), scene));

  // The same frame twice gets a second object.
  manager.loadCarPath({frameAt(kF0, {0, 0, 0}, 0)}, EgoVehicleModel::ostrel1024);
  EXPECT_TRUE(testing::isChildOf(objectOf(manager, kF0, 1), scene));
  EXPECT_EQ(scene->children().size(), 4u);

  auto* gizmo = dynamic_cast<s3::LineSegments*>(objectOf(manager, kF0)->children()[0].get());
  ASSERT_TRUE(gizmo);
  EXPECT_FALSE(gizmo->frustumCulled);
  EXPECT_FALSE(gizmo->material->depthTest);
  EXPECT_EQ(gizmo->geometry->attribute("position")->count(), 8);
}

TEST_F(CarPathMeshManagerTest, HiddenDisablesAndKeepsTheRepresentationAndOnlyAChangeRebuilds) {
  CarPathMeshManager manager({kF0}, EgoVisualizationMode::hidden, false, {kF0});
  EXPECT_EQ(manager.representation(), EgoRepresentation::sphere);
  const auto scene = testing::bindToNewScene(manager);
  manager.loadCarPath({frameAt(kF0, {0, 0, 0}, 0)}, EgoVehicleModel::ostrel1024);
  EXPECT_EQ(scene->children().size(), 0u) << "disabled";

  manager.setMode(EgoVisualizationMode::sphere);
  EXPECT_TRUE(manager.enabled());
  EXPECT_EQ(manager.meshGeneration(), 0) << "same representation, no rebuild";
  EXPECT_EQ(scene->children().size(), 1u);

  manager.setMode(EgoVisualizationMode::hidden);
  EXPECT_FALSE(manager.enabled());
  EXPECT_EQ(manager.representation(), EgoRepresentation::sphere);
  EXPECT_EQ(scene->children().size(), 0u);

  manager.setMode(EgoVisualizationMode::heading);
  EXPECT_EQ(manager.meshGeneration(), 1);
  ASSERT_EQ(scene->children().size(), 1u);
  EXPECT_TRUE(dynamic_cast<s3::LineSegments*>(scene->children()[0]->children()[0].get()));
}

TEST_F(CarPathMeshManagerTest, TheCarModelStandsOnTheGroundScaledToFiveUnitsAndFacingForward) {
  serve({{"vornic-2025.mtl", kCarMtl}, {"vornic-2025.obj", kCarObj}});
  CarPathMeshManager manager({kF0, kF1}, EgoVisualizationMode::model, true, {kF0, kF1});
  manager.loadCarPath({frameAt(kF0, {0, 0, 0}, 0), frameAt(kF1, {0, 0, 0}, 0, 1.5)}, EgoVehicleModel::vornic2025);
  waitUntil([&] { return !objectOf(manager, kF1)->children().empty(); });

  for (const auto& [key, offset] : {std::pair{kF0, 2.0}, std::pair{kF1, 1.5}}) {
    const auto group = objectOf(manager, key);
    ASSERT_EQ(group->children().size(), 1u) << key.key;
    auto& car = *group->children()[0];
    EXPECT_EQ(car.position, s3::vec3(0, 0, -offset)) << "below the sensor by the ground offset";
    group->updateMatrixWorld(true);
    s3::Box3f box;
    car.traverse([&box](s3::Object3D& node) {
      if (auto* mesh = dynamic_cast<s3::Mesh*>(&node)) {
        const auto p = mesh->geometry->attribute("position");
        for (int i = 0; i < p->count(); ++i) box.expandByPoint(s3::applyMatrix4(p->getXYZ(i), node.matrixWorld));
        EXPECT_EQ(mesh->material->color, s3::vec3(1, 0, 0)) << "colour from the material library";
      }
    });
    EXPECT_NEAR(box.max.x() - box.min.x(), 5, 1e-4) << "length runs forward";
    EXPECT_NEAR(box.max.y() - box.min.y(), 2.5, 1e-4);
    EXPECT_NEAR(box.min.z(), -offset, 1e-5);
  }
  // One load for the process: both frames' cars share the template's geometry.
  EXPECT_EQ(fetched_.size(), 2u);
  EXPECT_EQ(fetched_[0], "media/lidar/ego/tamber/vornic-2025/vornic-2025.mtl");
  EXPECT_EQ(fetched_[1], "media/lidar/ego/tamber/vornic-2025/vornic-2025.obj");
  const auto meshOf = [&](const LidarFrameKey& k) {
    return dynamic_cast<s3::Mesh*>(objectOf(manager, k)->children()[0]->children()[0].get());
  };
  EXPECT_EQ(meshOf(kF0)->geometry, meshOf(kF1)->geometry);
  EXPECT_TRUE(EgoVehicleModelLibrary::instance().isSharedGeometry(meshOf(kF0)->geometry.get()));
}

TEST_F(CarPathMeshManagerTest, AModelThatLoadsAfterTheModeChangedIsDropped) {
  serve({{"vornic-2025.mtl", kCarMtl}, {"vornic-2025.obj", kCarObj}}, 30);
  CarPathMeshManager manager({kF0}, EgoVisualizationMode::model, true, {kF0});
  const auto scene = testing::bindToNewScene(manager);
  manager.loadCarPath({frameAt(kF0, {0, 0, 0}, 0)}, EgoVehicleModel::vornic2025);
  const auto modelGroup = objectOf(manager, kF0);
  manager.setMode(EgoVisualizationMode::sphere);
  auto load = EgoVehicleModelLibrary::instance().loadTemplate(EgoVehicleModel::vornic2025);
  waitUntil([&] { return load->done(); });
  ASSERT_TRUE(load->value()) << "the model did load";
  EXPECT_TRUE(modelGroup->children().empty()) << "but the old group got nothing";
  ASSERT_EQ(scene->children().size(), 1u);
  for (const auto& child : scene->children()[0]->children()) {
    EXPECT_FALSE(EgoVehicleModelLibrary::instance().isSharedGeometry(dynamic_cast<s3::Mesh&>(*child).geometry.get()));
  }

  // Disposal drops pending loads as well.
  EgoVehicleModelLibrary::instance().resetForTesting();
  serve({{"vornic-2025.mtl", kCarMtl}, {"vornic-2025.obj", kCarObj}}, 30);
  CarPathMeshManager disposed({kF0}, EgoVisualizationMode::model, true, {kF0});
  disposed.loadCarPath({frameAt(kF0, {0, 0, 0}, 0)}, EgoVehicleModel::vornic2025);
  const auto group = objectOf(disposed, kF0);
  disposed.dispose();
  auto second = EgoVehicleModelLibrary::instance().loadTemplate(EgoVehicleModel::vornic2025);
  waitUntil([&] { return second->done(); });
  EXPECT_TRUE(group->children().empty());
}

TEST_F(CarPathMeshManagerTest, AMissingOrMalformedModelFallsBackToTheMarkerAndIsRetriedLater) {
  const std::vector<std::pair<std::string, std::map<std::string, std::string>>> cases = {
      {"missing geometry", {{"vornic-2025.mtl", kCarMtl}}},
      {"no faces", {{"vornic-2025.obj", "v 0 0 0\nv 1 0 0\n"}}},
      {"face past the vertices", {{"vornic-2025.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n"}}},
      {"flat along y", {{"vornic-2025.obj", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n"}}},
      {"binary noise", {{"vornic-2025.obj", std::string("\x00\xff\x01v\nf", 6)}}},
  };
  for (const auto& [name, files] : cases) {
    EgoVehicleModelLibrary::instance().resetForTesting();
    fetched_.clear();
    serve(files);
    platform::testing::DebugPrintCapture log;
    CarPathMeshManager manager({kF0}, EgoVisualizationMode::model, true, {kF0});
    manager.loadCarPath({frameAt(kF0, {0, 0, 0}, 0)}, EgoVehicleModel::vornic2025);
    const auto group = objectOf(manager, kF0);
    waitUntil([&] { return !group->children().empty(); });
    ASSERT_EQ(group->children().size(), 2u) << name << ": sphere and cone instead of the car";
    EXPECT_TRUE(log.printed("CarPathMeshManager:")) << name;

    // The failed template is forgotten: the next rebuild fetches again.
    const std::size_t before = fetched_.size();
    manager.setMode(EgoVisualizationMode::sphere);
    manager.setMode(EgoVisualizationMode::model);
    waitUntil([&] { return !objectOf(manager, kF0)->children().empty(); });
    EXPECT_GT(fetched_.size(), before) << name;
  }
}

TEST_F(CarPathMeshManagerTest, AssetsComeFromTheMediaServerFolder) {
  platform::testing::DebugPrintCapture log;
  platform::testing::FakeServer server;
  server.on("GET", "/media/lidar/ego/tamber/vornic-2025/ostrel_1024.mtl",
            platform::testing::FakeResponse::text(200, kCarMtl));
  server.on("GET", "/media/lidar/ego/tamber/vornic-2025/vornic-2025.obj",
            platform::testing::FakeResponse::text(200, kCarObj));
  EgoVehicleModelLibrary::instance().setMediaServerBaseUrl(server.url("/"));
  auto load = EgoVehicleModelLibrary::instance().loadTemplate(EgoVehicleModel::ostrel1024);
  waitUntil([&] { return load->done(); });
  ASSERT_TRUE(load->value());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/media/lidar/ego/tamber/vornic-2025/ostrel_1024.mtl");
  EXPECT_EQ(requests[1].path, "/media/lidar/ego/tamber/vornic-2025/vornic-2025.obj");

  // A server that answers 404 gives no template, and no address at all fails the same way.
  EgoVehicleModelLibrary::instance().resetForTesting();
  EgoVehicleModelLibrary::instance().setMediaServerBaseUrl(server.url("/elsewhere/"));
  auto missing = EgoVehicleModelLibrary::instance().loadTemplate(EgoVehicleModel::vornic2025);
  waitUntil([&] { return missing->done(); });
  EXPECT_FALSE(missing->value());
  EgoVehicleModelLibrary::instance().resetForTesting();
  auto unset = EgoVehicleModelLibrary::instance().loadTemplate(EgoVehicleModel::vornic2025);
  waitUntil([&] { return unset->done(); });
  EXPECT_FALSE(unset->value());
  EXPECT_TRUE(log.printed("Failed to load EGO model for EgoVehicleModel.vornic2025: No media server address is set"));
}

TEST(EgoHeadingGizmo, KeepsItsScreenHeightUntilItReachesOneWorldUnit) {
  s3::PerspectiveCamera camera(60, 1.5, 0.1, 1000);
  camera.updateMatrixWorld(true);
  for (const double depth : {2.0, 5.0, 10.0}) {
    s3::Mat4 model = s3::Mat4::Identity();
    model(2, 3) = -depth;
    const s3::Mat4 modelView = camera.matrixWorldInverse * model;
    const double unit = headingGizmoWorldUnit(camera.projectionMatrix, modelView);
    // The projected height of one gizmo unit standing upright at the origin.
    const s3::Vec3 top = s3::project(s3::vec3(0, unit, -depth), camera);
    EXPECT_NEAR(top.y(), 0.08, 1e-6) << depth;
  }
  s3::Mat4 far = s3::Mat4::Identity();
  far(2, 3) = -500;
  EXPECT_EQ(headingGizmoWorldUnit(camera.projectionMatrix, camera.matrixWorldInverse * far), 1.0) << "capped";
  s3::Mat4 behind = s3::Mat4::Identity();
  behind(2, 3) = 5;
  EXPECT_EQ(headingGizmoWorldUnit(camera.projectionMatrix, camera.matrixWorldInverse * behind), 0.0);
}

TEST(EgoVisualizationModeSetting, SavedModesRoundTripAndTheInitialModeFollowsTheAvailableModel) {
  platform::MemoryPreferenceStore prefs;
  for (const auto mode : {EgoVisualizationMode::hidden, EgoVisualizationMode::heading, EgoVisualizationMode::sphere,
                          EgoVisualizationMode::model}) {
    EgoVisualizationModeUserSettingSerializer::storeToPrefs(prefs, mode);
    EXPECT_EQ(EgoVisualizationModeUserSettingSerializer::readFromPrefs(prefs), mode);
  }
  for (const char* text : {"Model", "car", ""}) {
    prefs.setString(EgoVisualizationModeUserSettingSerializer::kKey, text);
    EXPECT_EQ(EgoVisualizationModeUserSettingSerializer::readFromPrefs(prefs), std::nullopt) << text;
  }
  using M = EgoVisualizationMode;
  EXPECT_EQ(initialEgoVisualizationMode(std::nullopt, true), M::model);
  EXPECT_EQ(initialEgoVisualizationMode(std::nullopt, false), M::sphere);
  EXPECT_EQ(initialEgoVisualizationMode(M::model, false), M::sphere);
  EXPECT_EQ(initialEgoVisualizationMode(M::heading, true), M::heading);
  EXPECT_EQ(initialEgoVisualizationMode(M::hidden, false), M::hidden);
}

}  // namespace
}  // namespace annotation_editor
