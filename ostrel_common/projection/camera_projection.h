#pragma once
// Between lidar space and camera images, for both lens models a camera image may declare:
// pixel rays (a pixel to a direction in camera space) and the projection of 3D polylines into
// an image's pixels, clipped to what the camera sees.
#include <Eigen/Core>
#include <optional>
#include <string>

#include "ostrel_common/models/lidar_camera_image/lidar_camera_image.h"
#include "ostrel_common/models/point_cloud_polyline/point_cloud_polyline.h"
#include "ostrel_common/models/polygon/polyline2d.h"
#include "ostrel_common/projection/pinhole_camera.h"

namespace ostrel_common {

// (x, y, 1) after undoing the radial and tangential distortion by 8 fixed-point steps.
Eigen::Vector3d unprojectPixelPinhole(const LidarCameraImage& image, double u, double v);
// A unit direction, or none where the lens has no ray for the pixel or the ray does not point
// forward.
std::optional<Eigen::Vector3d> unprojectPixelDoubleSphere(const LidarCameraImage& image, double u, double v);
std::optional<Eigen::Vector3d> unprojectPixelToCameraSpace(const LidarCameraImage& image, double u, double v);

// The 3D polyline as a 2D graph in the image's pixels: clipped in homogeneous coordinates for
// pinhole images (the camera set up for the image, world matrix up to date), sampled along each
// segment for double-sphere images.
Polyline2d::Ptr projectPolylineToViewportClipped(const PinholeCamera& camera, const LidarCameraImage& image,
                                                 const PointCloudPolyline& polyline);

// The segment a → b of clip coordinates cut to the clip volume; none when nothing is inside.
std::optional<std::pair<Eigen::Vector4f, Eigen::Vector4f>> clipHomogeneous(const Eigen::Vector4f& a,
                                                                           const Eigen::Vector4f& b);
// Clip coordinates to image pixels: u = (x/w·0.5 + 0.5)·W, v = (−y/w·0.5 + 0.5)·H.
inline Offset clipToPixel(const Eigen::Vector4f& c, double width, double height) {
  return {(double(c.x()) / c.w() * 0.5 + 0.5) * width, (-double(c.y()) / c.w() * 0.5 + 0.5) * height};
}
// The text that identifies a projected vertex: positions equal to a millionth of a pixel share it.
std::string projectedVertexKey(Offset pixel);

}  // namespace ostrel_common
