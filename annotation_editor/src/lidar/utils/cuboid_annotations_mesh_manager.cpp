#include "annotation_editor/src/lidar/utils/cuboid_annotations_mesh_manager.h"

#include <algorithm>

#include "annotation_editor/src/lidar/editor_3d_content_interactions_cubit.h"
#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

namespace s3d = platform::scene3d;
using ostrel_common::PointCloudPerfDebug;

namespace {

std::string flag(bool value) { return value ? "true" : "false"; }

// Times a log line only while the performance log is on.
std::int64_t startTimer() { return PointCloudPerfDebug::enabled() ? PointCloudPerfDebug::nowUs() : 0; }
std::int64_t elapsedUs(std::int64_t start) { return PointCloudPerfDebug::nowUs() - start; }

std::string modeName(ostrel_common::AnnotationColorMode mode) {
  if (mode == ostrel_common::AnnotationColorMode::byClassification) return "byClassification";
  return std::string(ostrel_common::annotationColorModeName(mode).value_or("object"));
}

struct ObjectCounts {
  int visual = 0, raycast = 0, raycastInstances = 0;
};

ObjectCounts countObjects(const Object3DList& objects) {
  ObjectCounts counts;
  for (const auto& object : objects) {
    if (const auto* instanced = dynamic_cast<const CuboidInteractionInstancedMesh*>(object.get())) {
      ++counts.raycast;
      counts.raycastInstances += instanced->count();
    } else if (dynamic_cast<const CuboidInteractionSubject*>(object.get())) {
      ++counts.raycast;
      ++counts.raycastInstances;
    } else {
      ++counts.visual;
    }
  }
  return counts;
}

}  // namespace

// ---- Selection preview ----

void CuboidAnnotationsMeshManager::addToScene(const Object3DList& objects) {
  if (const auto& provider = sceneInteractionsProvider(); provider && !objects.empty()) provider->addToScene(objects);
}

void CuboidAnnotationsMeshManager::removeFromScene(const Object3DList& objects) {
  if (const auto& provider = sceneInteractionsProvider(); provider && !objects.empty()) provider->removeFromScene(objects);
}

void CuboidAnnotationsMeshManager::replaceSelectionPreviewCuboid(const std::optional<PointCloudCuboid>& cuboid) {
  if (cuboid == previewCuboid_) return;
  previewCuboid_ = cuboid;
  if (!previewObjects_.empty()) {
    removeFromScene(previewObjects_);
    previewObjects_.clear();
  }
  if (cuboid && isBoundToScene()) {
    previewObjects_ = createSelectionPreviewObjects(*cuboid);
    addToScene(previewObjects_);
  }
}

Object3DList CuboidAnnotationsMeshManager::bindToScene(SceneInteractionsProvider provider,
                                                       const VisualizationSettings& settings) {
  auto objects = SupportsFramesBasedVisibility::bindToScene(std::move(provider), settings);
  previewObjects_.clear();
  if (previewCuboid_) {
    previewObjects_ = createSelectionPreviewObjects(*previewCuboid_);
    objects.insert(objects.end(), previewObjects_.begin(), previewObjects_.end());
  }
  return objects;
}

// ---- Construction ----

CuboidAnnotationsMeshManagerV2::CuboidAnnotationsMeshManagerV2(
    std::vector<LidarFrameKey> displayableFrames, bool cuboidsVisible, bool isolateSelected,
    std::optional<std::map<std::string, QRgb>> labelColors, std::map<std::string, QRgb> occlusionColors,
    std::map<std::string, QRgb> truncationColors, Options options)
    : editor3dContentInteractionsCubit_(options.editor3dContentInteractionsCubit),
      coloring_(std::move(labelColors), std::move(occlusionColors), std::move(truncationColors), options.cuboidColorMode),
      showNonActiveCuboids_(!isolateSelected),
      onHiddenCuboidUidsChange_(std::move(options.onHiddenCuboidUidsChange)),
      missingContentWatermarkIdentityPolicy_(options.missingContentWatermarkIdentityPolicy),
      cuboidsVisible_(cuboidsVisible),
      displayableFrames_(std::move(displayableFrames)),
      initiallyStagedFrames_(std::move(options.framesToStage)),
      unitBox_(s3d::BufferGeometry::box(1, 1, 1)),
      pickMaterial_(std::make_shared<s3d::BasicMaterial>()) {
  // Never seen: the pick boxes exist for rays only.
  pickMaterial_->color = s3d::vec3(0, 1, 0);
  pickMaterial_->transparent = true;
  pickMaterial_->opacity = 0;
  pickMaterial_->side = s3d::Side::Double;
  pickMaterial_->depthWrite = false;
  CuboidPerfDebug::log([&] {
    const auto mode = coloring_.colorMode();
    return "manager=V2 displayableFrames=" + std::to_string(displayableFrames_.size()) +
           " initiallyStaged=" + std::to_string(initiallyStagedFrames_.size()) + " isolateSelected=" + flag(isolateSelected) +
           " initialVisible=" + flag(cuboidsVisible) +
           " colorMode=" + (mode ? modeName(*mode) : std::string("null"));
  });
}

