#include "annotation_editor/src/editor_3d/navigation/octree_navigation_raycasting.h"

#include <QFutureWatcher>
#include <algorithm>
#include <random>

#include "platform/scene3d/objects.h"

namespace annotation_editor {

using ostrel_common::LidarFrameKey;
using platform::scene3d::Vec3;

PointCloudApproximationForNavigationRaycasting::PointCloudApproximationForNavigationRaycasting(
    bool enabled, const std::optional<std::set<std::int64_t>>& hiddenIndices, const std::vector<LidarFrameKey>& frames)
    : displayable_(frames) {
  enabled_ = enabled;
  if (!hiddenIndices || hiddenIndices->empty()) {
    stageAllFrames();
    return;
  }
  for (const auto& key : frames) {
    if (hiddenIndices->contains(key.index)) continue;
    initiallyStaged_.push_back(key);
    stageFrame(key);
  }
}

Object3DList PointCloudApproximationForNavigationRaycasting::createInitialScene(const VisualizationSettings&) {
  if (!enabled_) return {};
  return getObjectsForDebugging(stagedFrames());
}

Object3DList PointCloudApproximationForNavigationRaycasting::getObjectsForDebugging(const std::vector<LidarFrameKey>& keys) {
  Object3DList all;
  for (const auto& key : keys) {
    auto it = debugObjects_.find(key);
    if (it == debugObjects_.end()) {
      auto objects = createObjectsForDebugging(key);
      if (objects.empty()) continue;
      it = debugObjects_.emplace(key, std::move(objects)).first;
    }
    all.insert(all.end(), it->second.begin(), it->second.end());
  }
  return all;
}

void PointCloudApproximationForNavigationRaycasting::doShowStagedObjects(const std::vector<LidarFrameKey>& keys) {
  if (!isBoundToScene() || !sceneInteractionsProvider()) return;
  sceneInteractionsProvider()->addToScene(getObjectsForDebugging(keys));
}

void PointCloudApproximationForNavigationRaycasting::doHideStagedObjects(const std::vector<LidarFrameKey>& keys) {
  if (!isBoundToScene() || !sceneInteractionsProvider()) return;
  sceneInteractionsProvider()->removeFromScene(getObjectsForDebugging(keys));
}

namespace {
std::vector<LidarFrameKey> keysOf(const std::vector<NavigationFrame>& frames) {
  std::vector<LidarFrameKey> keys;
  keys.reserve(frames.size());
  for (const auto& f : frames) keys.push_back(f.key);
  return keys;
}
}  // namespace

OctreePointCloudApproximationForNavigationRaycasting::OctreePointCloudApproximationForNavigationRaycasting(
    bool enabled, const std::optional<std::set<std::int64_t>>& hiddenIndices, std::vector<NavigationFrame> frames)
    : PointCloudApproximationForNavigationRaycasting(enabled, hiddenIndices, keysOf(frames)),
      creator_(std::make_unique<AsynchronousOctreeForApproximationCreator>()),
      context_(std::make_unique<QObject>()) {
  for (const auto& frame : frames) requestOctree(frame);
}

OctreePointCloudApproximationForNavigationRaycasting::~OctreePointCloudApproximationForNavigationRaycasting() {
  if (!isDisposed()) dispose();
}

void OctreePointCloudApproximationForNavigationRaycasting::requestOctree(const NavigationFrame& frame) {
  using Root = std::shared_ptr<PointCloudApproximationOctreeNode>;
  const LidarFrameKey key = frame.key;
  const std::uint64_t generation = ++requestGeneration_[key];
  // The watcher lives in the context: answers that arrive after disposal reach nobody.
  auto* watcher = new QFutureWatcher<Root>(context_.get());
  QObject::connect(watcher, &QFutureWatcherBase::finished, context_.get(), [this, watcher, key, generation] {
    watcher->deleteLater();
    if (isDisposed() || requestGeneration_[key] != generation) return;
    Root root;
    try {
      root = watcher->future().result();
    } catch (...) {
      return;  // a frame whose build failed stays without an octree
    }
    if (!root) return;
    // The tree owns its nodes; take the root over from the shared answer.
    auto owned = std::make_unique<PointCloudApproximationOctreeNode>(std::move(*root));
    octrees_[key] = std::make_shared<PointCloudApproximationOctree>(std::move(owned));
    if (enabled_ && isStaged(key)) showFrameObjects(key);
  });
  watcher->setFuture(creator_->approximateFrameData(frame.geometry, frame.sensorPosition));
}

void OctreePointCloudApproximationForNavigationRaycasting::addFrame(const NavigationFrame& frame) {
  const auto& displayable = displayableSequenceFrames();
  if (std::find(displayable.begin(), displayable.end(), frame.key) == displayable.end()) {
    addDisplayable(frame.key);
    stageFrame(frame.key);
  }
  requestOctree(frame);
}

template <class Query>
std::optional<Vec3> OctreePointCloudApproximationForNavigationRaycasting::nearestHit(const Raycaster& raycaster,
                                                                                   const std::vector<LidarFrameKey>& keys,
                                                                                   Query&& query) const {
  std::optional<Vec3> best;
  double bestDistance = 0;
  for (const auto& key : keys) {
    const auto it = octrees_.find(key);
    if (it == octrees_.end()) continue;
    const auto hit = query(*it->second);
    if (!hit) continue;
    const double d = (Vec3(*hit).cast<double>() - raycaster.ray.origin.cast<double>()).squaredNorm();
    if (!best || d < bestDistance) {
      best = hit;
      bestDistance = d;
    }
  }
  return best;
}

std::optional<Vec3> OctreePointCloudApproximationForNavigationRaycasting::intersectPrimaryContent(
    const Raycaster& raycaster, const std::vector<LidarFrameKey>& keys) const {
  return nearestHit(raycaster, keys, [&raycaster](const PointCloudApproximationOctree& tree) {
    return tree.intersectPrimaryContent(raycaster);
  });
}

std::optional<Vec3> OctreePointCloudApproximationForNavigationRaycasting::intersectExtendedContent(
    const Raycaster& raycaster, const std::vector<LidarFrameKey>& keys) const {
  return nearestHit(raycaster, keys, [&raycaster](const PointCloudApproximationOctree& tree) {
    return tree.intersectFallbackInteractionBoxes(raycaster);
  });
}

std::optional<Vec3> OctreePointCloudApproximationForNavigationRaycasting::raycast(EditorRaycaster& editorRaycaster,
                                                                                const QPointF& screenPosition) {
  const Raycaster& raycaster = editorRaycaster.getRaycaster(screenPosition);
  const auto keys = stagedFrames();
  if (const auto primary = intersectPrimaryContent(raycaster, keys)) return primary;
  return intersectExtendedContent(raycaster, keys);
}

Object3DList OctreePointCloudApproximationForNavigationRaycasting::createObjectsForDebugging(const LidarFrameKey& key) {
  const auto it = octrees_.find(key);
  if (it == octrees_.end()) return {};
  auto boxes = it->second->getPrimaryContentBoxesForDebugging();
  const auto& fallback = it->second->getFallbackInteractionBoxes();
  boxes.insert(boxes.end(), fallback.begin(), fallback.end());

  std::mt19937 random{std::random_device{}()};
  std::uniform_real_distribution<float> unit(0, 1);
  Vec3 palette[10];
  for (auto& c : palette) c = Vec3(unit(random), unit(random), unit(random));

  auto material = std::make_shared<platform::scene3d::BasicMaterial>();
  material->wireframe = true;
  material->side = platform::scene3d::Side::Front;
  auto mesh = std::make_shared<platform::scene3d::InstancedMesh>(platform::scene3d::BufferGeometry::box(1, 1, 1), material,
                                                                 static_cast<int>(boxes.size()));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const auto& box = boxes[i];
    mesh->setMatrixAt(static_cast<int>(i),
                      platform::scene3d::compose(box.center().cast<float>(), Quat::Identity(),
                                                 platform::scene3d::vec3(box.sizeX(), box.sizeY(), box.sizeZ())));
    mesh->setColorAt(static_cast<int>(i), palette[i % 10]);
  }
  mesh->instanceMatrix()->markNeedsUpdate();
  if (mesh->instanceColor()) mesh->instanceColor()->markNeedsUpdate();
  return {mesh};
}

void OctreePointCloudApproximationForNavigationRaycasting::dispose() {
  creator_->stopWorker();
  context_.reset();
  ThreeMeshManager::dispose();
}

}  // namespace annotation_editor
