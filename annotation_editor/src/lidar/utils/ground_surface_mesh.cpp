#include "annotation_editor/src/lidar/utils/ground_surface_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene3d/shape_geometries.h"

namespace annotation_editor {

namespace s3 = platform::scene3d;
using ostrel_common::LidarFrameKey;

namespace {

constexpr double kFlatRange = 1e-6;
constexpr int kCursorSegments = 48;

// Lit by a light at the camera, with the Phong terms the ground asks for.
constexpr const char* kLitVertex = R"(in vec3 normal;
varying vec3 vColor;
varying vec3 vNormal;
varying vec3 vViewPosition;
void main() {
  vColor = vec3(1.0);
#ifdef USE_COLOR
  vColor *= color;
#endif
  vec4 mvPosition = modelViewMatrix * vec4(position, 1.0);
  vNormal = normalize(mat3(modelViewMatrix) * normal);
  vViewPosition = -mvPosition.xyz;
  gl_Position = projectionMatrix * mvPosition;
}
)";

constexpr const char* kLitFragment = R"(uniform vec3 diffuse;
uniform float opacity;
uniform vec3 specular;
uniform float shininess;
varying vec3 vColor;
varying vec3 vNormal;
varying vec3 vViewPosition;
void main() {
  // Lit from whichever side is seen, whatever the triangles' winding.
  vec3 v = normalize(vViewPosition);
  vec3 n = normalize(vNormal);
  if (dot(n, v) < 0.0) n = -n;
  float lambert = max(dot(n, v), 0.0);
  // With the light at the eye the half vector is the view direction.
  float highlight = pow(max(dot(n, v), 0.0), shininess);
  vec3 base = diffuse * vColor;
  gl_FragColor = vec4(base * (0.35 + 0.65 * lambert) + specular * highlight, opacity);
}
)";

float heightAt(const GroundSurface& s, std::size_t cell) { return s.heights[cell]; }

std::size_t cellCount(const GroundSurface& s) {
  if (s.columns <= 0 || s.rows <= 0) return 0;
  return static_cast<std::size_t>(s.columns) * static_cast<std::size_t>(s.rows);
}

// A grid whose heights do not fill it exactly cannot be read cell by cell.
bool wellFormed(const GroundSurface& s) { return !s.isEmpty() && s.heights.size() == cellCount(s); }

double elevationT(double height, double low, double high) {
  return high - low > kFlatRange ? (height - low) / (high - low) : 0.5;
}

std::shared_ptr<s3::ShaderMaterial> litMaterial() {
  auto m = std::make_shared<s3::ShaderMaterial>();
  m->vertexShader = kLitVertex;
  m->fragmentShader = kLitFragment;
  m->uniforms["specular"] = s3::vec3(0.12, 0.12, 0.12);
  m->uniforms["shininess"] = 20.0f;
  return m;
}

void replaceGeometryOf(s3::Drawable& drawable, std::shared_ptr<s3::BufferGeometry> geometry) {
  drawable.geometry = std::move(geometry);
}

}  // namespace

std::array<float, 3> GroundSurfaceMesh::elevationRgb(double t) {
  t = std::clamp(t, 0.0, 1.0);
  static constexpr double low[3] = {0.10, 0.24, 0.16};
  static constexpr double middle[3] = {0.34, 0.55, 0.28};
  static constexpr double high[3] = {0.86, 0.82, 0.48};
  const double* a = t <= 0.5 ? low : middle;
  const double* b = t <= 0.5 ? middle : high;
  const double s = t <= 0.5 ? t / 0.5 : (t - 0.5) / 0.5;
  std::array<float, 3> out{};
  for (int c = 0; c < 3; ++c) out[c] = static_cast<float>(a[c] + (b[c] - a[c]) * s);
  return out;
}

std::vector<float> GroundSurfaceMesh::heightfieldNormals(const GroundSurface& surface) {
  std::vector<float> normals;
  if (!wellFormed(surface)) return normals;
  const std::int64_t cols = surface.columns, rows = surface.rows;
  const double size = surface.cellSize;
  const auto observed = [&](std::int64_t r, std::int64_t c, double& h) {
    if (r < 0 || r >= rows || c < 0 || c >= cols) return false;
    h = heightAt(surface, static_cast<std::size_t>(c + r * cols));
    return !std::isnan(h);
  };
  const auto slope = [size](bool hasNext, double next, bool hasPrev, double prev, double h) {
    if (hasNext && hasPrev) return (next - prev) / (2 * size);
    if (hasNext) return (next - h) / size;
    if (hasPrev) return (h - prev) / size;
    return 0.0;
  };
  for (std::int64_t r = 0; r < rows; ++r) {
    for (std::int64_t c = 0; c < cols; ++c) {
      double h = 0;
      if (!observed(r, c, h)) continue;
      double right = 0, left = 0, up = 0, down = 0;
      const bool hasRight = observed(r, c + 1, right), hasLeft = observed(r, c - 1, left);
      const bool hasUp = observed(r + 1, c, up), hasDown = observed(r - 1, c, down);
      const double sx = slope(hasRight, right, hasLeft, left, h);
      const double sy = slope(hasUp, up, hasDown, down, h);
      const double length = std::sqrt(sx * sx + sy * sy + 1);
      normals.insert(normals.end(), {static_cast<float>(-sx / length), static_cast<float>(-sy / length),
                                     static_cast<float>(1 / length)});
    }
  }
  return normals;
}