// ---- Stored cuboids ----

bool CuboidAnnotationsMeshManagerV2::isDisplayable(const LidarFrameKey& frame) const {
  return std::find(displayableFrames_.begin(), displayableFrames_.end(), frame) != displayableFrames_.end();
}

std::vector<PointCloudCuboid>* CuboidAnnotationsMeshManagerV2::storedFrame(const LidarFrameKey& frame) {
  const auto it = storedIndex_.find(frame);
  return it == storedIndex_.end() ? nullptr : &storedCuboids_[it->second].second;
}

void CuboidAnnotationsMeshManagerV2::replaceAllCuboids(const CuboidRenderInfosPerFrame& cuboids, bool display) {
  storedCuboids_.clear();
  storedIndex_.clear();
  for (const auto& [frame, infos] : cuboids) {
    std::vector<PointCloudCuboid> list;
    list.reserve(infos.size());
    for (const auto& info : infos) list.push_back(info.cuboid);
    if (auto* existing = storedFrame(frame)) {
      *existing = std::move(list);
    } else {
      storedIndex_[frame] = storedCuboids_.size();
      storedCuboids_.emplace_back(frame, std::move(list));
    }
  }
  refreshBatchesFromStored(false);
  if (editedFigure_) updateSelectedCuboidPath(editedFigure_);
  if (display) showStagedObjects();
}

void CuboidAnnotationsMeshManagerV2::replaceAllCuboids(const CuboidRenderInfoPerFrame& cuboids) {
  CuboidRenderInfosPerFrame byKey;
  for (const auto& frame : displayableFrames_) {
    const auto it = cuboids.find(frame.index);
    if (it != cuboids.end()) byKey.emplace_back(frame, it->second);
  }
  replaceAllCuboids(byKey, true);
}

void CuboidAnnotationsMeshManagerV2::onLoadFrameCuboids(const CuboidsPerFrame& cuboids) {
  bool changed = false;
  for (const auto& [frame, loaded] : cuboids) {
    if (!isDisplayable(frame)) continue;
    auto* stored = storedFrame(frame);
    if (!stored) {
      storedIndex_[frame] = storedCuboids_.size();
      storedCuboids_.emplace_back(frame, loaded);
      changed = true;
      continue;
    }
    std::unordered_map<QUuid, std::size_t, UuidHash> indexById;
    for (std::size_t i = 0; i < stored->size(); ++i) indexById.emplace((*stored)[i].objectId(), i);
    for (const auto& cuboid : loaded) {
      const auto it = indexById.find(cuboid.objectId());
      if (it == indexById.end()) {
        indexById.emplace(cuboid.objectId(), stored->size());
        stored->push_back(cuboid);
        changed = true;
      } else if (!((*stored)[it->second] == cuboid)) {
        (*stored)[it->second] = cuboid;
        changed = true;
      }
    }
  }
  if (changed) refreshBatchesFromStored(true);
}

void CuboidAnnotationsMeshManagerV2::setLidarSequence(LidarSequence sequence,
                                                      std::map<std::int64_t, Eigen::Vector3d> sensorPositions) {
  lidarSequence_ = std::move(sequence);
  sensorPositions_ = std::move(sensorPositions);
}

// ---- Refresh ----

std::optional<QUuid> CuboidAnnotationsMeshManagerV2::editedUid() const {
  return editedFigure_ ? editedFigure_->data().trackingUid() : std::nullopt;
}

std::optional<QUuid> CuboidAnnotationsMeshManagerV2::activeCuboidUid() const {
  return isolatedCuboidUid_ ? isolatedCuboidUid_ : editedUid();
}

