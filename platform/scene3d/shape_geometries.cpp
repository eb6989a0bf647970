#include "platform/scene3d/shape_geometries.h"

#include <cmath>
#include <numbers>

namespace platform::scene3d {

namespace {

struct Builder {
  std::vector<float> positions;
  std::vector<float> uvs;
  std::vector<std::uint32_t> indices;

  std::uint32_t vertex(float x, float y, float z, float u, float v) {
    positions.insert(positions.end(), {x, y, z});
    uvs.insert(uvs.end(), {u, v});
    return static_cast<std::uint32_t>(positions.size() / 3 - 1);
  }
  std::shared_ptr<BufferGeometry> build() {
    auto g = std::make_shared<BufferGeometry>();
    g->setAttribute("position", std::make_shared<BufferAttribute>(std::move(positions), 3));
    g->setAttribute("uv", std::make_shared<BufferAttribute>(std::move(uvs), 2));
    g->setIndex(std::make_shared<BufferAttribute>(std::move(indices), 1));
    g->computeBoundingSphere();
    return g;
  }
};

constexpr double kTwoPi = 2 * std::numbers::pi;

}  // namespace

std::shared_ptr<BufferGeometry> cylinderGeometry(float radiusTop, float radiusBottom, float height,
                                                 int radialSegments, bool openEnded) {
  Builder b;
  const float half = height / 2;
  // Side: one ring of vertices at the top (row 0) and one at the bottom (row 1).
  std::vector<std::uint32_t> rows[2];
  for (int y = 0; y <= 1; ++y) {
    const float radius = y == 0 ? radiusTop : radiusBottom;
    for (int x = 0; x <= radialSegments; ++x) {
      const double theta = static_cast<double>(x) / radialSegments * kTwoPi;
      rows[y].push_back(b.vertex(static_cast<float>(radius * std::sin(theta)), y == 0 ? half : -half,
                                 static_cast<float>(radius * std::cos(theta)),
                                 static_cast<float>(x) / radialSegments, y == 0 ? 1.0f : 0.0f));
    }
  }
  for (int x = 0; x < radialSegments; ++x) {
    const auto a = rows[0][x], bb = rows[1][x], c = rows[1][x + 1], d = rows[0][x + 1];
    if (radiusTop > 0) b.indices.insert(b.indices.end(), {a, bb, d});
    if (radiusBottom > 0) b.indices.insert(b.indices.end(), {bb, c, d});
  }
  if (!openEnded) {
    for (const bool top : {true, false}) {
      const float radius = top ? radiusTop : radiusBottom;
      if (radius <= 0) continue;
      const float y = top ? half : -half;
      const auto centre = b.vertex(0, y, 0, 0.5f, 0.5f);
      const auto first = static_cast<std::uint32_t>(b.positions.size() / 3);
      for (int x = 0; x <= radialSegments; ++x) {
        const double theta = static_cast<double>(x) / radialSegments * kTwoPi;
        b.vertex(static_cast<float>(radius * std::sin(theta)), y, static_cast<float>(radius * std::cos(theta)),
                 static_cast<float>(std::sin(theta) * 0.5 + 0.5), static_cast<float>(std::cos(theta) * 0.5 + 0.5));
      }
      for (int x = 0; x < radialSegments; ++x) {
        const std::uint32_t i = first + static_cast<std::uint32_t>(x);
        if (top) {
          b.indices.insert(b.indices.end(), {i, i + 1, centre});
        } else {
          b.indices.insert(b.indices.end(), {i + 1, i, centre});
        }
      }
    }
  }
  return b.build();
}

std::shared_ptr<BufferGeometry> coneGeometry(float radius, float height, int radialSegments) {
  return cylinderGeometry(0, radius, height, radialSegments, false);
}

std::shared_ptr<BufferGeometry> circleGeometry(float radius, int segments) {
  Builder b;
  b.vertex(0, 0, 0, 0.5f, 0.5f);
  for (int s = 0; s <= segments; ++s) {
    const double theta = static_cast<double>(s) / segments * kTwoPi;
    const double x = std::cos(theta), y = std::sin(theta);
    b.vertex(static_cast<float>(radius * x), static_cast<float>(radius * y), 0, static_cast<float>((x + 1) / 2),
             static_cast<float>((y + 1) / 2));
  }
  for (std::uint32_t s = 1; s <= static_cast<std::uint32_t>(segments); ++s) b.indices.insert(b.indices.end(), {s, s + 1, 0});
  return b.build();
}

std::shared_ptr<BufferGeometry> ringGeometry(float innerRadius, float outerRadius, int segments) {
  Builder b;
  for (const float radius : {innerRadius, outerRadius}) {
    for (int s = 0; s <= segments; ++s) {
      const double theta = static_cast<double>(s) / segments * kTwoPi;
      const double x = radius * std::cos(theta), y = radius * std::sin(theta);
      b.vertex(static_cast<float>(x), static_cast<float>(y), 0, static_cast<float>((x / outerRadius + 1) / 2),
               static_cast<float>((y / outerRadius + 1) / 2));
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    const std::uint32_t a = s, bb = s + row, c = s + row + 1, d = s + 1;
    b.indices.insert(b.indices.end(), {a, bb, d, bb, c, d});
  }
  return b.build();
}

std::shared_ptr<BufferGeometry> sphereGeometry(float radius, int widthSegments, int heightSegments) {
  Builder b;
  std::vector<std::vector<std::uint32_t>> grid;
  for (int iy = 0; iy <= heightSegments; ++iy) {
    const double v = static_cast<double>(iy) / heightSegments;
    std::vector<std::uint32_t> row;
    for (int ix = 0; ix <= widthSegments; ++ix) {
      const double u = static_cast<double>(ix) / widthSegments;
      const double phi = u * kTwoPi, theta = v * std::numbers::pi;
      row.push_back(b.vertex(static_cast<float>(-radius * std::cos(phi) * std::sin(theta)),
                             static_cast<float>(radius * std::cos(theta)),
                             static_cast<float>(radius * std::sin(phi) * std::sin(theta)), static_cast<float>(u),
                             static_cast<float>(1 - v)));
    }
    grid.push_back(std::move(row));
  }
  for (int iy = 0; iy < heightSegments; ++iy) {
    for (int ix = 0; ix < widthSegments; ++ix) {
      const auto a = grid[iy][ix + 1], bb = grid[iy][ix], c = grid[iy + 1][ix], d = grid[iy + 1][ix + 1];
      if (iy != 0) b.indices.insert(b.indices.end(), {a, bb, d});
      if (iy != heightSegments - 1) b.indices.insert(b.indices.end(), {bb, c, d});
    }
  }
  return b.build();
}

std::shared_ptr<BufferGeometry> pointsGeometry(const std::vector<Vec3>& points) {
  std::vector<float> positions;
  positions.reserve(points.size() * 3);
  for (const auto& p : points) positions.insert(positions.end(), {p.x(), p.y(), p.z()});
  auto g = std::make_shared<BufferGeometry>();
  g->setAttribute("position", std::make_shared<BufferAttribute>(std::move(positions), 3));
  g->computeBoundingSphere();
  return g;
}

std::shared_ptr<BufferGeometry> connectedLineGeometry(const std::vector<Vec3>& points) {
  std::vector<Vec3> pairs;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    pairs.push_back(points[i]);
    pairs.push_back(points[i + 1]);
  }
  return pointsGeometry(pairs);
}

void applyMatrixToGeometry(BufferGeometry& geometry, const Mat4& m) {
  if (const auto position = geometry.attribute("position")) {
    for (int i = 0; i < position->count(); ++i) {
      const Vec3 p = applyMatrix4(position->getXYZ(i), m);
      for (int c = 0; c < 3; ++c) position->set(i, c, p[c]);
    }
    position->markNeedsUpdate();
  }
  if (const auto normal = geometry.attribute("normal")) {
    for (int i = 0; i < normal->count(); ++i) {
      const Vec3 n = transformDirection(normal->getXYZ(i), m);
      for (int c = 0; c < 3; ++c) normal->set(i, c, n[c]);
    }
    normal->markNeedsUpdate();
  }
  if (geometry.boundingBox()) geometry.computeBoundingBox();
  if (geometry.boundingSphere()) geometry.computeBoundingSphere();
}

void rotateGeometryX(BufferGeometry& geometry, double radians) {
  Mat4 m = Mat4::Identity();
  m.block<3, 3>(0, 0) = Eigen::AngleAxisd(radians, Eigen::Vector3d::UnitX()).toRotationMatrix();
  applyMatrixToGeometry(geometry, m);
}

void rotateGeometryZ(BufferGeometry& geometry, double radians) {
  Mat4 m = Mat4::Identity();
  m.block<3, 3>(0, 0) = Eigen::AngleAxisd(radians, Eigen::Vector3d::UnitZ()).toRotationMatrix();
  applyMatrixToGeometry(geometry, m);
}

void translateGeometry(BufferGeometry& geometry, double x, double y, double z) {
  Mat4 m = Mat4::Identity();
  m(0, 3) = x;
  m(1, 3) = y;
  m(2, 3) = z;
  applyMatrixToGeometry(geometry, m);
}

}  // namespace platform::scene3d
