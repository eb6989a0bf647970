#include "annotation_editor/src/editor_3d/view/cameras_manager.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "annotation_editor/src/lidar/utils/cuboid_side_view_cameras.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"

namespace annotation_editor {

using platform::scene3d::EulerOrder;
using platform::scene3d::vec3;

namespace {

constexpr double kPrimaryWidthFraction = 0.7;
constexpr double kSideViewsHeightFraction = 0.9;

// Layer 1 holds objects meant for the primary view only.
constexpr int kPrimaryOnlyLayer = 1;

std::optional<QRectF> intersectSafe(const QRectF& a, const QRectF& b) {
  if (a.right() > b.left() && b.right() > a.left() && a.bottom() > b.top() && b.bottom() > a.top()) {
    return a.intersected(b);
  }
  return std::nullopt;
}

}  // namespace

void ScreenSpaceViewportInfo::updateFromPointAndSize(double l, double t, double w, double h) {
  left = l;
  top = t;
  width = w;
  height = h;
  recompute();
}

void ScreenSpaceViewportInfo::updateFromRect(const QRectF& rect, std::optional<QRectF> visible) {
  visibleRect = visible;
  updateFromPointAndSize(rect.left(), rect.top(), rect.width(), rect.height());
}

bool ScreenSpaceViewportInfo::contains(const QPointF& p) const {
  return left <= p.x() && p.x() <= left + width && top <= p.y() && p.y() <= top + height;
}

void ScreenSpaceViewportInfo::getNormalizedDeviceCoordinatesToVector2(const QPointF& point,
                                                                      platform::scene3d::Vec2& out) const {
  out = platform::scene3d::Vec2(static_cast<float>((point.x() - left) / width * 2 - 1),
                                static_cast<float>((top - point.y()) / height * 2 + 1));
}

std::string ScreenSpaceViewportInfo::toString() const {
  std::ostringstream out;
  out << "Instance of 'ScreenSpaceViewportInfo' LT: " << left << " x " << top << " WH: " << width << " x " << height;
  return out.str();
}

void CameraRenderingInfo::setupRaycaster(const QPointF& point, platform::scene3d::Raycaster& raycaster) {
  viewport->getNormalizedDeviceCoordinatesToVector2(point, ndc_);
  raycaster.setFromCamera(ndc_, *camera);
}

QPointF CameraRenderingInfo::project(const platform::scene3d::Vec3& worldPoint) {
  const auto ndc = platform::scene3d::project(worldPoint, *camera);
  return {(ndc.x() * 0.5 + 0.5) * viewport->width, (-ndc.y() * 0.5 + 0.5) * viewport->height};
}

void CameraRenderingInfo::updateFromRect(std::optional<QRectF> windowRect, const QRectF& rect) {
  const auto visible = windowRect ? intersectSafe(*windowRect, rect) : std::nullopt;
  viewport->updateFromRect(rect, visible);
  if (!visible) {
    camera->clearViewOffset();
    return;
  }
  camera->setViewOffset({viewport->width, viewport->height, visible->left() - viewport->left,
                         visible->top() - viewport->top, visible->width(), visible->height()});
}

void CameraRenderingInfo::onCameraAspectChanged() {
  const double a = viewport->aspect();
  if (auto* perspective = dynamic_cast<PerspectiveCamera*>(camera.get())) {
    perspective->aspect = a;
  } else if (auto* ortho = dynamic_cast<OrthographicCamera*>(camera.get())) {
    ortho->left = -ortho->top * a;
    ortho->right = ortho->top * a;
  } else {
    throw std::logic_error(std::string("Camera not processed: ") + typeid(*camera).name());
  }
  camera->updateProjectionMatrix();
}

std::shared_ptr<CameraRenderingInfo> ActiveCamerasProvider::getCameraThatContainsScreenPoint(const QPointF& point) const {
  for (const auto& info : getActiveCameras()) {
    if (info->viewport->contains(point)) return info;
  }
  return nullptr;
}

bool ActiveCamerasProvider::pointIsInPrimaryCameraViewport(const QPointF& point) const {
  return getPrimaryViewCameraInfo()->viewport->contains(point);
}

void OrthographicCameraUtils::setUpCamera(Camera& camera) {
  camera.setRotationOrder(EulerOrder::ZYX);
  camera.up = vec3(0, 0, 1);
  camera.lookAt(vec3(1, 0, 0));
  camera.updateMatrixWorld();
}

std::shared_ptr<OrthographicCamera> OrthographicCameraUtils::createOrthographicCamera() {
  auto camera = std::make_shared<OrthographicCamera>();
  setUpCamera(*camera);
  camera->zoom = 1;
  camera->updateProjectionMatrix();
  return camera;
}

void OrthographicCameraUtils::positionCuboidCuboidSideView(CameraRenderingInfo& info,
                                                           const ostrel_common::PointCloudCuboid& cuboid,
                                                           SideViewType type) {
  CuboidSideViewCameras::positionCuboidCuboidSideView(info, cuboid, type);
}

CamerasManager::CamerasManager(std::function<QWidget*()> contextGetter, std::shared_ptr<Scene> scene)
    : contextGetter_(std::move(contextGetter)),
      scene_(std::move(scene)),
      perspective_(std::make_shared<PerspectiveCamera>(50, std::numeric_limits<double>::quiet_NaN(), 0.1, 6000)),
      orthographic_(std::make_shared<OrthographicCamera>()) {
  OrthographicCameraUtils::setUpCamera(*perspective_);
  OrthographicCameraUtils::setUpCamera(*orthographic_);
  orthographic_->zoom = 1;
  perspective_->layers.enable(kPrimaryOnlyLayer);
  orthographic_->layers.enable(kPrimaryOnlyLayer);
  primary_ = std::make_shared<Reusable3dCanvasClient>();
  primary_->scene = scene_;
  primary_->cameraRenderingInfo =
      std::make_shared<CameraRenderingInfo>(std::make_shared<ScreenSpaceViewportInfo>(), perspective_);
  primary_->contextGetter = contextGetter_;
  relayout();
  for (int i = 0; i < 3; ++i) sideViews_[i] = makeSideViewClient(i);
  relayout();
}

std::shared_ptr<Reusable3dCanvasClient> CamerasManager::makeSideViewClient(int) {
  auto client = std::make_shared<Reusable3dCanvasClient>();
  client->scene = scene_;
  client->cameraRenderingInfo = std::make_shared<CameraRenderingInfo>(std::make_shared<ScreenSpaceViewportInfo>(),
                                                                      OrthographicCameraUtils::createOrthographicCamera());
  client->contextGetter = contextGetter_;
  client->visible = false;
  return client;
}

void CamerasManager::relayout() {
  const double L = widgetRect_.left(), T = widgetRect_.top(), W = widgetRect_.width(), H = widgetRect_.height();
  auto& primaryInfo = *primary_->cameraRenderingInfo;
  primaryInfo.viewport->updateFromPointAndSize(L, T, sideViewsEnabled_.value() ? kPrimaryWidthFraction * W : W, H);
  primaryInfo.onCameraAspectChanged();
  for (int i = 0; i < 3; ++i) {
    if (!sideViews_[i]) continue;
    auto& info = *sideViews_[i]->cameraRenderingInfo;
    info.viewport->updateFromPointAndSize(L + kPrimaryWidthFraction * W, T + (i / 3.0) * kSideViewsHeightFraction * H,
                                          (1 - kPrimaryWidthFraction) * W, (H / 3) * kSideViewsHeightFraction);
    info.onCameraAspectChanged();
  }
}

void CamerasManager::onWidgetRectChanged(const QRectF& rect) {
  widgetRect_ = rect;
  relayout();
}

void CamerasManager::showCuboidSideViews(const ostrel_common::PointCloudCuboid* cuboid, bool enabled) {
  sideViewsEnabled_.set(enabled);
  relayout();
  for (int i = 0; i < 3; ++i) {
    sideViews_[i]->visible = enabled;
    if (cuboid) {
      OrthographicCameraUtils::positionCuboidCuboidSideView(*sideViews_[i]->cameraRenderingInfo, *cuboid,
                                                            static_cast<SideViewType>(i));
    }
  }
}

std::vector<std::shared_ptr<CameraRenderingInfo>> CamerasManager::getActiveCameras() const {
  std::vector<std::shared_ptr<CameraRenderingInfo>> active{primary_->cameraRenderingInfo};
  for (const auto& side : sideViews_) {
    if (side->visible) active.push_back(side->cameraRenderingInfo);
  }
  return active;
}

std::shared_ptr<CameraRenderingInfo> CamerasManager::getPrimaryViewCameraInfo() const { return primary_->cameraRenderingInfo; }

std::vector<std::shared_ptr<Reusable3dCanvasClient>> CamerasManager::getAllReusable3dCanvasClients() const {
  return {primary_, sideViews_[0], sideViews_[1], sideViews_[2]};
}

void CamerasManager::applyPrimaryCameraState(const CameraState& state) {
  if (const auto world = state.worldSpaceRotation()) updateRotation(*world);
  updatePrimaryCameraPosition(state.position());
  updatePrimaryPerspectiveCameraFOV(state.primaryPerspectiveCameraFOV());
}

void CamerasManager::updateRotation(const Rotation& rotation) {
  const auto& current = perspective_->rotation();
  perspective_->setRotation({rotation.pitch, current.y, rotation.yaw, current.order});
  orthographic_->setRotation({rotation.pitch, current.y, rotation.yaw, orthographic_->rotation().order});
  perspective_->updateMatrixWorld();
  orthographic_->updateMatrixWorld();
}

void CamerasManager::updatePrimaryCameraPosition(const Eigen::Vector3d& position) {
  perspective_->position = position.cast<float>();
  orthographic_->position = position.cast<float>();
  perspective_->updateMatrixWorld();
  orthographic_->updateMatrixWorld();
}

void CamerasManager::updatePrimaryPerspectiveCameraFOV(double degrees) {
  perspective_->fov = degrees;
  perspective_->updateProjectionMatrix();
}

void CamerasManager::switchCameraForNewProjection(const CameraProjectionMode& mode) {
  auto& info = *primary_->cameraRenderingInfo;
  const double a = info.viewport->aspect();
  if (const auto* poi = std::get_if<OrthographicCameraProjectionModeWithPoi>(&mode)) {
    const double d = (perspective_->position.cast<double>() - poi->position().cast<double>()).norm();
    const double h = 2 * d * std::tan(perspective_->fov * std::numbers::pi / 180 / 2);
    orthographic_->position = perspective_->position;
    orthographic_->top = h / 2;
    orthographic_->bottom = -h / 2;
    orthographic_->left = -a * h / 2;
    orthographic_->right = a * h / 2;
    orthographic_->near = d - poi->size() - 2;
    orthographic_->far = d + poi->size() + 5;
    orthographic_->zoom = poi->zoom();
  } else if (const auto* topDown = std::get_if<TopDownOrthographicCameraProjectionMode>(&mode)) {
    const double e = (topDown->bottom().cast<double>() - topDown->top().cast<double>()).norm();
    orthographic_->position = perspective_->position;
    orthographic_->top = e / 2;
    orthographic_->bottom = -e / 2;
    orthographic_->left = -a * e / 2;
    orthographic_->right = a * e / 2;
    orthographic_->zoom = topDown->zoom();
    orthographic_->near = -500;
    orthographic_->far = 1000;
  } else {
    info.camera = perspective_;
    return;
  }
  orthographic_->updateProjectionMatrix();
  orthographic_->updateMatrixWorld();
  info.camera = orthographic_;
}

}  // namespace annotation_editor
