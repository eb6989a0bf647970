#include "annotation_editor/src/lidar/utils/polyline_3d_annotations_mesh_manager.h"

#include <algorithm>

#include "annotation_editor/src/lidar/utils/scene_link_operations.h"

namespace annotation_editor {

using namespace platform::scene3d;

namespace {

constexpr double kDimmed = PolylineObject3d::kDimmedOpacity;
const Vec3 kGuidelineColor(0, 1, 1);

template <typename Entries>
auto findEntry(Entries& entries, const LidarFrameKey& key) {
  return std::find_if(entries.begin(), entries.end(), [&key](const auto& e) { return e.first == key; });
}

template <typename Entries>
void eraseEntry(Entries& entries, const LidarFrameKey& key) {
  std::erase_if(entries, [&key](const auto& e) { return e.first == key; });
}

bool containsKey(const std::vector<LidarFrameKey>& keys, const LidarFrameKey& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

ostrel_common::PointCloudPolyline::Ptr polylineOfFrame(const Polyline3dInstanceFigure& track, const LidarFrameKey& key) {
  const auto* frame = findFrame(track.data().frames, key);
  return frame ? frame->polyline : nullptr;
}

std::shared_ptr<BufferAttribute> positionsOf(const std::vector<Eigen::Vector3d>& positions) {
  std::vector<float> values;
  values.reserve(positions.size() * 3);
  for (const auto& p : positions) values.insert(values.end(), {float(p.x()), float(p.y()), float(p.z())});
  return std::make_shared<BufferAttribute>(std::move(values), 3);
}

// Cyan, see-through markers that never hide what lies behind them.
std::shared_ptr<Points> guidelinePoints(const std::vector<Eigen::Vector3d>& positions, float size, float opacity) {
  auto geometry = std::make_shared<BufferGeometry>();
  geometry->setAttribute("position", positionsOf(positions));
  auto material = std::make_shared<PointsMaterial>();
  material->size = size;
  material->color = kGuidelineColor;
  material->transparent = true;
  material->opacity = opacity;
  material->depthWrite = false;
  auto points = std::make_shared<Points>(geometry, material);
  points->frustumCulled = false;
  return points;
}

}  // namespace

Polyline3dAnnotationsMeshManager::Polyline3dAnnotationsMeshManager(
    std::optional<ostrel_common::AnnotationColorMode> colorMode, std::vector<LidarFrameKey> displayableSequenceFrames,
    Editor3dContentInteractionsCubit& interactions, std::vector<LidarFrameKey> initiallyStagedFrames,
    PointCloudPolylineRenderingSettingsCubitState renderingSettings)
    : settings_(std::move(renderingSettings)),
      displayable_(std::move(displayableSequenceFrames)),
      initiallyStaged_(std::move(initiallyStagedFrames)),
      interactions_(interactions),
      colorMode_(colorMode) {}

bool Polyline3dAnnotationsMeshManager::isDisplayable(const LidarFrameKey& key) const {
  return containsKey(displayable_, key);
}

std::shared_ptr<PolylineObject3d> Polyline3dAnnotationsMeshManager::buildPolylineObject3d(
    const Polyline3dInstanceFigure& track, const ostrel_common::PointCloudPolyline::Ptr& polyline,
    bool showPoints) const {
  auto figure = std::make_shared<const PointCloudPolylineFigure>(
      track.uid(), PointCloudPolylineFigureData{polyline, std::nullopt}, track.classificationResults());
  return std::make_shared<PolylineObject3d>(
      figure, settings_, showPoints,
      PolylineObject3d::Options{.colorMode = colorMode_, .serverColorLookup = serverColorLookup_});
}

Object3DList Polyline3dAnnotationsMeshManager::visibleStaticMeshesForFrame(const LidarFrameKey& key) const {
  const auto it = findEntry(staticByFrame_, key);
  if (it == staticByFrame_.end()) return {};
  if (displayAll_) return it->second;
  Object3DList shown;
  if (!isolatedTrackUid_) return shown;
  for (const auto& object : it->second) {
    const auto* polyline = dynamic_cast<const PolylineObject3d*>(object.get());
    if (polyline && polyline->polyline().trackingUid() == *isolatedTrackUid_) shown.push_back(object);
  }
  return shown;
}

Object3DList Polyline3dAnnotationsMeshManager::objectsForFrames(const std::vector<LidarFrameKey>& keys, bool forRemoval,
                                                                bool includeMovePreviews) const {
  Object3DList objects;
  for (const auto& key : keys) {
    if (forRemoval) {
      const auto it = findEntry(staticByFrame_, key);
      if (it != staticByFrame_.end()) objects.insert(objects.end(), it->second.begin(), it->second.end());
    } else {
      const auto shown = visibleStaticMeshesForFrame(key);
      objects.insert(objects.end(), shown.begin(), shown.end());
    }
    const auto edited = editedObjectsOfFrame(key);
    objects.insert(objects.end(), edited.begin(), edited.end());
    if (active_ && activeFrame_ == key) objects.push_back(active_);
    if (includeMovePreviews) {
      if (const auto preview = movePreviewOfFrame(key)) objects.push_back(preview);
    }
  }
  return objects;
}

Object3DList Polyline3dAnnotationsMeshManager::createInitialScene(const VisualizationSettings&) {
  return objectsForFrames(stagedFrames(), false, false);
}

void Polyline3dAnnotationsMeshManager::doShowStagedObjects(const std::vector<LidarFrameKey>& keys) {
  addObjectsToScene(*this, objectsForFrames(keys, false, false));
  refreshInteractionSubjects();
}

void Polyline3dAnnotationsMeshManager::doHideStagedObjects(const std::vector<LidarFrameKey>& keys) {
  // Previews leave with their frame and do not come back when it is shown again.
  removeObjectsFromScene(*this, objectsForFrames(keys, true, true));
  refreshInteractionSubjects();
}

void Polyline3dAnnotationsMeshManager::refreshInteractionSubjects() {
  if (interactions_.isClosed()) return;
  Editor3dContentInteractionsCubit::Subjects subjects;
  if (enabled()) {
    for (const auto& key : stagedFrames()) {
      for (const auto& object : visibleStaticMeshesForFrame(key)) {
        if (auto polyline = std::dynamic_pointer_cast<PolylineObject3d>(object)) subjects.push_back(polyline);
      }
    }
  }
  interactions_.replacePolyline3dInteractionSubjects(subjects);
}

void Polyline3dAnnotationsMeshManager::replaceAllPolylines(const std::vector<Track>& polylines, bool display) {
  allPolylines_ = polylines;
  for (const auto& [key, objects] : staticByFrame_) removeObjectsFromScene(*this, objects);
  staticByFrame_.clear();
  classFilteredTrackUids_.clear();

  const auto editedUid = edited_ ? edited_->data().trackingUid() : std::nullopt;
  for (const auto& track : polylines) {
    const auto uid = track->data().trackingUid();
    if (!uid) continue;  // a track without frames draws nothing
    if (editedUid && *uid == *editedUid) continue;
    if (classFilter_ && classFilter_(*track)) {
      classFilteredTrackUids_.insert(*uid);
      continue;
    }
    if (hiddenTrackUids_.contains(*uid)) continue;
    for (const auto& [key, frame] : track->data().frames) {
      if (!isDisplayable(key)) continue;
      auto it = findEntry(staticByFrame_, key);
      if (it == staticByFrame_.end()) it = staticByFrame_.insert(staticByFrame_.end(), {key, {}});
      it->second.push_back(buildPolylineObject3d(*track, frame.polyline, false));
    }
  }
  if (edited_) replacePolylineThatIsBeingEdited(edited_, activeFrame_);
  if (display) {
    displayAll_ = true;
    isolatedTrackUid_.reset();
    showStagedObjects();
  }
  refreshInteractionSubjects();
}

void Polyline3dAnnotationsMeshManager::replacePolylineThatIsBeingEdited(const Track& figure,
                                                                        const std::optional<LidarFrameKey>& activeFrame) {
  if (!figure) {
    const bool wasEditing = edited_ != nullptr;
    for (const auto& [key, objects] : editedByFrame_) removeObjectsFromScene(*this, objects);
    editedByFrame_.clear();
    if (active_) removeObjectsFromScene(*this, {active_});
    active_.reset();
    edited_.reset();
    activeFrame_.reset();
    if (wasEditing) {
      hideStagedObjects();
      showStagedObjects();
    }
  } else {
    edited_ = figure;
    // The new active frame for both: the edited objects leave that frame to the active object.
    syncEditedMeshesWithFigure(activeFrame);
    syncActivePolylineObject(activeFrame);
  }
  refreshInteractionSubjects();
}

void Polyline3dAnnotationsMeshManager::removeEditedObjectsOfFrame(const LidarFrameKey& key) {
  const auto it = findEntry(editedByFrame_, key);
  if (it == editedByFrame_.end()) return;
  removeObjectsFromScene(*this, it->second);
  editedByFrame_.erase(it);
}

void Polyline3dAnnotationsMeshManager::buildEditedObjectOfFrame(const LidarFrameKey& key,
                                                                const ostrel_common::PointCloudPolyline::Ptr& polyline) {
  Object3DList objects{buildPolylineObject3d(*edited_, polyline, false)};
  editedByFrame_.emplace_back(key, objects);
  if (enabled() && isStaged(key)) addObjectsToScene(*this, objects);
}

void Polyline3dAnnotationsMeshManager::syncEditedMeshesWithFigure(const std::optional<LidarFrameKey>& activeFrame) {
  const auto& frames = edited_->data().frames;
  std::vector<LidarFrameKey> gone;
  for (const auto& [key, objects] : editedByFrame_) {
    if (!findFrame(frames, key)) gone.push_back(key);
  }
  for (const auto& key : gone) removeEditedObjectsOfFrame(key);
  for (const auto& [key, frame] : frames) {
    if (!isDisplayable(key)) continue;
    removeEditedObjectsOfFrame(key);
    if (activeFrame == key) continue;
    if (!containsKey(framesWithMovePreview_, key)) buildEditedObjectOfFrame(key, frame.polyline);
  }
}

void Polyline3dAnnotationsMeshManager::syncActivePolylineObject(const std::optional<LidarFrameKey>& activeFrame) {
  if (active_) removeObjectsFromScene(*this, {active_});
  active_.reset();
  activeFrame_ = activeFrame;
  if (!activeFrame_ || !edited_) return;
  const auto polyline = polylineOfFrame(*edited_, *activeFrame_);
  if (!polyline) return;
  active_ = buildPolylineObject3d(*edited_, polyline, true);
  if (enabled() && isStaged(*activeFrame_)) addObjectsToScene(*this, {active_});
}

std::vector<std::shared_ptr<PolylineObject3d>> Polyline3dAnnotationsMeshManager::allLivePolylineObjects() const {
  std::vector<std::shared_ptr<PolylineObject3d>> objects;
  const auto collect = [&objects](const FrameObjects& entries) {
    for (const auto& [key, list] : entries) {
      for (const auto& object : list) {
        if (auto polyline = std::dynamic_pointer_cast<PolylineObject3d>(object)) objects.push_back(polyline);
      }
    }
  };
  collect(staticByFrame_);
  collect(editedByFrame_);
  for (const auto& [key, preview] : previewByFrame_) objects.push_back(preview);
  if (active_) objects.push_back(active_);
  return objects;
}

void Polyline3dAnnotationsMeshManager::applyRenderingSettings(const PointCloudPolylineRenderingSettingsCubitState& state) {
  settings_ = state;
  for (const auto& object : allLivePolylineObjects()) object->applyNewRenderingSettings(state);
}

void Polyline3dAnnotationsMeshManager::setColorMode(std::optional<ostrel_common::AnnotationColorMode> colorMode) {
  colorMode_ = colorMode;
  for (const auto& object : allLivePolylineObjects()) object->changeColor(colorMode);
}

void Polyline3dAnnotationsMeshManager::setServerColorLookup(PolylineServerColorLookup lookup) {
  serverColorLookup_ = std::move(lookup);
  for (const auto& object : allLivePolylineObjects()) object->setServerColorLookup(serverColorLookup_);
}

void Polyline3dAnnotationsMeshManager::rebuildStaticBucketsPreservingLayerState() {
  const auto isolated = isolatedTrackUid_;
  replaceAllPolylines(allPolylines_, displayAll_);
  if (isolated) isolatePolyline3d(isolated);
  visibilityRevision_.set(visibilityRevision_.value() + 1);
}

void Polyline3dAnnotationsMeshManager::changePolylineVisibility(const QUuid& trackingUid, bool visible) {
  if (visible) {
    hiddenTrackUids_.remove(trackingUid);
  } else {
    hiddenTrackUids_.insert(trackingUid);
  }
  rebuildStaticBucketsPreservingLayerState();
}

void Polyline3dAnnotationsMeshManager::setPolylineClassFilter(ClassFilter filter) {
  if (!classFilter_ && !filter) return;
  classFilter_ = std::move(filter);
  if (!isDisposed()) rebuildStaticBucketsPreservingLayerState();
}

void Polyline3dAnnotationsMeshManager::isolatePolyline3d(const std::optional<QUuid>& trackingUid) {
  displayAll_ = false;
  isolatedTrackUid_ = trackingUid;
  for (const auto& [key, objects] : staticByFrame_) removeObjectsFromScene(*this, objects);
  if (enabled()) {
    showStagedObjects();
    visibilityRevision_.set(visibilityRevision_.value() + 1);
  } else {
    refreshInteractionSubjects();
  }
}

void Polyline3dAnnotationsMeshManager::showAllPolylines() {
  hiddenTrackUids_.clear();
  replaceAllPolylines(allPolylines_, true);
  visibilityRevision_.set(visibilityRevision_.value() + 1);
}

bool Polyline3dAnnotationsMeshManager::isTrackVisibleForCameraOverlay(const std::optional<QUuid>& trackingUid) const {
  if (trackingUid && classFilteredTrackUids_.contains(*trackingUid)) return false;
  if (isolatedTrackUid_) return trackingUid == isolatedTrackUid_;
  if (!displayAll_) return false;
  if (trackingUid && hiddenTrackUids_.contains(*trackingUid)) return false;
  return true;
}

std::optional<PolylineEdgeHit> Polyline3dAnnotationsMeshManager::raycastActivePolyline(EditorRaycaster& raycaster,
                                                                                        const QPointF& screenPoint) const {
  if (!active_) return std::nullopt;
  return active_->raycastLine(raycaster, screenPoint);
}

std::optional<StaticPolylineHit> Polyline3dAnnotationsMeshManager::raycastAnyStaticPolyline(EditorRaycaster& raycaster,
                                                                                            const QPointF& screenPoint) {
  if (!enabled()) return std::nullopt;
  for (const auto& key : stagedFrames()) {
    for (const auto& object : visibleStaticMeshesForFrame(key)) {
      const auto* polyline = dynamic_cast<const PolylineObject3d*>(object.get());
      if (polyline && polyline->raycastAny(raycaster, screenPoint)) {
        return StaticPolylineHit{key, polyline->polylineFigure()->data().polyline, polyline->polyline().trackingUid()};
      }
    }
  }
  return std::nullopt;
}

void Polyline3dAnnotationsMeshManager::showCrossFrameMovePreviews(const std::vector<CrossFrameMovePreview>& previews) {
  clearCrossFrameMovePreviewsInternal();
  for (const auto& record : previews) {
    const bool staged = isStaged(record.frameKey);
    if (staged) {
      if (!containsKey(framesWithMovePreview_, record.frameKey)) framesWithMovePreview_.push_back(record.frameKey);
      removeEditedObjectsOfFrame(record.frameKey);
    }
    auto figure = std::make_shared<const PointCloudPolylineFigure>(
        std::nullopt, PointCloudPolylineFigureData{record.polyline, std::nullopt});
    auto preview = std::make_shared<PolylineObject3d>(
        figure, settings_, false,
        PolylineObject3d::Options{.colorMode = colorMode_,
                                  .opacityOverride = staged ? std::nullopt : std::optional<double>(kDimmed),
                                  .serverColorLookup = serverColorLookup_});
    const auto it = findEntry(previewByFrame_, record.frameKey);
    if (it != previewByFrame_.end()) {
      // A later preview of the same frame replaces the earlier one, in the scene too.
      removeObjectsFromScene(*this, {it->second});
      it->second = preview;
    } else {
      previewByFrame_.emplace_back(record.frameKey, preview);
    }
    if (enabled()) addObjectsToScene(*this, {preview});
  }
}

void Polyline3dAnnotationsMeshManager::clearCrossFrameMovePreviews() { clearCrossFrameMovePreviewsInternal(); }

void Polyline3dAnnotationsMeshManager::clearCrossFrameMovePreviewsInternal() {
  for (const auto& [key, preview] : previewByFrame_) removeObjectsFromScene(*this, {preview});
  previewByFrame_.clear();
  const auto replaced = std::exchange(framesWithMovePreview_, {});
  if (!edited_) return;
  for (const auto& key : replaced) {
    if (key == activeFrame_) continue;
    const auto polyline = polylineOfFrame(*edited_, key);
    if (!polyline) continue;
    removeEditedObjectsOfFrame(key);
    buildEditedObjectOfFrame(key, polyline);
  }
}

void Polyline3dAnnotationsMeshManager::releaseEgoObject(std::shared_ptr<Object3D> object) {
  if (object) removeObjectsFromScene(*this, {object});
}

void Polyline3dAnnotationsMeshManager::removeEgoGuidelineObjects() {
  releaseEgoObject(std::exchange(egoGuideline_, nullptr));
  releaseEgoObject(std::exchange(egoGuidelineVertices_, nullptr));
}

void Polyline3dAnnotationsMeshManager::setEgoGuideline(const std::vector<Eigen::Vector3d>& positions) {
  removeEgoGuidelineObjects();
  if (positions.size() < 2 || !enabled()) return;
  auto geometry = std::make_shared<BufferGeometry>();
  geometry->setAttribute("position", positionsOf(positions));
  std::vector<std::int64_t> pairs;
  for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
    pairs.push_back(static_cast<std::int64_t>(i));
    pairs.push_back(static_cast<std::int64_t>(i + 1));
  }
  std::vector<std::uint32_t> index(pairs.begin(), pairs.end());
  geometry->setIndex(std::make_shared<BufferAttribute>(std::move(index), 1));
  auto material = std::make_shared<BasicMaterial>();
  material->color = kGuidelineColor;
  material->transparent = true;
  material->opacity = 0.3f;
  material->depthWrite = false;
  egoGuideline_ = std::make_shared<LineSegments>(geometry, material);
  egoGuideline_->frustumCulled = false;
  egoGuidelineVertices_ = guidelinePoints(positions, 0.4f, 0.4f);
  addObjectsToScene(*this, {egoGuideline_, egoGuidelineVertices_});
}

void Polyline3dAnnotationsMeshManager::clearEgoGuideline() { removeEgoGuidelineObjects(); }

void Polyline3dAnnotationsMeshManager::setEgoActiveFrameMarker(const std::optional<Eigen::Vector3d>& position) {
  releaseEgoObject(std::exchange(egoMarker_, nullptr));
  if (!position || !enabled()) return;
  egoMarker_ = guidelinePoints({*position}, 0.5f, 0.6f);
  addObjectsToScene(*this, {egoMarker_});
}

Object3DList Polyline3dAnnotationsMeshManager::staticObjectsOfFrame(const LidarFrameKey& key) const {
  const auto it = findEntry(staticByFrame_, key);
  return it == staticByFrame_.end() ? Object3DList{} : it->second;
}

Object3DList Polyline3dAnnotationsMeshManager::editedObjectsOfFrame(const LidarFrameKey& key) const {
  const auto it = findEntry(editedByFrame_, key);
  return it == editedByFrame_.end() ? Object3DList{} : it->second;
}

std::shared_ptr<PolylineObject3d> Polyline3dAnnotationsMeshManager::movePreviewOfFrame(const LidarFrameKey& key) const {
  const auto it = findEntry(previewByFrame_, key);
  return it == previewByFrame_.end() ? nullptr : it->second;
}

void Polyline3dAnnotationsMeshManager::dispose() {
  for (const auto& [key, objects] : staticByFrame_) removeObjectsFromScene(*this, objects);
  for (const auto& [key, objects] : editedByFrame_) removeObjectsFromScene(*this, objects);
  editedByFrame_.clear();
  if (active_) removeObjectsFromScene(*this, {active_});
  active_.reset();
  for (const auto& [key, preview] : previewByFrame_) removeObjectsFromScene(*this, {preview});
  previewByFrame_.clear();
  framesWithMovePreview_.clear();
  removeEgoGuidelineObjects();
  releaseEgoObject(std::exchange(egoMarker_, nullptr));
  if (!interactions_.isClosed()) interactions_.replacePolyline3dInteractionSubjects({});
  SupportsFramesBasedVisibility::dispose();
}

}  // namespace annotation_editor