std::shared_ptr<s3::Material> GroundSurfaceMesh::materialForMode(GroundVisualizationMode mode) {
  std::shared_ptr<s3::Material> m;
  if (mode == GroundVisualizationMode::wireframe) {
    m = std::make_shared<s3::BasicMaterial>();
    m->wireframe = true;
    m->transparent = true;
    m->opacity = 0.9f;
    m->depthWrite = false;
  } else {
    m = litMaterial();
    const bool translucent = mode == GroundVisualizationMode::translucent;
    m->transparent = translucent;
    m->opacity = translucent ? 0.5f : 1.0f;
    m->depthWrite = !translucent;
  }
  m->color = s3::Vec3::Ones();
  m->vertexColors = true;
  m->side = s3::Side::Double;
  return m;
}

bool GroundSurfaceMesh::sameTopology(const GroundSurface& a, const GroundSurface& b) {
  if (a.columns != b.columns || a.rows != b.rows || a.heights.size() != b.heights.size()) return false;
  if (a.originX != b.originX || a.originY != b.originY || a.cellSize != b.cellSize) return false;
  for (std::size_t i = 0; i < a.heights.size(); ++i) {
    if (std::isnan(a.heights[i]) != std::isnan(b.heights[i])) return false;
  }
  return true;
}

std::unique_ptr<GroundSurfaceMesh> GroundSurfaceMesh::build(GroundSurfacePtr surface, GroundVisualizationMode mode) {
  if (!surface || !wellFormed(*surface)) return nullptr;
  const GroundSurface& s = *surface;
  const std::int64_t cols = s.columns, rows = s.rows;
  std::vector<std::int32_t> vertexIndexByCell(cellCount(s), -1);
  std::vector<float> positions;
  double low = std::numeric_limits<double>::infinity(), high = -std::numeric_limits<double>::infinity();
  std::int32_t next = 0;
  for (std::int64_t r = 0; r < rows; ++r) {
    for (std::int64_t c = 0; c < cols; ++c) {
      const std::size_t cell = static_cast<std::size_t>(c + r * cols);
      const double h = heightAt(s, cell);
      if (std::isnan(h)) continue;
      vertexIndexByCell[cell] = next++;
      positions.insert(positions.end(), {static_cast<float>(s.originX + (c + 0.5) * s.cellSize),
                                         static_cast<float>(s.originY + (r + 0.5) * s.cellSize), static_cast<float>(h)});
      low = std::min(low, h);
      high = std::max(high, h);
    }
  }
  if (next < 3) return nullptr;
  std::vector<std::uint32_t> indices;
  for (std::int64_t r = 0; r + 1 < rows; ++r) {
    for (std::int64_t c = 0; c + 1 < cols; ++c) {
      const auto at = [&](std::int64_t rr, std::int64_t cc) { return vertexIndexByCell[static_cast<std::size_t>(cc + rr * cols)]; };
      const std::int32_t a = at(r, c), b = at(r, c + 1), d1 = at(r + 1, c), d2 = at(r + 1, c + 1);
      if (a < 0 || b < 0 || d1 < 0 || d2 < 0) continue;
      indices.insert(indices.end(), {std::uint32_t(a), std::uint32_t(d1), std::uint32_t(d2), std::uint32_t(a),
                                     std::uint32_t(d2), std::uint32_t(b)});
    }
  }
  if (indices.empty()) return nullptr;

  auto result = std::unique_ptr<GroundSurfaceMesh>(new GroundSurfaceMesh());
  result->surface_ = std::move(surface);
  result->vertexIndexByCell_ = std::move(vertexIndexByCell);
  result->minHeight_ = low;
  result->maxHeight_ = high;
  const int vertices = next;
  auto geometry = std::make_shared<s3::BufferGeometry>();
  geometry->setAttribute("position", std::make_shared<s3::BufferAttribute>(std::move(positions), 3));
  geometry->setIndex(std::make_shared<s3::BufferAttribute>(std::move(indices), 1));
  geometry->setAttribute("color", std::make_shared<s3::BufferAttribute>(std::vector<float>(vertices * 3), 3));
  result->mesh_ = std::make_shared<s3::Mesh>(geometry, materialForMode(mode));
  for (int v = 0; v < vertices; ++v) result->colourVertex(v, geometry->attribute("position")->get(v, 2));
  result->installNormals(*result->surface_);
  return result;
}

