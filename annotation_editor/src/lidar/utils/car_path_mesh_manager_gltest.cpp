// Draws the ego heading gizmo and a pair of handle arrows on the real GL stack, seen from above,
// and checks that the gizmo keeps its screen size over an occluding plane and that the arrows
// land where their handle says.
#include <gtest/gtest.h>

#include <QImage>
#include <numbers>

#include "annotation_editor/src/common/models/lidar_handles_3d.h"
#include "annotation_editor/src/lidar/utils/car_path_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/editor_handles_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/ground_surface_mesh.h"
#include "annotation_editor/src/lidar/utils/scene_manager_test_support.h"
#include "platform/scene3d/gl_renderer.h"
#include "platform/scene3d/shape_geometries.h"
#include "platform/testing/gl/gl_renderer_test.h"

namespace annotation_editor {
namespace {

namespace s3 = platform::scene3d;
using ostrel_common::LidarFrameKey;

constexpr int kW = 320, kH = 240;

LidarFrame egoFrameFacingUp(const LidarFrameKey& key) {
  const Eigen::Quaterniond heading(Eigen::AngleAxisd(std::numbers::pi / 2, Eigen::Vector3d::UnitZ()));
  ostrel_common::LidarSensor sensor(Eigen::Vector3d::Zero(), heading, Eigen::Vector3d::Zero(), heading);
  auto points = std::make_shared<ostrel_binary::Float16LikeArray>(3);
  auto data = std::make_shared<ostrel_common::LidarData>(points, nullptr, nullptr, sensor,
                                                         std::vector<ostrel_common::LidarCameraImage>{}, QDateTime());
  return {key, data, std::nullopt};
}

// Pixel (column, row from the top) of normalised device coordinates.
QPoint pixelOfNdc(double x, double y) {
  return QPoint(static_cast<int>((x * 0.5 + 0.5) * kW), static_cast<int>((-y * 0.5 + 0.5) * kH));
}

// Some pixel within one pixel of p passes the test (lines are one pixel wide).
bool near(const QImage& image, QPoint p, const std::function<bool(QColor)>& test) {
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const QPoint q = p + QPoint(dx, dy);
      if (image.rect().contains(q) && test(image.pixelColor(q))) return true;
    }
  }
  return false;
}

bool isOrange(QColor c) { return c.red() > 220 && c.green() > 60 && c.green() < 120 && c.blue() < 40; }
bool isRed(QColor c) { return c.red() > 220 && c.green() < 40 && c.blue() < 40; }

class EgoAndHandlesGlTest : public platform::testing::GlRendererTest {
 protected:
  QImage render(s3::Scene& scene, s3::Camera& camera) {
    s3::RenderTarget target(kW, kH);
    renderer_.setRenderTarget(&target);
    renderer_.setClearColor(s3::Vec4(0, 0, 0, 1));
    renderer_.clear();
    renderer_.render(scene, camera);
    return renderer_.readPixels(target);
  }
};

TEST_F(EgoAndHandlesGlTest, GizmoKeepsItsScreenSizeOverOtherObjectsAndArrowsLandOnTheirAxis) {
  const LidarFrameKey frame{"f0", 0};
  CarPathMeshManager ego({frame}, EgoVisualizationMode::heading, true, {frame});
  const auto scene = testing::bindToNewScene(ego);
  ego.loadCarPath({egoFrameFacingUp(frame)}, EgoVehicleModel::ostrel1024);

  Editor3dContentInteractionsCubit interactions;
  EditorHandlesMeshManager handles({frame}, interactions, {frame});
  const auto handleScene = testing::bindToNewScene(handles);
  handles.replaceAllHandles({makeValue<MoveObject3dHandle>(
      MoveObject3dHandleFields{s3::vec3(0, -3, 0), s3::vec3(1, 0, 0), MoveObject3dHandleDirectionType::longitudinal,
                               HandleStatusInSimilarHandlesGroup::noneActive, frame},
      "move")});
  for (const auto& child : Object3DList(handleScene->children())) scene->add(child);

  // A grey plane between the camera and the ego: the gizmo is drawn over it.
  auto coverMaterial = std::make_shared<s3::BasicMaterial>();
  coverMaterial->color = s3::vec3(0.5, 0.5, 0.5);
  coverMaterial->side = s3::Side::Double;
  auto cover = std::make_shared<s3::Mesh>(s3::circleGeometry(1.5f, 32), coverMaterial);
  cover->position = s3::vec3(0, 0, 5);
  scene->add(cover);

  for (const double height : {10.0, 20.0}) {
    s3::PerspectiveCamera camera(50, static_cast<double>(kW) / kH, 0.1, 1000);
    camera.up = s3::vec3(0, 1, 0);
    camera.position = s3::vec3(0, 0, height);
    camera.lookAt(s3::Vec3::Zero());
    camera.updateMatrixWorld(true);
    const QImage image = render(*scene, camera);

    // The shaft runs up the screen for 0.08 device units, whatever the distance (both stay
    // below the one-world-unit cap); the bar lies across it at the origin.
    EXPECT_TRUE(near(image, pixelOfNdc(0, 0.06), isOrange)) << height;
    EXPECT_FALSE(near(image, pixelOfNdc(0, 0.12), isOrange)) << height;
    EXPECT_TRUE(near(image, pixelOfNdc(-0.02 * kH / kW, 0.0), isOrange)) << height;

    // The arrow pair: one on each side of its position, none at the position itself.
    const auto at = [&camera](double x, double y) {
      const s3::Vec3 ndc = s3::project(s3::vec3(x, y, 0), camera);
      return pixelOfNdc(ndc.x(), ndc.y());
    };
    EXPECT_TRUE(near(image, at(2.4, -3), isRed)) << height;
    EXPECT_TRUE(near(image, at(-2.4, -3), isRed)) << height;
    EXPECT_FALSE(near(image, at(0, -3), isRed)) << height;
  }
  handles.replaceAllHandles({});
}

TEST_F(EgoAndHandlesGlTest, LitGroundMeshesCompileAndShowTheirElevationColours) {
  auto surface = std::make_shared<GroundSurface>();
  surface->columns = 4;
  surface->rows = 4;
  surface->originX = -2;
  surface->originY = -2;
  surface->heights.assign(16, 0.0f);
  for (const auto mode : {GroundVisualizationMode::solid, GroundVisualizationMode::translucent}) {
    auto scene = std::make_shared<s3::Scene>();
    const auto mesh = GroundSurfaceMesh::build(surface, mode);
    ASSERT_TRUE(mesh);
    scene->add(mesh->mesh());
    s3::PerspectiveCamera camera(50, static_cast<double>(kW) / kH, 0.1, 100);
    camera.position = s3::vec3(0, 0, 5);
    camera.lookAt(s3::Vec3::Zero());
    camera.updateMatrixWorld(true);
    const QColor centre = render(*scene, camera).pixelColor(kW / 2, kH / 2);
    // The flat ground takes the middle stop (0.34, 0.55, 0.28), lit from the eye.
    EXPECT_GT(centre.green(), centre.red()) << static_cast<int>(mode);
    EXPECT_GT(centre.red(), centre.blue()) << static_cast<int>(mode);
    EXPECT_GT(centre.green(), 60) << static_cast<int>(mode);
  }
}

}  // namespace
}  // namespace annotation_editor