const CuboidFrameBatch* CuboidAnnotationsMeshManagerV2::batchOf(const LidarFrameKey& frame) const {
  const auto it = batches_.find(frame);
  return it == batches_.end() ? nullptr : it->second.get();
}

void CuboidAnnotationsMeshManagerV2::notifyHidden() const {
  if (onHiddenCuboidUidsChange_) onHiddenCuboidUidsChange_(effectiveHiddenCuboidUids_);
}

bool CuboidAnnotationsMeshManagerV2::recomputeHiddenCuboids(const std::optional<QUuid>& activeUid) {
  CuboidUidSet all;
  for (const auto& [frame, cuboids] : storedCuboids_) {
    for (const auto& cuboid : cuboids) all.insert(cuboid.objectId());
  }
  const CuboidUidSet previous = effectiveHiddenCuboidUids_;
  CuboidUidSet hidden;
  for (const auto& uid : manuallyHiddenCuboidUids_) {
    if (all.count(uid)) hidden.insert(uid);
  }
  const auto edited = editedUid();
  const auto exempt = edited == companionAnchorUid_ ? companionUid_ : std::nullopt;
  bool filterHidesActive = false;
  if (classFilter_) {
    CuboidUidSet seen;
    for (const auto& [frame, cuboids] : storedCuboids_) {
      for (const auto& cuboid : cuboids) {
        const auto& uid = cuboid.objectId();
        if (!seen.insert(uid).second || uid == edited || uid == exempt) continue;
        if (classFilter_(cuboid)) {
          hidden.insert(uid);
          if (uid == activeUid) filterHidesActive = true;
        }
      }
    }
  }
  if (!showNonActiveCuboids_) {
    hidden.insert(all.begin(), all.end());
    if (activeUid && !filterHidesActive) hidden.erase(*activeUid);
  }
  effectiveHiddenCuboidUids_ = std::move(hidden);
  return effectiveHiddenCuboidUids_ != previous;
}

void CuboidAnnotationsMeshManagerV2::refreshBatchesFromStored(bool display) {
  const auto started = startTimer();
  const auto active = activeCuboidUid();
  const bool hiddenChanged = recomputeHiddenCuboids(active);
  const auto edited = editedUid();
  std::unordered_set<LidarFrameKey, ostrel_common::LidarFrameKeyHash> upserted;
  int totalCuboids = 0;
  std::vector<PointCloudCuboidRenderInfo> infos;
  for (const auto& [frame, cuboids] : storedCuboids_) {
    infos.clear();
    for (const auto& cuboid : cuboids) {
      const auto& uid = cuboid.objectId();
      if (effectiveHiddenCuboidUids_.count(uid) || uid == edited) continue;
      if (!(showNonActiveCuboids_ || limitToActiveFrame_ || (active && uid == *active))) continue;
      infos.push_back({cuboid, CuboidRaycastInfo{frame, uid}});
    }
    if (infos.empty()) {
      removeFrame(frame);
      continue;
    }
    upserted.insert(frame);
    totalCuboids += static_cast<int>(infos.size());
    coloring_.setColoringFrame(frame);
    upsertFrame(frame, infos);
  }
  coloring_.setColoringFrame(std::nullopt);

  int removed = 0;
  for (auto it = batches_.begin(); it != batches_.end();) {
    if (upserted.count(it->first)) {
      ++it;
      continue;
    }
    removeFromScene(it->second->allMeshes());
    dropLocationsOf(*it->second, it->first);
    it = batches_.erase(it);
    ++removed;
  }
  if (hiddenChanged) notifyHidden();
  if (display && enabled()) showStagedObjects();
  CuboidPerfDebug::log([&] {
    return "_refreshBatchesFromStored upserted=" + std::to_string(upserted.size()) + " removed=" + std::to_string(removed) +
           " totalBatches=" + std::to_string(batches_.size()) + " totalCuboids=" + std::to_string(totalCuboids) +
           " hidden=" + std::to_string(effectiveHiddenCuboidUids_.size()) + " display=" + flag(display) +
           " limitToActive=" + flag(limitToActiveFrame_) + " showNonActive=" + flag(showNonActiveCuboids_) +
           " timeUs=" + std::to_string(elapsedUs(started));
  });
}