void GroundSurfaceMesh::colourVertex(int vertex, double height) {
  const auto rgb = elevationRgb(elevationT(height, minHeight_, maxHeight_));
  const auto colour = mesh_->geometry->attribute("color");
  for (int c = 0; c < 3; ++c) colour->set(vertex, c, rgb[c]);
}

void GroundSurfaceMesh::installNormals(const GroundSurface& surface) {
  mesh_->geometry->setAttribute("normal", std::make_shared<s3::BufferAttribute>(heightfieldNormals(surface), 3));
}

bool GroundSurfaceMesh::updateHeightsInPlace(GroundSurfacePtr surface, GroundVisualizationMode mode) {
  const auto position = mesh_ ? mesh_->geometry->attribute("position") : nullptr;
  if (!position || !surface || !wellFormed(*surface)) return false;
  double low = std::numeric_limits<double>::infinity(), high = -std::numeric_limits<double>::infinity();
  for (const float h : surface->heights) {
    if (std::isnan(h)) continue;
    low = std::min<double>(low, h);
    high = std::max<double>(high, h);
  }
  minHeight_ = low;
  maxHeight_ = high;
  int vertex = 0;
  for (const float h : surface->heights) {
    if (std::isnan(h)) continue;
    if (vertex >= position->count()) return false;
    position->set(vertex, 2, h);
    colourVertex(vertex, h);
    ++vertex;
  }
  position->markNeedsUpdate();
  mesh_->geometry->attribute("color")->markNeedsUpdate();
  if (mode != GroundVisualizationMode::wireframe) installNormals(*surface);
  surface_ = std::move(surface);
  return true;
}

bool GroundSurfaceMesh::updateHeightsForCells(GroundSurfacePtr surface, const std::vector<std::int64_t>& cells) {
  const auto position = mesh_ ? mesh_->geometry->attribute("position") : nullptr;
  if (!surface || !surface_ || surface->columns != surface_->columns || surface->rows != surface_->rows ||
      surface->heights.size() != vertexIndexByCell_.size() || !position) {
    return false;
  }
  for (const std::int64_t cell : cells) {
    if (cell < 0 || cell >= static_cast<std::int64_t>(vertexIndexByCell_.size())) continue;
    const std::int32_t vertex = vertexIndexByCell_[static_cast<std::size_t>(cell)];
    const float h = surface->heights[static_cast<std::size_t>(cell)];
    if (vertex < 0 || std::isnan(h)) continue;
    position->set(vertex, 2, h);
    colourVertex(vertex, h);
  }
  position->markNeedsUpdate();
  mesh_->geometry->attribute("color")->markNeedsUpdate();
  surface_ = std::move(surface);
  return true;
}

void GroundSurfaceMesh::setMode(GroundVisualizationMode mode, GroundVisualizationMode previous) {
  mesh_->material = materialForMode(mode);
  if (previous == GroundVisualizationMode::wireframe && mode != GroundVisualizationMode::wireframe &&
      mesh_->geometry && surface_) {
    installNormals(*surface_);
  }
}

void GroundBrushCursor::set(const SceneCallback& add, double radius, double x, double y, double z) {
  std::vector<s3::Vec3> points;
  for (int i = 0; i <= kCursorSegments; ++i) {
    const double angle = static_cast<double>(i) / kCursorSegments * 2 * std::numbers::pi;
    points.push_back(s3::vec3(x + radius * std::cos(angle), y + radius * std::sin(angle), z));
  }
  if (!ring_) {
    auto material = std::make_shared<s3::BasicMaterial>();
    material->color = s3::vec3(1, 1, 0);
    material->depthTest = false;
    material->depthWrite = false;
    material->transparent = true;
    ring_ = std::make_shared<s3::LineSegments>(s3::connectedLineGeometry(points), material);
    ring_->renderOrder = 999;
    add({ring_});
  } else {
    replaceGeometryOf(*ring_, s3::connectedLineGeometry(points));
  }
  if (!disc_) {
    auto material = std::make_shared<s3::BasicMaterial>();
    material->color = s3::vec3(1, 1, 0);
    material->transparent = true;
    material->opacity = 0.2f;
    material->side = s3::Side::Double;
    material->depthTest = false;
    material->depthWrite = false;
    disc_ = std::make_shared<s3::Mesh>(s3::circleGeometry(static_cast<float>(radius), kCursorSegments), material);
    disc_->renderOrder = 998;
    disc_->position = s3::vec3(x, y, z);
    add({disc_});
  } else {
    replaceGeometryOf(*disc_, s3::circleGeometry(static_cast<float>(radius), kCursorSegments));
    disc_->position = s3::vec3(x, y, z);
  }
}

