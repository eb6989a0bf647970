#include <gtest/gtest.h>

#include <cmath>

#include "annotation_editor/src/editor_3d/view/cameras_manager.h"

namespace annotation_editor {
namespace {

using platform::scene3d::vec3;

struct ViewportBox {
  double l, t, w, h;
};

void expectViewport(const CameraRenderingInfo& info, ViewportBox box) {
  EXPECT_DOUBLE_EQ(info.viewport->left, box.l);
  EXPECT_DOUBLE_EQ(info.viewport->top, box.t);
  EXPECT_NEAR(info.viewport->width, box.w, 1e-9);
  EXPECT_NEAR(info.viewport->height, box.h, 1e-9);
}

TEST(CamerasManager, LaysOutPrimaryAndSideViewsAndFindsTheCameraUnderAPoint) {
  CamerasManager manager([] { return nullptr; }, std::make_shared<Scene>());
  manager.onWidgetRectChanged(QRectF(0, 0, 1000, 600));
  expectViewport(*manager.getPrimaryViewCameraInfo(), {0, 0, 1000, 600});
  EXPECT_EQ(manager.getActiveCameras().size(), 1u);
  // Hidden side views: the right column belongs to the primary camera.
  EXPECT_EQ(manager.getCameraThatContainsScreenPoint({900, 100}), manager.getPrimaryViewCameraInfo());

  manager.showCuboidSideViews(nullptr, true);
  EXPECT_TRUE(manager.sideViewsEnabled().value());
  const auto active = manager.getActiveCameras();
  ASSERT_EQ(active.size(), 4u);
  expectViewport(*active[0], {0, 0, 700, 600});
  expectViewport(*active[1], {700, 0, 300, 180});
  expectViewport(*active[2], {700, 180, 300, 180});
  expectViewport(*active[3], {700, 360, 300, 180});
  const std::pair<QPointF, int> cases[] = {
      {{700, 100}, 0},   // shared edge: the primary is listed first
      {{800, 180}, 1},   // upper side view at its bottom edge
      {{800, 181}, 2},
      {{700, 600}, 0},   // bottom-right corner of the primary
      {{800, 570}, -1},  // the empty bottom tenth of the right column
      {{std::nan(""), 10}, -1},
  };
  for (const auto& [point, expected] : cases) {
    const auto found = manager.getCameraThatContainsScreenPoint(point);
    if (expected < 0) {
      EXPECT_EQ(found, nullptr) << point.x() << "," << point.y();
    } else {
      EXPECT_EQ(found, active[expected]) << point.x() << "," << point.y();
    }
  }
  EXPECT_EQ(manager.getAllReusable3dCanvasClients().size(), 4u);
}

TEST(CamerasManager, PrimaryCameraFollowsTheStateAndProjectsToItsViewport) {
  CamerasManager manager([] { return nullptr; }, std::make_shared<Scene>());
  manager.onWidgetRectChanged(QRectF(50, 30, 400, 300));
  auto& camera = manager.perspectiveCamera();
  // The set-up rotation (looking along +x) is the initial rotation a scene records.
  const Rotation initial(camera.rotation().x, camera.rotation().z, camera.rotation().y);
  manager.applyPrimaryCameraState(CameraState({1, 2, 3}, Rotation(-0.3, 0.8, 0), 60, initial));
  EXPECT_EQ(camera.fov, 60);
  const Eigen::Vector3d forward = forwardVector(-0.3, 0.8);
  EXPECT_TRUE(camera.getWorldDirection().cast<double>().isApprox(forward, 1e-6));
  const Vec3f onAxis = (Eigen::Vector3d(1, 2, 3) + forward * 10).cast<float>();
  const QPointF projected = manager.getPrimaryViewCameraInfo()->project(onAxis);
  EXPECT_NEAR(projected.x(), 200, 1e-3);
  EXPECT_NEAR(projected.y(), 150, 1e-3);
  EXPECT_TRUE(manager.orthographicCamera().position.isApprox(vec3(1, 2, 3)));
}

TEST(CamerasManager, SwitchingProjectionFitsTheOrthographicCamera) {
  CamerasManager manager([] { return nullptr; }, std::make_shared<Scene>());
  manager.onWidgetRectChanged(QRectF(0, 0, 800, 400));
  const OrthographicCameraProjectionModeWithPoi poi(vec3(20, 0, 0), Quat::Identity(), 4);
  manager.switchCameraForNewProjection(poi);
  auto& ortho = manager.orthographicCamera();
  EXPECT_EQ(manager.getPrimaryViewCameraInfo()->camera.get(), &ortho);
  EXPECT_DOUBLE_EQ(ortho.near, 14);
  EXPECT_DOUBLE_EQ(ortho.far, 29);
  EXPECT_NEAR(ortho.top - ortho.bottom, 2 * 20 * std::tan(25 * M_PI / 180), 1e-9);
  EXPECT_NEAR(ortho.right, 2 * ortho.top, 1e-9);
  manager.switchCameraForNewProjection(TopDownOrthographicCameraProjectionMode(2, vec3(50, 0, 0), vec3(-50, 0, 0)));
  EXPECT_DOUBLE_EQ(ortho.top, 50);
  EXPECT_DOUBLE_EQ(ortho.near, -500);
  EXPECT_EQ(ortho.zoom, 2);
  manager.switchCameraForNewProjection(PerspectiveCameraProjectionMode{});
  EXPECT_EQ(manager.getPrimaryViewCameraInfo()->camera.get(), &manager.perspectiveCamera());
}

TEST(CameraRenderingInfo, VisibleWindowSetsTheViewOffset) {
  CameraRenderingInfo info(std::make_shared<ScreenSpaceViewportInfo>(), std::make_shared<PerspectiveCamera>());
  info.updateFromRect(QRectF(0, 0, 500, 500), QRectF(100, 50, 200, 100));
  ASSERT_TRUE(info.camera->view());
  EXPECT_EQ(*info.camera->view(), (platform::scene3d::ViewOffset{200, 100, 0, 0, 200, 100}));
  info.updateFromRect(QRectF(0, 0, 150, 500), QRectF(100, 50, 200, 100));  // left quarter visible
  EXPECT_EQ(*info.camera->view(), (platform::scene3d::ViewOffset{200, 100, 0, 0, 50, 100}));
  info.updateFromRect(std::nullopt, QRectF(100, 50, 200, 100));
  EXPECT_FALSE(info.camera->view());
  EXPECT_FALSE(info.viewport->visibleRect);
}

}  // namespace
}  // namespace annotation_editor