void CuboidAnnotationsMeshManagerV2::dropLocationsOf(const CuboidFrameBatch& batch, const LidarFrameKey& frame) {
  for (const auto& uid : batch.cuboidUids()) {
    const auto it = cuboidLocations_.find(uid);
    if (it != cuboidLocations_.end() && it->second.frame == frame) cuboidLocations_.erase(it);
  }
}

void CuboidAnnotationsMeshManagerV2::upsertFrame(const LidarFrameKey& frame,
                                                 const std::vector<PointCloudCuboidRenderInfo>& infos) {
  auto& batch = batches_[frame];
  if (!batch) batch = std::make_shared<CuboidFrameBatch>(unitBox_, pickMaterial_, cuboidsVisible_);
  dropLocationsOf(*batch, frame);
  batch->setCuboids(
      scratch_, [this](const PointCloudCuboid& cuboid) { return coloring_.getCuboidColor(cuboid); }, infos,
      cuboidsVisible_);
  batch->flushRemovedRaycastObjects([this](const Object3DList& removed) { removeFromScene(removed); });
  const auto& uids = batch->cuboidUids();
  for (std::size_t i = 0; i < uids.size(); ++i) cuboidLocations_[uids[i]] = {batch, frame, static_cast<int>(i)};
}

void CuboidAnnotationsMeshManagerV2::removeFrame(const LidarFrameKey& frame) {
  const auto it = batches_.find(frame);
  if (it == batches_.end()) return;
  const auto batch = it->second;
  batches_.erase(it);
  removeFromScene(batch->allMeshes());
  dropLocationsOf(*batch, frame);
}

// ---- Visibility ----

void CuboidAnnotationsMeshManagerV2::changeCuboidVisibility(const QUuid& uid, bool visible) {
  if (visible) {
    manuallyHiddenCuboidUids_.erase(uid);
  } else {
    manuallyHiddenCuboidUids_.insert(uid);
  }
  refreshBatchesFromStored(enabled());
}

void CuboidAnnotationsMeshManagerV2::showAllCuboids() {
  isolatedCuboidUid_.reset();
  showNonActiveCuboids_ = true;
  manuallyHiddenCuboidUids_.clear();
  refreshBatchesFromStored(enabled());
}

void CuboidAnnotationsMeshManagerV2::isolateCuboid(const QUuid& uid) {
  isolatedCuboidUid_ = uid;
  showNonActiveCuboids_ = false;
  refreshBatchesFromStored(enabled());
}

void CuboidAnnotationsMeshManagerV2::setNonActiveCuboidsShown(bool shown) {
  showNonActiveCuboids_ = shown;
  if (shown) isolatedCuboidUid_.reset();
  refreshBatchesFromStored(enabled());
}

void CuboidAnnotationsMeshManagerV2::setGroupIsolation(const CuboidUidSet& uids) {
  isolatedCuboidUid_.reset();
  showNonActiveCuboids_ = true;
  manuallyHiddenCuboidUids_.clear();
  for (const auto& [frame, cuboids] : storedCuboids_) {
    for (const auto& cuboid : cuboids) {
      if (!uids.count(cuboid.objectId())) manuallyHiddenCuboidUids_.insert(cuboid.objectId());
    }
  }
  refreshBatchesFromStored(enabled());
}

void CuboidAnnotationsMeshManagerV2::setCuboidClassFilter(std::function<bool(const PointCloudCuboid&)> filter) {
  if (!classFilter_ && !filter) return;
  classFilter_ = std::move(filter);
  companionAnchorUid_.reset();
  companionUid_.reset();
  if (!isDisposed()) refreshBatchesFromStored(enabled());
}

void CuboidAnnotationsMeshManagerV2::exemptCompanionFromClassFilter(const QUuid& companionUid, const QUuid& anchorUid) {
  companionUid_ = companionUid;
  companionAnchorUid_ = anchorUid;
  if (classFilter_ && !isDisposed()) refreshBatchesFromStored(enabled());
}

void CuboidAnnotationsMeshManagerV2::setLimitCuboidsToActiveFrame(bool limit) {
  if (limit == limitToActiveFrame_) return;
  hideStagedObjects();
  limitToActiveFrame_ = limit;
  showStagedObjects();
}