void GroundBrushCursor::clear(const SceneCallback& onRemove) {
  if (ring_) onRemove({ring_});
  ring_.reset();
  if (disc_) onRemove({disc_});
  disc_.reset();
}

void GroundBrushCursor::forgetForRebind() {
  ring_.reset();
  disc_.reset();
}

// ---- Sequence-wide surface ------------------------------------------------------------------

void GroundMeshManager::addObjects(const Object3DList& objects) {
  if (isBoundToScene()) sceneInteractionsProvider()->addToScene(objects);
}

void GroundMeshManager::removeObjects(const Object3DList& objects) {
  if (isBoundToScene()) sceneInteractionsProvider()->removeFromScene(objects);
}

void GroundMeshManager::setSurface(GroundSurfacePtr surface) {
  if (surfaceMesh_ && surface && !surface->isEmpty() && GroundSurfaceMesh::sameTopology(*surfaceMesh_->surface(), *surface) &&
      surfaceMesh_->updateHeightsInPlace(surface, visualizationMode_)) {
    surface_ = std::move(surface);
    return;
  }
  if (surfaceMesh_) {
    removeObjects({surfaceMesh_->mesh()});
    surfaceMesh_.reset();
  }
  surface_ = std::move(surface);
  if (surface_ && !surface_->isEmpty()) {
    surfaceMesh_ = GroundSurfaceMesh::build(surface_, visualizationMode_);
    if (surfaceMesh_) {
      surfaceMesh_->mesh()->visible = visible_;
      addObjects({surfaceMesh_->mesh()});
    }
  }
}

void GroundMeshManager::updateHeightsForCells(GroundSurfacePtr surface, const std::vector<std::int64_t>& cells) {
  if (surfaceMesh_ && surfaceMesh_->updateHeightsForCells(surface, cells)) {
    surface_ = std::move(surface);
    return;
  }
  setSurface(std::move(surface));
}

void GroundMeshManager::setMode(GroundVisualizationMode mode) {
  if (mode == visualizationMode_) return;
  const auto previous = visualizationMode_;
  visualizationMode_ = mode;
  if (surfaceMesh_) surfaceMesh_->setMode(mode, previous);
}

void GroundMeshManager::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (surfaceMesh_) surfaceMesh_->mesh()->visible = visible;
}

void GroundMeshManager::setBrushCursor(double radius, double x, double y, double z) {
  brushCursor_.set([this](const Object3DList& o) { addObjects(o); }, radius, x, y, z);
}

void GroundMeshManager::clearBrushCursor() {
  brushCursor_.clear([this](const Object3DList& o) { removeObjects(o); });
}

Object3DList GroundMeshManager::createInitialScene(const VisualizationSettings&) {
  brushCursor_.forgetForRebind();
  surfaceMesh_ = surface_ ? GroundSurfaceMesh::build(surface_, visualizationMode_) : nullptr;
  if (!surfaceMesh_) return {};
  surfaceMesh_->mesh()->visible = visible_;
  return {surfaceMesh_->mesh()};
}

void GroundMeshManager::dispose() {
  clearBrushCursor();
  setSurface(nullptr);
  ThreeMeshManager::dispose();
}

// ---- One surface per frame ------------------------------------------------------------------

std::vector<FrameGroundMeshManager::MeshEntry>::iterator FrameGroundMeshManager::entryOf(const LidarFrameKey& frame) {
  return std::find_if(meshesByFrame_.begin(), meshesByFrame_.end(), [&frame](const auto& e) { return e.first == frame; });
}

const GroundSurfaceMesh* FrameGroundMeshManager::meshOf(const LidarFrameKey& frame) const {
  for (const auto& [key, mesh] : meshesByFrame_) {
    if (key == frame) return mesh.get();
  }
  return nullptr;
}

