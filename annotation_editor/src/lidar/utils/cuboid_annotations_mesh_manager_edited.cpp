// The cuboid manager's single-cuboid objects: cuboids built for other views, the track being
// edited, the selection preview and the selected track's path.
#include <QColor>
#include <algorithm>

#include "annotation_editor/src/lidar/utils/cuboid_annotations_mesh_manager.h"

namespace annotation_editor {

namespace s3d = platform::scene3d;

namespace {

// Channels x 255, truncated, folded into one key; equal keys draw in one colour.
std::int64_t colorKey(const RendererColor& c) {
  const auto channel = [](double v) { return static_cast<std::int64_t>(v * 255); };
  return (channel(c.r) << 16) ^ (channel(c.g) << 8) ^ channel(c.b);
}

std::shared_ptr<s3d::BufferAttribute> floatAttribute(std::vector<float> values) {
  return std::make_shared<s3d::BufferAttribute>(std::move(values), 3);
}

std::vector<float> colorList(std::size_t vertices, const RendererColor& color) {
  std::vector<float> colors(vertices * 3);
  fillColor(colors.data(), static_cast<int>(vertices), color);
  return colors;
}

// Positions, colours and owning cuboid centres of the vertices of one drawn object.
struct VertexLists {
  std::vector<float> positions, colors, centers;

  void append(const VertexLists& group, const RendererColor& color) {
    positions.insert(positions.end(), group.positions.begin(), group.positions.end());
    centers.insert(centers.end(), group.centers.begin(), group.centers.end());
    const auto groupColors = colorList(group.positions.size() / 3, color);
    colors.insert(colors.end(), groupColors.begin(), groupColors.end());
  }
  std::shared_ptr<s3d::BufferGeometry> geometry() {
    auto geometry = std::make_shared<s3d::BufferGeometry>();
    geometry->setAttribute("position", floatAttribute(std::move(positions)));
    geometry->setAttribute("color", floatAttribute(std::move(colors)));
    geometry->setAttribute("cuboidCenter", floatAttribute(std::move(centers)));
    geometry->computeBoundingBox();
    geometry->computeBoundingSphere();
    return geometry;
  }
};

struct ColorGroup {
  RendererColor color;
  VertexLists lines, faces;
};

void appendCopies(std::vector<float>& out, int count, const s3d::Vec3& v) {
  for (int i = 0; i < count; ++i) out.insert(out.end(), {v.x(), v.y(), v.z()});
}

void recomputeBounds(s3d::Object3D& object) {
  if (auto* drawable = dynamic_cast<s3d::Drawable*>(&object); drawable && drawable->geometry) {
    drawable->geometry->computeBoundingBox();
    drawable->geometry->computeBoundingSphere();
  }
}

// Sets the colouring frame for the lifetime of the guard and puts the previous one back.
class ColoringFrameScope {
 public:
  ColoringFrameScope(CuboidColoring& coloring, std::optional<LidarFrameKey> frame)
      : coloring_(coloring), previous_(coloring.coloringFrame()) {
    coloring_.setColoringFrame(std::move(frame));
  }
  ~ColoringFrameScope() { coloring_.setColoringFrame(previous_); }
  ColoringFrameScope(const ColoringFrameScope&) = delete;
  ColoringFrameScope& operator=(const ColoringFrameScope&) = delete;