void CuboidAnnotationsMeshManagerV2::setActiveFrameForPathColor(const std::optional<LidarFrameKey>& frame) {
  if (limitToActiveFrame_) hideStagedObjects();
  activeFrame_ = frame;
  if (editedFigure_) updateSelectedCuboidPath(editedFigure_);
  if (limitToActiveFrame_) showStagedObjects();
}

void CuboidAnnotationsMeshManagerV2::onCuboidsVisibilityChanged(bool visible) {
  if (visible == cuboidsVisible_) return;
  cuboidsVisible_ = visible;
  for (auto& [frame, batch] : batches_) batch->setVisible(visible);
}

void CuboidAnnotationsMeshManagerV2::replaceCuboidThatIsBeingEdited(const CuboidTrack& figure) {
  const CuboidUidSet before = effectiveHiddenCuboidUids_;
  const auto figureUid = figure ? figure->data().trackingUid() : std::nullopt;
  if (companionAnchorUid_ && figureUid != companionAnchorUid_) {
    companionAnchorUid_.reset();
    companionUid_.reset();
  }
  if (!figure) {
    const bool hadFigure = editedFigure_ != nullptr;
    removeSelectedCuboidPathObject3d();
    disposeEditedCuboidMeshes();
    editedFigure_ = nullptr;
    recomputeHiddenCuboids(activeCuboidUid());
    if (hadFigure) refreshBatchesFromStored(enabled());
  } else {
    editedFigure_ = figure;
    updateSelectedCuboidPath(figure);
    syncEditedCuboidsWithFigure(*figure);
    const bool changed = recomputeHiddenCuboids(activeCuboidUid());
    if (!changed && showNonActiveCuboids_ && !isolatedCuboidUid_ && manuallyHiddenCuboidUids_.empty()) {
      // The edited track's own meshes are all that changed: no batch is rebuilt.
      for (const auto& [frame, entry] : figure->data().framesToCuboids) {
        const auto it = editedCuboidObjects_.find(frame);
        if (it != editedCuboidObjects_.end() && enabled() && isStaged(frame)) addToScene(it->second);
      }
    } else {
      refreshBatchesFromStored(enabled());
    }
  }
  if (effectiveHiddenCuboidUids_ != before) notifyHidden();
}

// ---- Staging ----

Object3DList CuboidAnnotationsMeshManagerV2::getObject3dsForFrames(const std::vector<LidarFrameKey>& frames,
                                                                  bool applyFrameFilter) const {
  Object3DList objects;
  const bool onlyActive = applyFrameFilter && limitToActiveFrame_ && activeFrame_;
  for (const auto& frame : frames) {
    if (onlyActive && !(frame == *activeFrame_)) continue;
    if (const auto it = batches_.find(frame); it != batches_.end()) {
      const auto meshes = it->second->allMeshes();
      objects.insert(objects.end(), meshes.begin(), meshes.end());
    }
    if (const auto it = editedCuboidObjects_.find(frame); it != editedCuboidObjects_.end()) {
      objects.insert(objects.end(), it->second.begin(), it->second.end());
    }
  }
  if (pathObject_) objects.push_back(pathObject_);
  return objects;
}

void CuboidAnnotationsMeshManagerV2::doShowStagedObjects(const std::vector<LidarFrameKey>& keys) {
  const auto started = startTimer();
  const auto objects = getObject3dsForFrames(keys);
  addToScene(objects);
  if (editor3dContentInteractionsCubit_ && !editor3dContentInteractionsCubit_->isClosed()) {
    Editor3dContentInteractionsCubit::Subjects subjects;
    for (const auto& object : objects) {
      if (auto subject = asCuboidInteractionSubject(object)) subjects.push_back(std::move(subject));
    }
    editor3dContentInteractionsCubit_->replaceCuboidsInteractionSubjects(subjects);
  }
  CuboidPerfDebug::log([&] {
    const auto counts = countObjects(objects);
    return "doShowStagedObjects frames=" + std::to_string(keys.size()) + " batches=" + std::to_string(batches_.size()) +
           " added=" + std::to_string(objects.size()) + " visual=" + std::to_string(counts.visual) +
           " raycast=" + std::to_string(counts.raycast) + " raycastInstances=" + std::to_string(counts.raycastInstances) +
           " limitToActive=" + flag(limitToActiveFrame_) + " webgpu=false timeUs=" + std::to_string(elapsedUs(started));
  });
}