void FrameGroundMeshManager::buildFor(const LidarFrameKey& frame, const GroundSurfacePtr& surface, Object3DList& added) {
  if (!surface || surface->isEmpty()) return;
  auto mesh = GroundSurfaceMesh::build(surface, visualizationMode_);
  if (!mesh) return;
  mesh->mesh()->visible = isFrameShown(frame);
  added.push_back(mesh->mesh());
  meshesByFrame_.emplace_back(frame, std::move(mesh));
}

void FrameGroundMeshManager::setSurfaces(const GroundSurfaceSet& surfaces) {
  const GroundSurfaceSet old = surfaces_;
  surfaces_ = surfaces;
  Object3DList removed, added;
  std::vector<LidarFrameKey> seen;
  for (const auto& [scope, surface] : surfaces_.entries()) {
    if (!scope.frameKey()) continue;
    const LidarFrameKey& frame = *scope.frameKey();
    seen.push_back(frame);
    if (auto it = entryOf(frame); it != meshesByFrame_.end()) {
      if (it->second->surface() == surface) continue;
      if (surface && !surface->isEmpty() && GroundSurfaceMesh::sameTopology(*it->second->surface(), *surface) &&
          it->second->updateHeightsInPlace(surface, visualizationMode_)) {
        continue;
      }
      removed.push_back(it->second->mesh());
      meshesByFrame_.erase(it);
    }
    buildFor(frame, surface, added);
  }
  for (const auto& [scope, surface] : old.entries()) {
    if (!scope.frameKey() || std::find(seen.begin(), seen.end(), *scope.frameKey()) != seen.end()) continue;
    if (auto it = entryOf(*scope.frameKey()); it != meshesByFrame_.end()) {
      removed.push_back(it->second->mesh());
      meshesByFrame_.erase(it);
    }
  }
  removeObjectsFromScene(removed);
  addObjectsToScene(added);
}

void FrameGroundMeshManager::updateHeightsForCells(
    const GroundSurfaceSet& set, const std::vector<std::pair<GroundScopeKey, std::vector<std::int64_t>>>& cellsByScope) {
  Object3DList removed, added;
  for (const auto& [scope, cells] : cellsByScope) {
    if (!scope.frameKey()) continue;
    const GroundSurfacePtr surface = set.surfaceOf(scope);
    if (!surface) continue;
    const LidarFrameKey& frame = *scope.frameKey();
    auto it = entryOf(frame);
    if (it != meshesByFrame_.end() && it->second->updateHeightsForCells(surface, cells)) continue;
    if (it != meshesByFrame_.end()) {
      removed.push_back(it->second->mesh());
      meshesByFrame_.erase(it);
    }
    buildFor(frame, surface, added);
  }
  removeObjectsFromScene(removed);
  addObjectsToScene(added);
  surfaces_ = surfaces_.mergedWith(set);
}

void FrameGroundMeshManager::setMode(GroundVisualizationMode mode) {
  if (mode == visualizationMode_) return;
  const auto previous = visualizationMode_;
  visualizationMode_ = mode;
  for (auto& [frame, mesh] : meshesByFrame_) mesh->setMode(mode, previous);
}

void FrameGroundMeshManager::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  for (auto& [frame, mesh] : meshesByFrame_) mesh->mesh()->visible = isFrameShown(frame);
}

void FrameGroundMeshManager::doShowStagedObjects(const std::vector<LidarFrameKey>& keys) {
  for (const auto& key : keys) {
    if (auto it = entryOf(key); it != meshesByFrame_.end()) it->second->mesh()->visible = visible_;
  }
}

void FrameGroundMeshManager::doHideStagedObjects(const std::vector<LidarFrameKey>& keys) {
  for (const auto& key : keys) {
    if (auto it = entryOf(key); it != meshesByFrame_.end()) it->second->mesh()->visible = false;
  }
}

void FrameGroundMeshManager::setBrushCursor(double radius, double x, double y, double z) {
  brushCursor_.set([this](const Object3DList& o) { addObjectsToScene(o); }, radius, x, y, z);
}

void FrameGroundMeshManager::clearBrushCursor() {
  brushCursor_.clear([this](const Object3DList& o) { removeObjectsFromScene(o); });
}

Object3DList FrameGroundMeshManager::createInitialScene(const VisualizationSettings&) {
  brushCursor_.forgetForRebind();
  meshesByFrame_.clear();
  Object3DList out;
  for (const auto& [scope, surface] : surfaces_.entries()) {
    if (scope.frameKey()) buildFor(*scope.frameKey(), surface, out);
  }
  return out;
}

void FrameGroundMeshManager::dispose() {
  clearBrushCursor();
  setSurfaces(GroundSurfaceSet());
  FrameStagedMeshManager::dispose();
}

}  // namespace annotation_editor
