#include "annotation_editor/src/lidar/utils/polyline_object_3d.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "annotation_editor/src/editor_3d/utils/editor_raycaster.h"
#include "platform/scene3d/raycaster.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"

namespace annotation_editor {

using ostrel_common::AnnotationColorMode;
using namespace platform::scene3d;

namespace {

constexpr float kMarkerPlaneSize = 0.2f;
constexpr float kLineWidth = 2;
constexpr double kSettingsTolerance = 1e-4;

// Screen-size discs: the quad's half-size in view space is chosen so that it covers `targetNdc`
// of half the viewport height, capped at `maxWorldHalf` world units; the outer rim is white.
constexpr const char* kMarkerVertex = R"(attribute vec3 pointPosition;
attribute vec3 color;
attribute vec2 uv;
uniform float targetNdc;
uniform float maxWorldHalf;
uniform float baseHalf;
varying vec2 vUv;
varying vec3 vColor;
void main() {
  vUv = uv;
  vColor = color;
  vec4 mvCenter = modelViewMatrix * vec4(pointPosition, 1.0);
  vec4 clipCenter = projectionMatrix * mvCenter;
  float halfSize = min(targetNdc * max(clipCenter.w, 0.0) / projectionMatrix[1][1], maxWorldHalf);
  vec2 corner = position.xy / baseHalf;
  mvCenter.xy += corner * halfSize;
  gl_Position = projectionMatrix * mvCenter;
}
)";

constexpr const char* kMarkerFragment = R"(varying vec2 vUv;
varying vec3 vColor;
void main() {
  float d = distance(vUv, vec2(0.5));
  if (d > 0.5) discard;
  gl_FragColor = d > 0.42 ? vec4(1.0) : vec4(vColor, 1.0);
}
)";

// The markers' quads are placed by the shader from a per-instance position; on the CPU their
// geometry sits at the origin, where a ray would hit markers that are not there. They are drawn,
// never picked.
class VertexMarkersMesh final : public InstancedMesh {
 public:
  using InstancedMesh::InstancedMesh;
  void raycast(const Raycaster&, std::vector<Intersection>&) const override {}
};

bool differs(double a, double b) { return std::abs(a - b) >= kSettingsTolerance; }

// Up to 65,536 points fit 16-bit indices; larger polylines take 32-bit ones.
std::shared_ptr<BufferAttribute> indexAttribute(const std::vector<std::int64_t>& indices, std::size_t pointCount) {
  if (pointCount <= 65536) {
    std::vector<std::uint16_t> values(indices.begin(), indices.end());
    return std::make_shared<BufferAttribute>(std::move(values), 1, false);
  }
  std::vector<std::uint32_t> values(indices.begin(), indices.end());
  return std::make_shared<BufferAttribute>(std::move(values), 1);
}

std::shared_ptr<BasicMaterial> translucentMaterial(const Vec3& color, double opacity) {
  auto material = std::make_shared<BasicMaterial>();
  material->color = color;
  material->transparent = true;
  material->opacity = static_cast<float>(opacity);
  material->side = Side::Double;
  material->depthWrite = false;
  return material;
}

bool wallStencil(const ostrel_common::PointCloudPolylineRenderingSettingsWallConfig& config) {
  return config.hidePointsUnderPolylines && config.enabled;
}

Vec3 lineVertex(const BufferAttribute& positions, int index) { return positions.getXYZ(index); }

}  // namespace

Vec3 polylineRendererColor(QRgb color) {
  return Vec3(static_cast<float>(qRed(color)) / 255.0f, static_cast<float>(qGreen(color)) / 255.0f,
              static_cast<float>(qBlue(color)) / 255.0f);
}

PolylineObject3d::PolylineObject3d(std::shared_ptr<const PointCloudPolylineFigure> figure,
                                   const PointCloudPolylineRenderingSettingsCubitState& settings, bool showPoints,
                                   Options options)
    : figure_(std::move(figure)), settings_(settings), options_(std::move(options)) {
  const auto& points = polyline().points();
  std::vector<float> positions(points.size() * 3);
  std::vector<float> colors;
  if (showPoints) colors.resize(points.size() * 3);
  const auto& selected = figure_->data().selectedPoint;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& point = points[i];
    positions[3 * i] = static_cast<float>(point.x());
    positions[3 * i + 1] = static_cast<float>(point.y());
    positions[3 * i + 2] = static_cast<float>(point.z());
    if (!showPoints) continue;
    QRgb color = kPointColorDefault;
    if (options_.highlightedPoints && options_.highlightedPoints->contains(point.uid())) {
      color = kPointColorHighlighted;
    } else if (selected && selected->uid() == point.uid()) {
      color = kPointColorSelected;
    }
    const Vec3 rgb = polylineRendererColor(color);
    for (int c = 0; c < 3; ++c) colors[3 * i + static_cast<std::size_t>(c)] = rgb[c];
  }
  positions_ = std::make_shared<BufferAttribute>(std::move(positions), 3);

  buildWalls();
  buildEdges();
  if (settings_.wallConfig.closeAreaFillEnabled || settings_.wallConfig.hidePointsUnderPolylines) buildCloseAreaFill();
  if (showPoints) buildVertexMarkers(std::move(colors));
  if (options_.opacityOverride) applyOpacityOverride();
}

