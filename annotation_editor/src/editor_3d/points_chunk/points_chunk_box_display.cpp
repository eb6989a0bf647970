#include "annotation_editor/src/editor_3d/points_chunk/points_chunk_box_display.h"

#include "platform/scene3d/objects.h"

namespace annotation_editor {

using namespace platform::scene3d;

const char* pointsChunkBoxVisualizationModeLabel(PointsChunkBoxVisualizationMode mode) {
  switch (mode) {
    case PointsChunkBoxVisualizationMode::innerFaces: return "Inner faces";
    case PointsChunkBoxVisualizationMode::outerFaces: return "All faces";
    case PointsChunkBoxVisualizationMode::edgesOnly: return "Edges only";
    case PointsChunkBoxVisualizationMode::hidden: return "Hide";
  }
  return "";
}

namespace {

// The twelve edges of a box of the given sizes centred on the origin, two vertices each.
std::shared_ptr<BufferGeometry> boxEdges(float sx, float sy, float sz) {
  const float h[3] = {sx / 2, sy / 2, sz / 2};
  std::vector<float> positions;
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (const float su : {-1.0f, 1.0f}) {
      for (const float sv : {-1.0f, 1.0f}) {
        float a[3], b[3];
        a[axis] = -h[axis];
        b[axis] = h[axis];
        a[u] = b[u] = su * h[u];
        a[v] = b[v] = sv * h[v];
        positions.insert(positions.end(), {a[0], a[1], a[2], b[0], b[1], b[2]});
      }
    }
  }
  auto geometry = std::make_shared<BufferGeometry>();
  geometry->setAttribute("position", std::make_shared<BufferAttribute>(std::move(positions), 3));
  return geometry;
}

}  // namespace

std::shared_ptr<Object3D> PointsChunkBox3dContentManager::createObject3d() const {
  auto object = std::make_shared<Object3D>();
  if (!chunkBox_ || mode_ == PointsChunkBoxVisualizationMode::hidden) return object;
  const auto sx = static_cast<float>(chunkBox_->sizeX()), sy = static_cast<float>(chunkBox_->sizeY()),
             sz = static_cast<float>(chunkBox_->sizeZ());
  // Box faces come in the order +x, -x, +y, -y, +z, -z, six indices each.
  auto walls = BufferGeometry::box(sx, sy, sz);
  walls->drawStart = 0;
  walls->drawCount = 24;
  auto caps = BufferGeometry::box(sx, sy, sz);
  caps->drawStart = 24;
  caps->drawCount = 12;

  auto wallMaterial = std::make_shared<BasicMaterial>();
  wallMaterial->color = vec3(0, 1, 0);
  wallMaterial->transparent = true;
  wallMaterial->opacity = mode_ == PointsChunkBoxVisualizationMode::edgesOnly ? 0.0f : 0.3f;
  wallMaterial->side = mode_ == PointsChunkBoxVisualizationMode::innerFaces ? Side::Back : Side::Double;
  auto capMaterial = std::make_shared<BasicMaterial>();
  capMaterial->transparent = true;
  capMaterial->opacity = 0;
  capMaterial->wireframe = true;
  capMaterial->side = Side::Double;
  object->add(std::make_shared<Mesh>(walls, wallMaterial));
  object->add(std::make_shared<Mesh>(caps, capMaterial));

  auto edgeMaterial = std::make_shared<BasicMaterial>();
  edgeMaterial->color = vec3(1, 1, 1);
  auto edges = std::make_shared<LineSegments>(boxEdges(sx, sy, sz), edgeMaterial);
  edges->renderOrder = 1;
  object->add(edges);
  object->position = chunkBox_->center().cast<float>();
  return object;
}

Object3DList PointsChunkBox3dContentManager::createInitialScene(const VisualizationSettings&) {
  object_ = createObject3d();
  return {object_};
}

void PointsChunkBox3dContentManager::changeVisualizationMode(PointsChunkBoxVisualizationMode mode) {
  mode_ = mode;
  if (!isBoundToScene() || !sceneInteractionsProvider()) return;
  if (object_) sceneInteractionsProvider()->removeFromScene({object_});
  object_ = createObject3d();
  sceneInteractionsProvider()->addToScene({object_});
}

bool PointsChunkVisualizationCubitState::operator==(const PointsChunkVisualizationCubitState& o) const {
  if (mode != o.mode || chunkBox.has_value() != o.chunkBox.has_value()) return false;
  return !chunkBox || (chunkBox->min() == o.chunkBox->min() && chunkBox->max() == o.chunkBox->max());
}

PointsChunkBoxVisualizationIntegration::PointsChunkBoxVisualizationIntegration(PointsChunkVisualizationCubit& cubit,
                                                                               PointsChunkBox3dContentManager& manager)
    : previous_(cubit.state().mode) {
  subscription_ = cubit.listen([this, &manager](const PointsChunkVisualizationCubitState& state) {
    if (state.mode == previous_) return;
    previous_ = state.mode;
    manager.changeVisualizationMode(state.mode);
  });
}

}  // namespace annotation_editor
