#include "ostrel_common/projection/camera_projection.h"

#include <cmath>
#include <unordered_map>

namespace ostrel_common {

Eigen::Vector3d unprojectPixelPinhole(const LidarCameraImage& c, double u, double v) {
  const double x0 = (u - c.cx) / c.fx, y0 = (v - c.cy) / c.fy;
  double x = x0, y = y0;
  for (int i = 0; i < 8; ++i) {
    const double r2 = x * x + y * y;
    const double radial = 1 + c.k1 * r2 + c.k2 * r2 * r2 + c.k3 * r2 * r2 * r2 + c.k4 * r2 * r2 * r2 * r2;
    const double dx = 2 * c.p1 * x * y + c.p2 * (r2 + 2 * x * x);
    const double dy = c.p1 * (r2 + 2 * y * y) + 2 * c.p2 * x * y;
    const double nx = (x0 - dx) / radial, ny = (y0 - dy) / radial;
    x = nx;
    y = ny;
  }
  return {x, y, 1};
}

std::optional<Eigen::Vector3d> unprojectPixelDoubleSphere(const LidarCameraImage& c, double u, double v) {
  const double alpha = c.alpha, xi = c.xi;
  const double mx = (u - c.cx) / c.fx, my = (v - c.cy) / c.fy;
  const double r2 = mx * mx + my * my;
  if (alpha > 0.5 && r2 >= 1 / (2 * alpha - 1)) return std::nullopt;
  const double s = 1 - (2 * alpha - 1) * r2;
  if (s < 0) return std::nullopt;
  const double mz = (1 - alpha * alpha * r2) / (alpha * std::sqrt(s) + 1 - alpha);
  if (mz * mz + r2 <= 0) return std::nullopt;
  const double q = mz * mz + (1 - xi * xi) * r2;
  if (q < 0) return std::nullopt;
  const double k = (mz * xi + std::sqrt(q)) / (mz * mz + r2);
  const Eigen::Vector3d ray(k * mx, k * my, k * mz - xi);
  if (!(ray.z() > 0.01)) return std::nullopt;
  return ray;  // on the unit sphere by construction
}

std::optional<Eigen::Vector3d> unprojectPixelToCameraSpace(const LidarCameraImage& image, double u, double v) {
  if (image.model == CameraModel::doubleSphere) return unprojectPixelDoubleSphere(image, u, v);
  return unprojectPixelPinhole(image, u, v);
}

std::optional<std::pair<Eigen::Vector4f, Eigen::Vector4f>> clipHomogeneous(const Eigen::Vector4f& a,
                                                                           const Eigen::Vector4f& b) {
  double t0 = 0, t1 = 1;
  // Plane values (inside when ≤ 0): x − w, −x − w, y − w, −y − w, z − w, −z − w.
  for (int plane = 0; plane < 6; ++plane) {
    const int axis = plane / 2;
    const double sign = plane % 2 == 0 ? 1 : -1;
    const double d0 = sign * a[axis] - a.w();
    const double d1 = sign * b[axis] - b.w();
    if (d0 > 0 && d1 > 0) return std::nullopt;
    if (d0 <= 0 && d1 <= 0) continue;
    const double t = d0 / (d0 - d1);
    if (d0 > 0) {
      if (t > t1) return std::nullopt;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return std::nullopt;
      t1 = std::min(t1, t);
    }
  }
  if (t1 < t0) return std::nullopt;
  const auto at = [&](double t) -> Eigen::Vector4f {
    return (a.cast<double>() + (b.cast<double>() - a.cast<double>()) * t).cast<float>();
  };
  return std::pair{t0 == 0 ? a : at(t0), t1 == 1 ? b : at(t1)};
}

std::string projectedVertexKey(Offset pixel) {
  return std::to_string(std::llround(pixel.x / 1e-6)) + "_" + std::to_string(std::llround(pixel.y / 1e-6));
}

namespace {

// Collects projected vertices (one per key) and directed edges between them.
class GraphBuilder {
 public:
  const Polyline2dVertex& vertexFor(Offset pixel) {
    const std::string key = projectedVertexKey(pixel);
    const auto it = indexByKey_.find(key);
    if (it != indexByKey_.end()) return vertices_[it->second];
    indexByKey_.emplace(key, vertices_.size());
    vertices_.push_back(Polyline2dVertex::create(pixel));
    return vertices_.back();
  }
  void connect(const Polyline2dVertex& a, const Polyline2dVertex& b) {
    if (a.uid == b.uid) return;
    auto& edges = adjacency_.listFor(a);
    for (const auto& e : edges) {
      if (e.connectedVertex.uid == b.uid) return;
    }
    edges.push_back(Polyline2dAdjacentEdge{b, {}, std::nullopt});
  }
  Polyline2d::Ptr build(const PointCloudPolyline& source) {
    for (const auto& v : vertices_) {
      if (!adjacency_.contains(v.uid)) adjacency_.set(v, {});
    }
    Polyline2d::Options options;
    options.object = source.object();
    options.sequenceUid = source.sequenceUid();
    options.trackingUid = source.trackingUid();
    return Polyline2d::withAdjacencyList(std::move(adjacency_), Polyline2dType::complex, std::move(vertices_), options);
  }