QRgb PolylineObject3d::lineColor() const {
  const auto& mode = options_.colorMode;
  std::optional<std::string> name;
  if (mode == AnnotationColorMode::object) {
    if (polyline().object()) name = polyline().object()->objectName;
  } else if (mode == AnnotationColorMode::label) {
    const auto& results = figure_->results();
    if (!results.empty() && results.front().label) name = results.front().label->labelName;
  }
  std::optional<QRgb> color;
  if (name && options_.serverColorLookup) color = options_.serverColorLookup(*name);
  if (!color) {
    if (mode == AnnotationColorMode::object || mode == AnnotationColorMode::label) {
      color = ostrel_ui_kit::UIKitColorsForObjects::fromName(name ? std::optional(QString::fromStdString(*name))
                                                                  : std::nullopt);
    } else if (mode == AnnotationColorMode::trackingUid) {
      color = ostrel_ui_kit::UIKitColorsForObjects::getRandomColorUsingHash(
          polyline().trackingUid().toString(QUuid::WithoutBraces));
    }
  }
  if (!color) return options_.isBeingEdited ? kLineColorEditing : kLineColorDefault;
  return *color;
}

void PolylineObject3d::buildWalls() {
  const auto& connections = polyline().connections();
  const int count = static_cast<int>(connections.size() / 2);
  auto material = translucentMaterial(polylineRendererColor(lineColor()), settings_.wallConfig.opacity);
  applyStencilWriteToMaterial(*material, wallStencil(settings_.wallConfig));
  walls_ = std::make_shared<InstancedMesh>(BufferGeometry::plane(1, 1), material, count);
  walls_->renderOrder = kWallsRenderOrder;
  walls_->frustumCulled = false;
  walls_->visible = settings_.wallConfig.enabled;
  const double height = settings_.wallConfig.height;
  bandHeight_ = height;
  const Vec3 up(0, 0, 1);
  const Quat quarterTurn(Eigen::AngleAxisd(std::numbers::pi / 2, Eigen::Vector3d::UnitY()));
  for (int k = 0; k < count; ++k) {
    const Vec3 a = lineVertex(*positions_, static_cast<int>(connections[2 * static_cast<std::size_t>(k)]));
    const Vec3 b = lineVertex(*positions_, static_cast<int>(connections[2 * static_cast<std::size_t>(k) + 1]));
    Vec3 position = (a + b) * 0.5f;
    const Vec3 scale(static_cast<float>((b.cast<double>() - a.cast<double>()).norm()), static_cast<float>(height), 1.0f);
    // +z towards b with +z up, then a quarter turn about the local y axis: the band's width runs
    // along the edge and its height stands vertically above it.
    const Mat4 look = platform::scene3d::lookAtRotation(b, position, up);
    const Quat rotation = Quat(Eigen::Matrix3d(look.topLeftCorner<3, 3>())) * quarterTurn;
    position.z() += static_cast<float>(height / 2);
    walls_->setMatrixAt(k, platform::scene3d::compose(position, rotation.normalized(), scale));
  }
  walls_->instanceMatrix()->markNeedsUpdate();
  add(walls_);
}

void PolylineObject3d::buildEdges() {
  auto geometry = std::make_shared<BufferGeometry>();
  geometry->setAttribute("position", positions_);
  geometry->setIndex(indexAttribute(polyline().connections(), polyline().points().size()));
  auto material = std::make_shared<BasicMaterial>();
  material->color = polylineRendererColor(lineColor());
  material->lineWidth = kLineWidth;
  edges_ = std::make_shared<LineSegments>(geometry, material);
  add(edges_);
}