namespace annotation_editor {
namespace {

struct Framing {
  Framing(Eigen::Vector3d position, double pitch) : manager([] { return nullptr; }, std::make_shared<Scene>()) {
    manager.onWidgetRectChanged(QRectF(0, 0, 800, 600));
    auto& camera = manager.perspectiveCamera();
    const Rotation initial(camera.rotation().x, camera.rotation().z, camera.rotation().y);
    manager.applyPrimaryCameraState(CameraState(position, Rotation(pitch, 0, 0), 50, initial));
  }
  CamerasManager manager;
};

TEST(TopDownFraming, SteepViewsFrameTheEdgeRaysWithinOneAndAHalfTimesTheNearSide) {
  Framing steep({0, 0, 20}, -1.2);
  const auto mode = TopDownOrthographicCameraProjectionMode::fromActiveCamera(steep.manager, 0);
  EXPECT_EQ(mode.zoom(), 1);
  EXPECT_NEAR(mode.bottom().z(), 0, 1e-4);
  EXPECT_NEAR(mode.top().z(), 0, 1e-4);
  EXPECT_LT(mode.bottom().x(), mode.top().x());
  // The centre ray's ground point lies between; the far side is at most 1.5 times the near one.
  const double centre = 20 / std::tan(1.2);
  const double near = centre - mode.bottom().x(), far = mode.top().x() - centre;
  EXPECT_GT(near, 0);
  EXPECT_LE(far, 1.5 * near + 1e-3);
}

TEST(TopDownFraming, LookingUpFramesTheDefaultArea) {
  Framing up({0, 0, 5}, 1.2);
  const auto mode = TopDownOrthographicCameraProjectionMode::fromActiveCamera(up.manager, 0);
  EXPECT_EQ(mode.bottom(), platform::scene3d::vec3(-50, 0, 0));
  EXPECT_EQ(mode.top(), platform::scene3d::vec3(50, 0, 0));
}

}  // namespace
}  // namespace annotation_editor
