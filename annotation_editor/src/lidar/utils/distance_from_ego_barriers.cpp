#include "annotation_editor/src/lidar/utils/distance_from_ego_barriers.h"

#include <algorithm>
#include <numbers>
#include <set>

#include "platform/scene3d/shape_geometries.h"

namespace annotation_editor {

namespace s3 = platform::scene3d;
using ostrel_common::LidarFrameKey;

namespace {

std::shared_ptr<s3::BasicMaterial> barrierMaterial(std::uint32_t argb) {
  auto m = std::make_shared<s3::BasicMaterial>();
  m->color = s3::vec3(((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0);
  m->transparent = true;
  m->opacity = 0.5f;
  m->side = s3::Side::Double;
  return m;
}

// New instanced meshes start with every instance collapsed: frames that have not loaded draw nothing.
std::shared_ptr<s3::InstancedMesh> collapsedInstances(std::shared_ptr<s3::BufferGeometry> geometry,
                                                      std::shared_ptr<s3::Material> material, int count) {
  auto mesh = std::make_shared<s3::InstancedMesh>(std::move(geometry), std::move(material), count);
  auto& values = std::get<std::vector<float>>(mesh->instanceMatrix()->storage());
  std::fill(values.begin(), values.end(), 0.0f);
  mesh->frustumCulled = false;
  return mesh;
}

BarrierMeshPair createBarrierMeshPair(const DistanceBarrier& ring, int count) {
  auto wall = s3::cylinderGeometry(1, 1, 10, 32, true);
  s3::rotateGeometryX(*wall, std::numbers::pi / 2);
  auto band = s3::ringGeometry(static_cast<float>(ring.distance),
                               static_cast<float>(ring.distance + DistanceFromEgoBarriersObject3d::kBandWidth), 32);
  return {collapsedInstances(wall, barrierMaterial(ring.color), count),
          collapsedInstances(band, barrierMaterial(ring.color), count), ring.distance, ring.color};
}

bool ringsChanged(const std::vector<DistanceBarrier>& before, const std::vector<DistanceBarrier>& after) {
  std::set<std::string> a, b;
  for (const auto& r : before) a.insert(r.id);
  for (const auto& r : after) b.insert(r.id);
  if (a != b) return true;
  for (const auto& old : before) {
    const auto now = std::find_if(after.begin(), after.end(), [&old](const auto& r) { return r.id == old.id; });
    if (now->distance != old.distance || now->enabled != old.enabled || now->color != old.color) return true;
  }
  return false;
}

}  // namespace

DistanceFromEgoBarriersObject3d::DistanceFromEgoBarriersObject3d(std::vector<LidarFrameKey> displayableSequenceFrames,
                                                                 DistanceFromEgoRulerCubitState rulerState,
                                                                 ostrel_common::IndicesInclusiveRange range,
                                                                 std::vector<LidarFrameKey> initiallyStagedFrames)
    : FrameStagedMeshManager(std::move(displayableSequenceFrames), std::move(initiallyStagedFrames)),
      framesByIndex_(range),
      rulerState_(std::move(rulerState)) {
  name = "Group";
  syncBarrierMeshes();
}

std::optional<int> DistanceFromEgoBarriersObject3d::slotOf(std::int64_t frameIndex) const {
  const std::int64_t slot = framesByIndex_.optimisedListIndex(frameIndex);
  if (slot < 0 || slot >= framesByIndex_.count()) return std::nullopt;
  return static_cast<int>(slot);
}

void DistanceFromEgoBarriersObject3d::flag(const BarrierMeshPair& pair) {
  pair.wallMesh->instanceMatrix()->markNeedsUpdate();
  pair.ringMesh->instanceMatrix()->markNeedsUpdate();
}

void DistanceFromEgoBarriersObject3d::flagAll() {
  for (const auto& [id, pair] : barrierMeshPairs_) flag(pair);
}

void DistanceFromEgoBarriersObject3d::writeInstance(const BarrierMeshPair& pair, int slot,
                                                    const Eigen::Vector3d& position, bool visible) {
  for (const bool wall : {true, false}) {
    const double s = visible ? (wall ? pair.distance : 1.0) : 0.0;
    s3::Mat4 m = s3::Mat4::Identity();
    m(0, 0) = s;
    m(1, 1) = s;
    m.block<3, 1>(0, 3) = position.cast<float>().cast<double>();
    (wall ? pair.wallMesh : pair.ringMesh)->setMatrixAt(slot, m);
  }
}

void DistanceFromEgoBarriersObject3d::changeBarrierVisibilityAtListIndex(int slot, const BarrierMeshPair& pair,
                                                                        bool visible) {
  // A frame that has not loaded keeps its all-zero matrix: a scale alone, without the
  // homogeneous 1, would throw its vertices to infinity.
  if (!framesByIndex_.getAtFrameIndex(framesByIndex_.indicesRangeInSequence().start() + slot)) return;
  const std::size_t base = static_cast<std::size_t>(slot) * 16;
  auto& wall = std::get<std::vector<float>>(pair.wallMesh->instanceMatrix()->storage());
  auto& ring = std::get<std::vector<float>>(pair.ringMesh->instanceMatrix()->storage());
  const auto wallScale = static_cast<float>(visible ? pair.distance : 0.0);
  wall[base] = wall[base + 5] = wallScale;
  ring[base] = ring[base + 5] = visible ? 1.0f : 0.0f;
}

void DistanceFromEgoBarriersObject3d::removePair(const BarrierMeshPair& pair) {
  remove(pair.wallMesh);
  remove(pair.ringMesh);
}

void DistanceFromEgoBarriersObject3d::initializeMeshPositions(const BarrierMeshPair& pair) {
  for (int slot = 0; slot < framesByIndex_.count(); ++slot) {
    const auto& frame = framesByIndex_.getAtFrameIndex(framesByIndex_.indicesRangeInSequence().start() + slot);
    if (frame && frame->data) writeInstance(pair, slot, frame->data->sensor().positionWithCalibrationDelta(), false);
  }
  flag(pair);
}

void DistanceFromEgoBarriersObject3d::syncBarrierMeshes() {
  for (auto it = barrierMeshPairs_.begin(); it != barrierMeshPairs_.end();) {
    const std::string& id = it->first;
    const bool kept = std::any_of(rulerState_.barriers.begin(), rulerState_.barriers.end(),
                                  [&id](const auto& r) { return r.id == id; });
    if (kept) {
      ++it;
    } else {
      removePair(it->second);
      it = barrierMeshPairs_.erase(it);
    }
  }
  for (const auto& ring : rulerState_.barriers) {
    const auto it = barrierMeshPairs_.find(ring.id);
    if (it != barrierMeshPairs_.end() && it->second.distance == ring.distance && it->second.color == ring.color) continue;
    if (it != barrierMeshPairs_.end()) removePair(it->second);
    auto pair = createBarrierMeshPair(ring, static_cast<int>(std::max<std::int64_t>(0, framesByIndex_.count())));
    barrierMeshPairs_[ring.id] = pair;
    add(pair.wallMesh);
    add(pair.ringMesh);
    initializeMeshPositions(pair);
  }
}

void DistanceFromEgoBarriersObject3d::refreshAllBarrierVisibility() {
  std::set<int> stagedSlots;
  for (const auto& key : stagedFrameKeys()) {
    if (const auto slot = slotOf(key.index)) stagedSlots.insert(*slot);
  }
  for (const auto& ring : rulerState_.barriers) {
    const auto it = barrierMeshPairs_.find(ring.id);
    if (it == barrierMeshPairs_.end()) continue;
    for (int slot = 0; slot < framesByIndex_.count(); ++slot) {
      changeBarrierVisibilityAtListIndex(slot, it->second, ringVisible(ring) && stagedSlots.count(slot) > 0);
    }
    flag(it->second);
  }
}

void DistanceFromEgoBarriersObject3d::onDistanceFromEgoRulerCubitStateChanged(const DistanceFromEgoRulerCubitState& state) {
  const DistanceFromEgoRulerCubitState old = rulerState_;
  rulerState_ = state;
  if (ringsChanged(old.barriers, state.barriers)) {
    syncBarrierMeshes();
    refreshAllBarrierVisibility();
  } else if (old.globalBarriersEnabled != state.globalBarriersEnabled) {
    refreshAllBarrierVisibility();
  }
}

void DistanceFromEgoBarriersObject3d::doShowStagedObjects(const std::vector<LidarFrameKey>& keys) {
  for (const auto& ring : rulerState_.barriers) {
    const auto it = barrierMeshPairs_.find(ring.id);
    if (it == barrierMeshPairs_.end()) continue;
    for (const auto& key : keys) {
      if (const auto slot = slotOf(key.index)) changeBarrierVisibilityAtListIndex(*slot, it->second, ringVisible(ring));
    }
    flag(it->second);
  }
}

void DistanceFromEgoBarriersObject3d::doHideStagedObjects(const std::vector<LidarFrameKey>& keys) {
  for (const auto& [id, pair] : barrierMeshPairs_) {
    for (const auto& key : keys) {
      if (const auto slot = slotOf(key.index)) changeBarrierVisibilityAtListIndex(*slot, pair, false);
    }
    flag(pair);
  }
}

void DistanceFromEgoBarriersObject3d::onFramesLoaded(const std::vector<LidarFrame>& frames) {
  for (const auto& frame : frames) {
    const auto slot = slotOf(frame.key.index);
    // A frame outside the sequence's range has no instance to draw it with.
    if (!slot || !frame.data) continue;
    framesByIndex_.setAtFrameIndex(frame.key.index, frame);
    for (const auto& [id, pair] : barrierMeshPairs_) {
      writeInstance(pair, *slot, frame.data->sensor().positionWithCalibrationDelta(), false);
    }
  }
  flagAll();
  showStagedObjects();
}

DistanceFromEgoBarrierAnnotationsManager::DistanceFromEgoBarrierAnnotationsManager(
    std::vector<LidarFrameKey> displayableSequenceFrames, DistanceFromEgoRulerCubitState rulerState,
    ostrel_common::IndicesInclusiveRange range, std::vector<LidarFrameKey> initiallyStagedFrames)
    : barriers_(std::make_shared<DistanceFromEgoBarriersObject3d>(std::move(displayableSequenceFrames),
                                                                  std::move(rulerState), range,
                                                                  std::move(initiallyStagedFrames))) {}

}  // namespace annotation_editor