 private:
  std::vector<Polyline2dVertex> vertices_;
  std::unordered_map<std::string, std::size_t> indexByKey_;
  Polyline2dAdjacencyList adjacency_;
};

template <class F>
void forEachConnection(const PointCloudPolyline& polyline, F&& f) {
  const auto& points = polyline.points();
  const auto& connections = polyline.connections();
  const auto n = static_cast<std::int64_t>(points.size());
  for (std::size_t i = 0; i + 1 < connections.size(); i += 2) {
    const std::int64_t a = connections[i], b = connections[i + 1];
    if (a < 0 || b < 0 || a >= n || b >= n) continue;
    f(points[std::size_t(a)], points[std::size_t(b)]);
  }
}

Polyline2d::Ptr projectPinhole(const PinholeCamera& camera, const PointCloudPolyline& polyline) {
  const Eigen::Matrix4f pv = camera.getEntireViewportProjectionMatrix() * camera.matrixWorldInverse;
  const double w = camera.imageWidth(), h = camera.imageHeight();
  GraphBuilder graph;
  forEachConnection(polyline, [&](const PointCloudPolylinePoint& p, const PointCloudPolylinePoint& q) {
    const Eigen::Vector4f a = pv * Eigen::Vector4f(float(p.x()), float(p.y()), float(p.z()), 1.f);
    const Eigen::Vector4f b = pv * Eigen::Vector4f(float(q.x()), float(q.y()), float(q.z()), 1.f);
    const auto clipped = clipHomogeneous(a, b);
    if (!clipped) return;
    const Polyline2dVertex from = graph.vertexFor(clipToPixel(clipped->first, w, h));
    const Polyline2dVertex to = graph.vertexFor(clipToPixel(clipped->second, w, h));
    graph.connect(from, to);
  });
  return graph.build(polyline);
}

std::optional<Offset> projectDoubleSphere(const LidarCameraImage& c, const Eigen::Matrix3d& toCamera, double width,
                                          double height, const Eigen::Vector3d& point) {
  const Eigen::Vector3d p = toCamera * (point - c.position);
  const double x = p.x(), y = p.y(), z = p.z();
  if (!(z > 0.01)) return std::nullopt;
  const double d1 = std::sqrt(x * x + y * y + z * z);
  const double k = c.xi * d1 + z;
  const double den = c.alpha * std::sqrt(x * x + y * y + k * k) + (1 - c.alpha) * k;
  if (!(den > 0.01)) return std::nullopt;
  const double u = c.fx * x / den + c.cx, v = c.fy * y / den + c.cy;
  if (!(u >= 0 && u < width && v >= 0 && v < height)) return std::nullopt;
  return Offset{u, v};
}

Polyline2d::Ptr projectDoubleSphereSampled(const PinholeCamera& camera, const LidarCameraImage& image,
                                           const PointCloudPolyline& polyline) {
  const Eigen::Matrix3d toCamera = image.heading.conjugate().toRotationMatrix();
  GraphBuilder graph;
  forEachConnection(polyline, [&](const PointCloudPolylinePoint& p, const PointCloudPolylinePoint& q) {
    const Eigen::Vector3d a(p.x(), p.y(), p.z()), b(q.x(), q.y(), q.z());
    std::optional<Polyline2dVertex> previous;
    for (int j = 0; j <= 20; ++j) {
      const auto pixel =
          projectDoubleSphere(image, toCamera, camera.imageWidth(), camera.imageHeight(), a + (b - a) * (j / 20.0));
      if (!pixel) {
        previous.reset();
        continue;
      }
      const Polyline2dVertex vertex = graph.vertexFor(*pixel);
      if (previous) graph.connect(*previous, vertex);
      previous = vertex;
    }
  });
  return graph.build(polyline);
}

}  // namespace

Polyline2d::Ptr projectPolylineToViewportClipped(const PinholeCamera& camera, const LidarCameraImage& image,
                                                 const PointCloudPolyline& polyline) {
  if (image.model == CameraModel::doubleSphere) return projectDoubleSphereSampled(camera, image, polyline);
  return projectPinhole(camera, polyline);
}

}  // namespace ostrel_common
