#include "ostrel_common/projection/pinhole_camera.h"

#include <cmath>

namespace ostrel_common {

namespace {

bool near4(double a, double b) { return a == b || std::abs(a - b) < 1e-4; }

Eigen::Matrix4d intrinsicMatrix(double fx, double fy, double cx, double cy, double n, double f) {
  Eigen::Matrix4d m;
  m << fx, 0, cx, 0,  //
      0, fy, cy, 0,   //
      0, 0, -(n + f), n * f,  //
      0, 0, 1, 0;
  return m;
}

// Pixel x 0…W to −1…1, pixel y 0…H to +1…−1, depth n…f to −1…1.
Eigen::Matrix4d ndcMatrix(double w, double h, double n, double f) {
  Eigen::Matrix4d m;
  m << 2 / w, 0, 0, -1,  //
      0, -2 / h, 0, 1,   //
      0, 0, -2 / (f - n), -(f + n) / (f - n),  //
      0, 0, 0, 1;
  return m;
}

}  // namespace

PinholeCamera::PinholeCamera(double imageWidth, double imageHeight, double cx_, double cy_, double fx_, double fy_)
    : fx(fx_), fy(fy_), cx(cx_), cy(cy_), imageWidth_(imageWidth), imageHeight_(imageHeight),
      fullWidth_(imageWidth), fullHeight_(imageHeight), viewWidth_(imageWidth), viewHeight_(imageHeight) {
  aspect = imageWidth / imageHeight;
  setIntrinsicParameters();
}

const Rect& PinholeCamera::projectionSizeAsRect() const {
  if (!projectionSizeAsRect_) projectionSizeAsRect_ = Rect::fromLTWH(0, 0, imageWidth_, imageHeight_);
  return *projectionSizeAsRect_;
}

void PinholeCamera::setExtrinsicParameters(const three::Vec3& newPosition, const three::Quat& rotation) {
  position = newPosition;
  quaternion = three::Quat(rotation.normalized().toRotationMatrix());
}

void PinholeCamera::updateMatrixWorld() {
  Eigen::Matrix4d world = Eigen::Matrix4d::Identity();
  world.block<3, 3>(0, 0) = three::normalized(quaternion).toRotationMatrix();
  world.block<3, 1>(0, 3) = three::toMathVector3(position);
  matrixWorld = world.cast<float>();
  matrixWorldInverse = world.inverse().cast<float>();
}

Eigen::Matrix4d PinholeCamera::entireMatrix(double width, double height) const {
  return ndcMatrix(width, height, near, far) * intrinsicMatrix(fx, fy, cx, cy, near, far);
}

void PinholeCamera::setIntrinsicParameters() {
  const double w = viewOffsetEnabled_ ? fullWidth_ : imageWidth_;
  const double h = viewOffsetEnabled_ ? fullHeight_ : imageHeight_;
  Eigen::Matrix4d m = entireMatrix(w, h);
  if (viewOffsetEnabled_) {
    const double sx = w / viewWidth_, sy = h / viewHeight_;
    const double tx = (w - viewWidth_ - 2 * viewOffsetX_) / w;
    const double ty = -(h - viewHeight_ - 2 * viewOffsetY_) / h;
    Eigen::Matrix4d scale = Eigen::Matrix4d::Identity();
    scale(0, 0) = sx;
    scale(1, 1) = sy;
    Eigen::Matrix4d translate = Eigen::Matrix4d::Identity();
    translate(0, 3) = tx;
    translate(1, 3) = ty;
    m = scale * translate * m;
  }
  projectionMatrix = m.cast<float>();
  projectionMatrixInverse = m.inverse().cast<float>();
  ++projectionRevision_;
}

void PinholeCamera::setViewOffset(double fullWidth, double fullHeight, double x, double y, double width, double height) {
  const double toX = imageWidth_ / fullWidth, toY = imageHeight_ / fullHeight;
  fullWidth_ = imageWidth_;
  fullHeight_ = imageHeight_;
  applyNewOffsetParams(true, x * toX, y * toY, width * toX, height * toY);
}

void PinholeCamera::clearViewOffset() {
  applyNewOffsetParams(false, viewOffsetX_, viewOffsetY_, viewWidth_, viewHeight_);
}

void PinholeCamera::applyNewOffsetParams(bool enabled, double x, double y, double width, double height) {
  if (enabled == viewOffsetEnabled_ && near4(x, viewOffsetX_) && near4(y, viewOffsetY_) && near4(width, viewWidth_) &&
      near4(height, viewHeight_)) {
    return;
  }
  viewOffsetEnabled_ = enabled;
  viewOffsetX_ = x;
  viewOffsetY_ = y;
  viewWidth_ = width;
  viewHeight_ = height;
  setIntrinsicParameters();
}

PinholeCamera::Matrix4 PinholeCamera::getEntireViewportProjectionMatrix() const {
  return entireMatrix(imageWidth_, imageHeight_).cast<float>();
}

Eigen::Vector3f& PinholeCamera::unproject(Eigen::Vector3f& ndc) const {
  const auto apply = [](const Eigen::Matrix4d& m, const Eigen::Vector3d& v) {
    const Eigen::Vector4d r = m * Eigen::Vector4d(v.x(), v.y(), v.z(), 1);
    return Eigen::Vector3d(r.x() / r.w(), r.y() / r.w(), r.z() / r.w());
  };
  const Eigen::Matrix4d inverse = getEntireViewportProjectionMatrix().cast<double>().inverse();
  const Eigen::Vector3d camera = apply(inverse, ndc.cast<double>());
  ndc = apply(matrixWorld.cast<double>(), camera).cast<float>();
  return ndc;
}

std::array<double, 4> PinholeCamera::getViewportPixelRegion() const {
  if (viewOffsetEnabled_) return {viewOffsetX_, viewOffsetY_, viewWidth_, viewHeight_};
  return {0, 0, imageWidth_, imageHeight_};
}

std::array<double, 4> PinholeCamera::getViewportTransformParams() const {
  if (!viewOffsetEnabled_) return {1, 1, 0, 0};
  const double w = fullWidth_, h = fullHeight_;
  return {w / viewWidth_, h / viewHeight_, (w - viewWidth_ - 2 * viewOffsetX_) / w,
          -(h - viewHeight_ - 2 * viewOffsetY_) / h};
}

}  // namespace ostrel_common