 private:
  CuboidColoring& coloring_;
  std::optional<LidarFrameKey> previous_;
};

}  // namespace

RendererColor CuboidAnnotationsMeshManagerV2::selectionPreviewCuboidColor() {
  static const RendererColor color = rendererColor(qRgb(111, 193, 224));
  return color;
}

Object3DList CuboidAnnotationsMeshManagerV2::createCuboidsObject3d(const std::vector<PointCloudCuboidRenderInfo>& infos,
                                                                   bool visible, const CreateOptions& options) {
  if (!options.frameKey) return buildCuboidsObject3d(infos, visible, options);
  const ColoringFrameScope scope(coloring_, options.frameKey);
  return buildCuboidsObject3d(infos, visible, options);
}

Object3DList CuboidAnnotationsMeshManagerV2::buildCuboidsObject3d(const std::vector<PointCloudCuboidRenderInfo>& infos,
                                                                  bool visible, const CreateOptions& options) {
  Object3DList objects;
  std::vector<ColorGroup> groups;
  std::unordered_map<std::int64_t, std::size_t> groupByKey;
  float lineVertices[kWireframeFloatsPerCuboid];
  float faceVertices[kFaceFloatsPerCuboid];
  for (const auto& info : infos) {
    cuboidTransform(info.cuboid, scratch_.matrix);
    if (info.raycastInfo) {
      auto pick = std::make_shared<CuboidInteractionObject3d>(unitBox_, pickMaterial_, *info.raycastInfo);
      s3d::Vec3 position, scale;
      s3d::Quat rotation;
      s3d::decompose(scratch_.matrix, position, rotation, scale);
      pick->position = position;
      pick->setQuaternion(rotation);
      pick->scale = scale;
      pick->visible = false;
      objects.push_back(pick);
    }
    const RendererColor color = options.colorOverride ? *options.colorOverride : coloring_.getCuboidColor(info.cuboid);
    cuboidCorners(scratch_.matrix, scratch_.corners);
    const auto [it, added] = groupByKey.emplace(colorKey(color), groups.size());
    if (added) groups.push_back({color, {}, {}});
    auto& group = groups[it->second];
    writeCuboidWireframe(scratch_.corners, info.cuboid.offsetFace(), lineVertices);
    writeCuboidFrontFace(scratch_.corners, info.cuboid.offsetFace(), faceVertices);
    group.lines.positions.insert(group.lines.positions.end(), std::begin(lineVertices), std::end(lineVertices));
    group.faces.positions.insert(group.faces.positions.end(), std::begin(faceVertices), std::end(faceVertices));
    const auto& centre = info.cuboid.worldPositionCached();
    appendCopies(group.lines.centers, kWireframeVerticesPerCuboid, centre);
    appendCopies(group.faces.centers, kFaceVerticesPerCuboid, centre);
  }

  VertexLists lineVertexLists, faceVertexLists;
  for (const auto& group : groups) {
    lineVertexLists.append(group.lines, group.color);
    faceVertexLists.append(group.faces, group.color);
  }
  auto lineGeometry = lineVertexLists.geometry();
  std::shared_ptr<s3d::Material> lineMaterial;
  if (options.dashed) {
    lineMaterial = makeDashedLineMaterial(kCuboidDashSize, kCuboidGapSize);
  } else {
    lineMaterial = makeCuboidLineMaterial();
  }
  auto lines = std::make_shared<s3d::LineSegments>(lineGeometry, lineMaterial);
  if (options.dashed) computeLineSegmentDistances(*lines);

  auto faceGeometry = faceVertexLists.geometry();
  auto faceMaterial = makeCuboidFaceMaterial();
  if (options.showOnTopOfEverything) {
    lineMaterial->depthTest = false;
    faceMaterial->depthTest = false;
  }
  auto faces = std::make_shared<s3d::Mesh>(faceGeometry, faceMaterial);
  faces->layers.set(1);  // the camera-image overlay's layer; see applyCameraCuboidFrontFaceOpacity
  faces->userData[kCuboidFrontFaceUserDataKey] = true;

  objects.push_back(lines);
  objects.push_back(faces);
  if (!visible) {
    for (const auto& object : objects) object->visible = false;
  }
  return objects;
}

Object3DList CuboidAnnotationsMeshManagerV2::createSelectionPreviewObjects(const PointCloudCuboid& cuboid) {
  return createCuboidsObject3d({{cuboid, std::nullopt}}, true,
                               CreateOptions{selectionPreviewCuboidColor(), true, std::nullopt, true});
}

// ---- The edited track ----

void CuboidAnnotationsMeshManagerV2::syncEditedCuboidsWithFigure(const LidarCuboidInstanceFigure& figure) {
  const auto& frames = figure.data().framesToCuboids;
  const CuboidTrack shared = editedFigure_;
  for (const auto& [frame, entry] : frames) coloring_.setFigureForCuboid(entry.cuboid().objectId(), shared);
  for (auto it = editedCuboidObjects_.begin(); it != editedCuboidObjects_.end();) {
    if (findFrame(frames, it->first)) {
      ++it;
      continue;
    }
    removeFromScene(it->second);
    it = editedCuboidObjects_.erase(it);
  }
  for (const auto& [frame, entry] : frames) {
    const auto it = editedCuboidObjects_.find(frame);
    if (it != editedCuboidObjects_.end()) {
      updateEditedCuboidObject3d(frame, it->second, entry.cuboid());
      continue;
    }
    Object3DList objects;
    {
      const ColoringFrameScope scope(coloring_, frame);
      objects = buildCuboidsObject3d({{entry.cuboid(), std::nullopt}}, cuboidsVisible_,
                                     CreateOptions{std::nullopt, false, std::nullopt, true});
    }
    editedCuboidObjects_[frame] = objects;
    if (enabled() && isStaged(frame)) addToScene(objects);
  }
}

void CuboidAnnotationsMeshManagerV2::updateEditedCuboidObject3d(const LidarFrameKey& frame, const Object3DList& objects,
                                                                const PointCloudCuboid& cuboid) {
  cuboidTransform(cuboid, scratch_.matrix);
  cuboidCorners(scratch_.matrix, scratch_.corners);
  std::vector<float> linePositions(kWireframeFloatsPerCuboid), facePositions(kFaceFloatsPerCuboid);
  writeCuboidWireframe(scratch_.corners, cuboid.offsetFace(), linePositions.data());
  writeCuboidFrontFace(scratch_.corners, cuboid.offsetFace(), facePositions.data());
  RendererColor color;
  {
    const ColoringFrameScope scope(coloring_, frame);
    color = coloring_.getCuboidColor(cuboid);
  }
  for (const auto& object : objects) {
    if (auto* lines = dynamic_cast<s3d::LineSegments*>(object.get())) {
      lines->geometry->setAttribute("position", floatAttribute(linePositions));
      lines->geometry->setAttribute("color", floatAttribute(colorList(kWireframeVerticesPerCuboid, color)));
      if (lines->material && isDashedLineMaterial(*lines->material)) computeLineSegmentDistances(*lines);
      lines->visible = cuboidsVisible_;
    } else if (auto* mesh = dynamic_cast<s3d::Mesh*>(object.get())) {
      mesh->geometry->setAttribute("position", floatAttribute(facePositions));
      mesh->geometry->setAttribute("color", floatAttribute(colorList(kFaceVerticesPerCuboid, color)));
      mesh->visible = cuboidsVisible_;
    }
    recomputeBounds(*object);
  }
}

void CuboidAnnotationsMeshManagerV2::disposeEditedCuboidMeshes() {
  for (const auto& [frame, objects] : editedCuboidObjects_) removeFromScene(objects);
  editedCuboidObjects_.clear();
}

// ---- The selected track's path ----

void CuboidAnnotationsMeshManagerV2::changeCuboidPathAndCenterVisibility(bool showPaths, bool showCenters) {
  showCuboidPaths_ = showPaths;
  showCuboidCenters_ = showCenters;
  if (editedFigure_) updateSelectedCuboidPath(editedFigure_);
}

void CuboidAnnotationsMeshManagerV2::updateSelectedCuboidPath(const CuboidTrack& figure) {
  if (!figure) return;
  if (!showCuboidPaths_ && !showCuboidCenters_) {
    removeSelectedCuboidPathObject3d();
    return;
  }
  const bool hadPath = pathObject_ != nullptr;
  pathObject_ = createCuboidPathObject3d(*figure, pathObject_);
  if (!hadPath && enabled()) addToScene({pathObject_});
}

void CuboidAnnotationsMeshManagerV2::removeSelectedCuboidPathObject3d() {
  if (!pathObject_) return;
  removeFromScene({pathObject_});
  pathObject_.reset();
}

void CuboidAnnotationsMeshManagerV2::hidePathObject(CuboidPathObject3d& pathObject) {
  pathObject.visible = false;
  if (pathObject.pathLine) pathObject.pathLine->visible = false;
  for (auto& [frame, marker] : pathObject.markers) marker->visible = false;
}

std::shared_ptr<CuboidPathObject3d> CuboidAnnotationsMeshManagerV2::createCuboidPathObject3d(
    const LidarCuboidInstanceFigure& figure, std::shared_ptr<CuboidPathObject3d> pathObject) {
  if (!pathObject) pathObject = std::make_shared<CuboidPathObject3d>();
  auto& path = *pathObject;
  const auto& frames = figure.data().framesToCuboids;
  if (!lidarSequence_ || frames.empty()) {
    hidePathObject(path);
    return pathObject;
  }
  const auto& first = frames.front().second.cuboid();
  coloring_.setFigureForCuboid(first.objectId(), editedFigure_);

  coloring_.setColoringFrame(activeFrame_ ? activeFrame_ : std::optional(frames.front().first));
  const RendererColor color = coloring_.getCuboidColor(first);
  coloring_.setColoringFrame(std::nullopt);
  const s3d::Vec3 rgb = s3d::vec3(color.r, color.g, color.b);
  if (!path.markerMaterial) path.markerMaterial = std::make_shared<s3d::BasicMaterial>();
  if (!path.lineMaterial) path.lineMaterial = std::make_shared<s3d::BasicMaterial>();
  path.markerMaterial->color = rgb;
  path.lineMaterial->color = rgb;

  for (auto it = path.markers.begin(); it != path.markers.end();) {
    if (findFrame(frames, it->first)) {
      ++it;
      continue;
    }
    path.remove(it->second);
    it = path.markers.erase(it);
  }

  const auto& order = lidarSequence_->framesOrder;
  std::vector<std::optional<s3d::Vec3>> points(order.size());
  for (const auto& [frame, entry] : frames) {
    const auto at = std::find(order.begin(), order.end(), frame);
    if (at == order.end()) {
      if (const auto marker = path.markers.find(frame); marker != path.markers.end()) {
        path.remove(marker->second);
        path.markers.erase(marker);
      }
      continue;
    }
    const auto& cuboid = entry.cuboid();
    points[static_cast<std::size_t>(at - order.begin())] = cuboid.worldPositionCached();
    auto marker = path.markers.find(frame);
    if (!showCuboidCenters_) {
      if (marker != path.markers.end()) marker->second->visible = false;
      continue;
    }
    if (marker == path.markers.end()) {
      auto mesh = std::make_shared<s3d::Mesh>(path.arrowGeometry, path.markerMaterial);
      path.add(mesh);
      marker = path.markers.emplace(frame, std::move(mesh)).first;
    } else {
      marker->second->material = path.markerMaterial;
    }
    auto& mesh = *marker->second;
    const double size = std::clamp(std::max({cuboid.dx(), cuboid.dy(), cuboid.dz()}) * 0.25, 0.1, 1.0);
    mesh.scale = s3d::vec3(size, size, size);
    mesh.visible = true;
    mesh.setQuaternion(cuboid.worldRotationCached());
    mesh.position = cuboid.worldPositionCached();
  }
  if (!showCuboidCenters_) {
    for (auto& [frame, marker] : path.markers) marker->visible = false;
  }

  if (!path.pathLine) {
    path.pathLine = std::make_shared<s3d::LineSegments>(std::make_shared<s3d::BufferGeometry>(), path.lineMaterial);
    path.add(path.pathLine);
  } else {
    path.pathLine->material = path.lineMaterial;
  }
  std::vector<s3d::Vec3> filled;
  for (const auto& point : points) {
    if (point) filled.push_back(*point);
  }
  if (showCuboidPaths_ && filled.size() >= 2) {
    std::vector<float> positions;
    positions.reserve((filled.size() - 1) * 6);
    for (std::size_t i = 0; i + 1 < filled.size(); ++i) {
      for (const auto* p : {&filled[i], &filled[i + 1]}) positions.insert(positions.end(), {p->x(), p->y(), p->z()});
    }
    path.pathLine->geometry->setAttribute("position", floatAttribute(std::move(positions)));
    path.pathLine->geometry->computeBoundingBox();
    path.pathLine->geometry->computeBoundingSphere();
    path.pathLine->visible = true;
  } else {
    path.pathLine->visible = false;
  }
  path.visible = path.pathLine->visible ||
                 std::any_of(path.markers.begin(), path.markers.end(), [](const auto& m) { return m.second->visible; });
  return pathObject;
}

}  // namespace annotation_editor
