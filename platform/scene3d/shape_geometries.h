#pragma once
// Built-in shapes as indexed buffer geometries with "position" (and "uv" where a texture may be
// draped on them), in the renderer's usual conventions: cylinders and cones stand along +y and
// are centred on the origin, circles and rings lie in the xy plane facing +z, spheres are centred
// on the origin. Geometries can be moved and turned once after building.
#include <memory>
#include <vector>

#include "platform/scene3d/geometry.h"

namespace platform::scene3d {

std::shared_ptr<BufferGeometry> cylinderGeometry(float radiusTop, float radiusBottom, float height,
                                                 int radialSegments, bool openEnded = false);
// Apex at +height/2.
std::shared_ptr<BufferGeometry> coneGeometry(float radius, float height, int radialSegments);
// A filled disc; segment 0 starts on +x.
std::shared_ptr<BufferGeometry> circleGeometry(float radius, int segments);
// An annulus between the two radii.
std::shared_ptr<BufferGeometry> ringGeometry(float innerRadius, float outerRadius, int segments);
std::shared_ptr<BufferGeometry> sphereGeometry(float radius, int widthSegments = 32, int heightSegments = 16);
// A non-indexed list of points (for lines): "position" only.
std::shared_ptr<BufferGeometry> pointsGeometry(const std::vector<Vec3>& points);
// The points as one connected line for line segments: pairs (p0, p1), (p1, p2), ...
std::shared_ptr<BufferGeometry> connectedLineGeometry(const std::vector<Vec3>& points);

// Rewrites the positions (and normals) by the matrix; bounds are dropped and recomputed.
void applyMatrixToGeometry(BufferGeometry& geometry, const Mat4& m);
void rotateGeometryX(BufferGeometry& geometry, double radians);
void rotateGeometryZ(BufferGeometry& geometry, double radians);
void translateGeometry(BufferGeometry& geometry, double x, double y, double z);

}  // namespace platform::scene3d