void PolylineObject3d::buildCloseAreaFill() {
  const auto& triangles = polyline().getClosedAreaFillTriangleIndices();
  if (!triangles || triangles->empty()) return;
  const auto& config = settings_.wallConfig;
  auto geometry = std::make_shared<BufferGeometry>();
  geometry->setAttribute("position", positions_);
  geometry->setIndex(indexAttribute(*triangles, polyline().points().size()));
  auto material = translucentMaterial(polylineRendererColor(lineColor()), config.opacity);
  applyStencilWriteToMaterial(*material, config.hidePointsUnderPolylines);
  // Hiding points without a visible fill: the fill still marks the stencil, but draws no colour.
  material->colorWrite = !(config.hidePointsUnderPolylines && !config.closeAreaFillEnabled);
  fill_ = std::make_shared<Mesh>(geometry, material);
  fill_->renderOrder = kFillRenderOrder;
  fill_->frustumCulled = false;
  fill_->visible = config.closeAreaFillEnabled || config.hidePointsUnderPolylines;
  add(fill_);
}

void PolylineObject3d::buildVertexMarkers(std::vector<float> colors) {
  const auto plane = BufferGeometry::plane(kMarkerPlaneSize, kMarkerPlaneSize);
  auto geometry = std::make_shared<BufferGeometry>();
  for (const auto& [name, attribute] : plane->attributes()) geometry->setAttribute(name, attribute);
  geometry->setIndex(plane->index());
  auto pointPositions = std::make_shared<BufferAttribute>(std::get<std::vector<float>>(positions_->storage()), 3);
  pointPositions->perInstance = true;
  auto pointColors = std::make_shared<BufferAttribute>(std::move(colors), 3);
  pointColors->perInstance = true;
  geometry->setAttribute("pointPosition", pointPositions);
  geometry->setAttribute("color", pointColors);

  auto material = std::make_shared<ShaderMaterial>();
  material->vertexShader = kMarkerVertex;
  material->fragmentShader = kMarkerFragment;
  material->uniforms = {{"targetNdc", 0.025f}, {"maxWorldHalf", 0.1f}, {"baseHalf", kMarkerPlaneSize / 2}};
  material->side = Side::Front;
  // The per-instance colour is declared by the shader itself.
  material->vertexColors = false;
  points_ = std::make_shared<VertexMarkersMesh>(geometry, material, static_cast<int>(polyline().points().size()));
  points_->frustumCulled = false;
  add(points_);
}

void PolylineObject3d::applyOpacityOverride() {
  edges_->material->transparent = true;
  edges_->material->opacity = kDimmedOpacity;
  edges_->material->markNeedsUpdate();
  walls_->material->opacity = kDimmedOpacity;
  walls_->material->markNeedsUpdate();
  if (fill_) {
    fill_->material->opacity = kDimmedOpacity;
    fill_->material->markNeedsUpdate();
  }
}

void PolylineObject3d::applyStencilWriteToMaterial(Material& material, bool write) {
  material.stencilWrite = write;
  material.stencilRef = 1;
  material.stencilFunc = platform::scene3d::kAlwaysStencilFunc;
  const unsigned op = write ? platform::scene3d::kReplaceStencilOp : platform::scene3d::kKeepStencilOp;
  material.stencilFail = op;
  material.stencilZFail = op;
  material.stencilZPass = op;
  material.markNeedsUpdate();
}

void PolylineObject3d::applyNewRenderingSettings(const PointCloudPolylineRenderingSettingsCubitState& state) {
  const auto& oldConfig = settings_.wallConfig;
  const auto& newConfig = state.wallConfig;
  const bool oldWallStencil = wallStencil(oldConfig);
  const bool newWallStencil = wallStencil(newConfig);

  walls_->visible = newConfig.enabled;
  walls_->material->colorWrite = true;

  if (differs(oldConfig.opacity, newConfig.opacity)) {
    walls_->material->opacity = static_cast<float>(newConfig.opacity);
    walls_->material->markNeedsUpdate();
    if (fill_) {
      fill_->material->opacity = static_cast<float>(newConfig.opacity);
      fill_->material->markNeedsUpdate();
    }
  }

  if (newConfig.closeAreaFillEnabled || newConfig.hidePointsUnderPolylines) {
    if (!fill_) {
      const auto keep = settings_;
      settings_ = state;
      buildCloseAreaFill();
      settings_ = keep;
    } else {
      fill_->visible = true;
    }
    if (fill_) fill_->material->colorWrite = newConfig.closeAreaFillEnabled;
  } else if (fill_) {
    fill_->visible = false;
  }

  if (oldWallStencil != newWallStencil) applyStencilWriteToMaterial(*walls_->material, newWallStencil);
  if (oldConfig.hidePointsUnderPolylines != newConfig.hidePointsUnderPolylines && fill_) {
    applyStencilWriteToMaterial(*fill_->material, newConfig.hidePointsUnderPolylines);
  }

  // Compared with the bands' own height, so that a run of changes each below the tolerance
  // still moves them once the sum exceeds it, and their lower border stays on the edge.
  if (differs(bandHeight_, newConfig.height)) {
    const double rise = (newConfig.height - bandHeight_) / 2;
    bandHeight_ = newConfig.height;
    for (int k = 0; k < walls_->count(); ++k) {
      Vec3 position, scale;
      Quat rotation;
      platform::scene3d::decompose(walls_->getMatrixAt(k), position, rotation, scale);
      scale.y() = static_cast<float>(newConfig.height);
      position.z() += static_cast<float>(rise);
      walls_->setMatrixAt(k, platform::scene3d::compose(position, rotation, scale));
    }
    walls_->instanceMatrix()->markNeedsUpdate();
  }
  settings_ = state;
}