void CuboidAnnotationsMeshManagerV2::doHideStagedObjects(const std::vector<LidarFrameKey>& keys) {
  const auto started = startTimer();
  const auto objects = getObject3dsForFrames(keys, false);
  removeFromScene(objects);
  CuboidPerfDebug::log([&] {
    const auto counts = countObjects(objects);
    return "doHideStagedObjects frames=" + std::to_string(keys.size()) + " removed=" + std::to_string(objects.size()) +
           " visual=" + std::to_string(counts.visual) + " raycast=" + std::to_string(counts.raycast) +
           " raycastInstances=" + std::to_string(counts.raycastInstances) + " timeUs=" + std::to_string(elapsedUs(started));
  });
}

Object3DList CuboidAnnotationsMeshManagerV2::createInitialScene(const VisualizationSettings&) {
  return getObject3dsForFrames(stagedFrames());
}

// ---- Calibration ----

void CuboidAnnotationsMeshManagerV2::updateLidarToLidarCalibration(const LidarToLidarCalibration* current,
                                                                   const LidarToLidarCalibration& initial) {
  if (!lidarSequence_) return;
  using Params = ostrel_common::LidarToLidarFrameCalibrationParams;
  const auto paramsAt = [](const LidarToLidarCalibration& calibration, std::int64_t index) -> const Params* {
    const auto it = calibration.find(index);
    return it == calibration.end() ? nullptr : &it->second;
  };
  for (const auto& [frame, batch] : batches_) {
    const Params* initialParams = paramsAt(initial, frame.index);
    if (!initialParams) initialParams = &Params::emptyParams();
    const Params* currentParams = current ? paramsAt(*current, frame.index) : nullptr;
    if (!currentParams) currentParams = initialParams;

    const auto sensor = sensorPositions_.find(frame.index);
    const Eigen::Vector3d pivot =
        (sensor == sensorPositions_.end() ? Eigen::Vector3d::Zero() : sensor->second) + initialParams->positionDelta;
    s3d::Mat4 t = s3d::Mat4::Identity();
    t.block<3, 1>(0, 3) = pivot;
    s3d::Mat4 tInverse = s3d::Mat4::Identity();
    tInverse.block<3, 1>(0, 3) = -pivot;
    const Eigen::Quaterniond q = currentParams->rotation * initialParams->rotation.inverse();
    s3d::Mat4 r = s3d::Mat4::Identity();
    r.block<3, 3>(0, 0) = q.toRotationMatrix();
    s3d::Mat4 d = s3d::Mat4::Identity();
    d.block<3, 1>(0, 3) = currentParams->positionDelta - initialParams->positionDelta;
    const s3d::Mat4 change = d * t * r * tInverse;
    for (const auto& mesh : batch->allMeshes()) {
      s3d::Vec3 position, scale;
      s3d::Quat rotation;
      s3d::decompose(s3d::Mat4(change * s3d::compose(s3d::Vec3::Zero(), s3d::Quat::Identity(), mesh->scale)), position,
                     rotation, scale);
      mesh->position = position;
      mesh->setQuaternion(rotation);
      mesh->scale = scale;
      mesh->updateMatrix();
    }
  }
}

// ---- GPU path ----

bool CuboidAnnotationsMeshManagerV2::initializeWebGpuRendering() {
  try {
    // The factory makes nothing: this platform has no GPU cuboid renderer.
    const bool made = gpuRenderer_.initialize([] {});
    if (made) {
      ostrel_telemetry::debugPrint("CuboidAnnotationsMeshManagerV2: WebGPU rendering initialized");
      return true;
    }
    ostrel_telemetry::debugPrint("CuboidAnnotationsMeshManagerV2: WebGPU not available or initialization was superseded");
    CuboidPerfDebug::log([] { return std::string("webgpu unavailable or stale; using the scene renderer path"); });
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrint(std::string("CuboidAnnotationsMeshManagerV2: WebGPU initialization failed: ") + e.what());
    CuboidPerfDebug::log([&] { return std::string("webgpu initialization failed: ") + e.what(); });
  }
  return false;
}

void CuboidAnnotationsMeshManagerV2::disposeWebGpuResources() { gpuRenderer_.dispose(); }

void CuboidAnnotationsMeshManagerV2::dispose() {
  disposeWebGpuResources();
  CuboidAnnotationsMeshManager::dispose();
}

}  // namespace annotation_editor