void PolylineObject3d::changeColor(std::optional<AnnotationColorMode> colorMode) {
  options_.colorMode = colorMode;
  repaintLine();
}

void PolylineObject3d::setServerColorLookup(PolylineServerColorLookup lookup) {
  options_.serverColorLookup = std::move(lookup);
  repaintLine();
}

void PolylineObject3d::repaintLine() {
  const Vec3 color = polylineRendererColor(lineColor());
  walls_->material->color = color;
  edges_->material->color = color;
  if (fill_) fill_->material->color = color;
}

std::optional<PolylineEdgeHit> PolylineObject3d::raycastLine(EditorRaycaster& raycaster,
                                                             const QPointF& screenPoint) const {
  return raycastLine(raycaster.getRaycaster(screenPoint));
}

std::optional<PolylineEdgeHit> PolylineObject3d::raycastLine(const platform::scene3d::Raycaster& raycaster) const {
  const auto hits = raycaster.intersectObject(*edges_, false);
  if (hits.empty()) return std::nullopt;
  const auto& connections = polyline().connections();
  const auto i = static_cast<std::size_t>(hits.front().index);
  if (i + 1 >= connections.size()) return std::nullopt;
  const auto& points = polyline().points();
  return PolylineEdgeHit{points.at(static_cast<std::size_t>(connections[i])),
                         points.at(static_cast<std::size_t>(connections[i + 1])), hits.front().point};
}

std::vector<std::shared_ptr<platform::scene3d::Object3D>> PolylineObject3d::raycastTargets() const {
  std::vector<std::shared_ptr<platform::scene3d::Object3D>> targets;
  for (const auto& child : children()) {
    if (child != points_) targets.push_back(child);
  }
  return targets;
}

bool PolylineObject3d::raycastAny(EditorRaycaster& raycaster, const QPointF& screenPoint) const {
  return raycastAny(raycaster.getRaycaster(screenPoint));
}

bool PolylineObject3d::raycastAny(const platform::scene3d::Raycaster& raycaster) const {
  return !raycaster.intersectObjects(raycastTargets()).empty();
}

QUuid PolylineObject3d::extractPolylineTrackingUidFromTapIntersection(const platform::scene3d::Object3D& hitObject) {
  const auto* parent = dynamic_cast<const PolylineObject3d*>(hitObject.parent());
  if (!parent) throw std::logic_error("The tapped object is not part of a polyline object");
  return parent->polyline().trackingUid();
}

PolylinePendingEdgeObject3d::PolylinePendingEdgeObject3d(const PolylinePendingEdge3d& edge) {
  positions_ = std::make_shared<BufferAttribute>(std::vector<float>(6, 0.0f), 3);
  updatePositions(edge);
  auto geometry = std::make_shared<BufferGeometry>();
  geometry->setAttribute("position", positions_);
  auto material = std::make_shared<BasicMaterial>();
  material->color = polylineRendererColor(kLineColorPendingEdge);
  material->lineWidth = kLineWidth;
  add(std::make_shared<LineSegments>(geometry, material));
}

void PolylinePendingEdgeObject3d::updatePositions(const PolylinePendingEdge3d& edge) {
  for (int c = 0; c < 3; ++c) {
    positions_->set(0, c, static_cast<float>(edge.first[c]));
    positions_->set(1, c, static_cast<float>(edge.second[c]));
  }
  positions_->markNeedsUpdate();
}

}  // namespace annotation_editor
