#include "annotation_editor/src/lidar/utils/polyline_annotations_3d_objects_manager.h"

#include <algorithm>

#include "annotation_editor/src/lidar/utils/scene_link_operations.h"

namespace annotation_editor {

namespace {

bool contains(const PolylineAnnotations3dObjectsManager::Objects& objects, const PolylineObject3d* object) {
  return std::any_of(objects.begin(), objects.end(), [object](const auto& o) { return o.get() == object; });
}

}  // namespace

PolylineAnnotations3dObjectsManager::PolylineAnnotations3dObjectsManager(
    std::optional<ostrel_common::AnnotationColorMode> colorMode, Editor3dContentInteractionsCubit& interactions,
    const SettingsSource& renderingSettings, bool polylinesVisible, Callbacks callbacks)
    : colorMode_(colorMode),
      interactions_(interactions),
      settings_(renderingSettings.state()),
      callbacks_(std::move(callbacks)),
      polylinesVisible_(polylinesVisible) {
  settingsSubscription_ =
      renderingSettings.listen([this](const PointCloudPolylineRenderingSettingsCubitState& state) {
        applyNewRenderingSettings(state);
      });
}

Object3DList PolylineAnnotations3dObjectsManager::createInitialScene(const VisualizationSettings&) {
  publishInteractionSubjects(nonSelected_);
  if (polylinesVisible_) {
    if (active_) addObjectsToScene(*this, {active_});
    if (pending_) addObjectsToScene(*this, {pending_});
  }
  if (!nonSelected_.empty()) addNonSelectedPolylineObjectsToScene();
  return {};
}

void PolylineAnnotations3dObjectsManager::dispose() {
  settingsSubscription_.cancel();
  ThreeMeshManager::dispose();
}

bool PolylineAnnotations3dObjectsManager::isEyeHidden(const PolylineObject3d* object) const {
  return contains(eyeHidden_, object);
}

bool PolylineAnnotations3dObjectsManager::isClassFiltered(const PolylineObject3d* object) const {
  return contains(classFiltered_, object);
}

bool PolylineAnnotations3dObjectsManager::isHiddenByEyeOrClassFilter(const PolylineObject3d* object) const {
  return isEyeHidden(object) || isClassFiltered(object);
}

PolylineAnnotations3dObjectsManager::Objects PolylineAnnotations3dObjectsManager::shownNonSelected() const {
  if (eyeHidden_.empty() && classFiltered_.empty()) return nonSelected_;
  Objects shown;
  for (const auto& object : nonSelected_) {
    if (!isHiddenByEyeOrClassFilter(object.get())) shown.push_back(object);
  }
  return shown;
}

void PolylineAnnotations3dObjectsManager::publishInteractionSubjects(const Objects& objects) {
  interactions_.replacePolylinesInteractionSubjects(Editor3dContentInteractionsCubit::Subjects(objects.begin(), objects.end()));
}

void PolylineAnnotations3dObjectsManager::addNonSelectedPolylineObjectsToScene() {
  if (!polylinesVisible_) return;
  const auto shown = shownNonSelected();
  addObjectsToScene(*this, asObjectList(shown));
  publishInteractionSubjects(shown);
}

void PolylineAnnotations3dObjectsManager::removeAllNonSelectedFromScene() {
  removeObjectsFromScene(*this, asObjectList(nonSelected_));
}

void PolylineAnnotations3dObjectsManager::notifyHiddenPolylineObjects3dChanged() {
  if (callbacks_.onHiddenPolylineObjects3dChange) callbacks_.onHiddenPolylineObjects3dChange(hiddenPolylineObjects3d());
}

void PolylineAnnotations3dObjectsManager::recomputeClassFilteredObjects() {
  classFiltered_.clear();
  if (!classFilter_) return;
  for (const auto& object : nonSelected_) {
    if (classFilter_(*object->polylineFigure())) classFiltered_.push_back(object);
  }
}

std::shared_ptr<PolylineObject3d> PolylineAnnotations3dObjectsManager::findByTrackingUid(const QUuid& trackingUid) const {
  const auto it = std::find_if(nonSelected_.begin(), nonSelected_.end(),
                               [&trackingUid](const auto& o) { return o->polyline().trackingUid() == trackingUid; });
  return it == nonSelected_.end() ? nullptr : *it;
}

void PolylineAnnotations3dObjectsManager::replaceNonSelectedPolylines(const PolylineRecords& polylines) {
  replaceNonSelectedPolylines(polylines, std::nullopt, false);
}

void PolylineAnnotations3dObjectsManager::replaceNonSelectedPolylines(const PolylineRecords& polylines,
                                                                      const std::optional<QSet<QUuid>>& highlightedPoints,
                                                                      bool showPoints) {
  QSet<QUuid> eyeHiddenUids;
  for (const auto& object : eyeHidden_) eyeHiddenUids.insert(object->polyline().trackingUid());
  const bool anythingHiddenBefore = !eyeHidden_.empty() || !classFiltered_.empty();

  removeAllNonSelectedFromScene();
  nonSelected_.clear();
  eyeHidden_.clear();
  classFiltered_.clear();

  for (const auto& record : polylines) {
    nonSelected_.push_back(std::make_shared<PolylineObject3d>(
        record.figure, settings_, showPoints,
        PolylineObject3d::Options{.colorMode = colorMode_, .highlightedPoints = highlightedPoints,
                                  .serverColorLookup = serverColorLookup_}));
  }
  // Hiding by the eye survives a replacement, by tracking uid.
  if (!eyeHiddenUids.isEmpty()) {
    for (const auto& object : nonSelected_) {
      if (eyeHiddenUids.contains(object->polyline().trackingUid())) eyeHidden_.push_back(object);
    }
  }
  recomputeClassFilteredObjects();
  if (anythingHiddenBefore || !eyeHidden_.empty() || !classFiltered_.empty()) notifyHiddenPolylineObjects3dChanged();
  addNonSelectedPolylineObjectsToScene();
}

void PolylineAnnotations3dObjectsManager::onFocusedPolylineChanged(
    const std::shared_ptr<const PointCloudPolylineFigure>& figure) {
  if (active_) removeObjectsFromScene(*this, {active_});
  active_.reset();
  if (!figure) return;
  // No colour mode: white while the tool edits it.
  active_ = std::make_shared<PolylineObject3d>(
      figure, settings_, true,
      PolylineObject3d::Options{.serverColorLookup = serverColorLookup_, .isBeingEdited = true});
  if (polylinesVisible_) addObjectsToScene(*this, {active_});
}

void PolylineAnnotations3dObjectsManager::onPendingEdgeOfFocusedPolylineChanged(
    const std::optional<PolylinePendingEdge3d>& edge) {
  if (!edge) {
    if (pending_) removeObjectsFromScene(*this, {pending_});
    pending_.reset();
    return;
  }
  if (pending_) {
    pending_->updatePositions(*edge);
    return;
  }
  pending_ = std::make_shared<PolylinePendingEdgeObject3d>(*edge);
  if (polylinesVisible_) addObjectsToScene(*this, {pending_});
}

void PolylineAnnotations3dObjectsManager::onPolylinesVisibilityChanged(bool visible) {
  polylinesVisible_ = visible;
  if (visible) {
    if (pending_) addObjectsToScene(*this, {pending_});
    if (active_) addObjectsToScene(*this, {active_});
    addNonSelectedPolylineObjectsToScene();
    return;
  }
  if (pending_) removeObjectsFromScene(*this, {pending_});
  if (active_) removeObjectsFromScene(*this, {active_});
  removeAllNonSelectedFromScene();
  publishInteractionSubjects({});
}

void PolylineAnnotations3dObjectsManager::changePolylineVisibility(const PointCloudPolylineFigure& figure, bool visible) {
  const auto object = findByTrackingUid(figure.polyline().trackingUid());
  if (!object) return;
  if (visible) {
    std::erase(eyeHidden_, object);
    if (!isClassFiltered(object.get())) addObjectsToScene(*this, {object});
  } else {
    removeObjectsFromScene(*this, {object});
    eyeHidden_.push_back(object);
  }
  publishInteractionSubjects(shownNonSelected());
  notifyHiddenPolylineObjects3dChanged();
}

void PolylineAnnotations3dObjectsManager::hideAllPolylineObjects3d() {
  removeAllNonSelectedFromScene();
  eyeHidden_ = nonSelected_;
  publishInteractionSubjects({});
  notifyHiddenPolylineObjects3dChanged();
}

void PolylineAnnotations3dObjectsManager::showAllPolylineObjects3d() {
  eyeHidden_.clear();
  removeAllNonSelectedFromScene();
  addNonSelectedPolylineObjectsToScene();
  notifyHiddenPolylineObjects3dChanged();
}

void PolylineAnnotations3dObjectsManager::isolatePolylineObject3d(const QUuid& trackingUid) {
  if (const auto found = findByTrackingUid(trackingUid)) {
    removeAllNonSelectedFromScene();
    eyeHidden_.clear();
    for (const auto& object : nonSelected_) {
      if (object != found) eyeHidden_.push_back(object);
    }
    if (!isClassFiltered(found.get())) {
      addObjectsToScene(*this, {found});
      publishInteractionSubjects({found});
    } else {
      publishInteractionSubjects({});
    }
    notifyHiddenPolylineObjects3dChanged();
    return;
  }
  if (active_ && active_->polyline().trackingUid() == trackingUid) {
    removeAllNonSelectedFromScene();
    eyeHidden_ = nonSelected_;
    publishInteractionSubjects({});
    notifyHiddenPolylineObjects3dChanged();
  }
}

void PolylineAnnotations3dObjectsManager::setPolylineClassFilter(ClassFilter filter) {
  if (!classFilter_ && !filter) return;
  classFilter_ = std::move(filter);
  if (isDisposed()) return;
  recomputeClassFilteredObjects();
  removeAllNonSelectedFromScene();
  addNonSelectedPolylineObjectsToScene();
  notifyHiddenPolylineObjects3dChanged();
}

PolylineAnnotations3dObjectsManager::Objects PolylineAnnotations3dObjectsManager::hiddenPolylineObjects3d() const {
  Objects hidden = eyeHidden_;
  for (const auto& object : classFiltered_) {
    if (!isEyeHidden(object.get())) hidden.push_back(object);
  }
  return hidden;
}

std::vector<std::shared_ptr<const PointCloudPolylineFigure>> PolylineAnnotations3dObjectsManager::knownPolylines() const {
  std::vector<std::shared_ptr<const PointCloudPolylineFigure>> figures;
  if (active_) figures.push_back(active_->polylineFigure());
  for (const auto& object : nonSelected_) figures.push_back(object->polylineFigure());
  for (const auto& object : eyeHidden_) figures.push_back(object->polylineFigure());
  return figures;
}

std::shared_ptr<const PointCloudPolylineFigure> PolylineAnnotations3dObjectsManager::getPolylineFigureByUid(
    const QUuid& trackingUid) const {
  const auto object = findByTrackingUid(trackingUid);
  return object ? object->polylineFigure() : nullptr;
}

void PolylineAnnotations3dObjectsManager::setColorMode(std::optional<ostrel_common::AnnotationColorMode> colorMode) {
  colorMode_ = colorMode;
  for (const auto& object : nonSelected_) object->changeColor(colorMode);
}

void PolylineAnnotations3dObjectsManager::setServerColorLookup(PolylineServerColorLookup lookup) {
  serverColorLookup_ = std::move(lookup);
  if (active_) active_->setServerColorLookup(serverColorLookup_);
  for (const auto& object : nonSelected_) object->setServerColorLookup(serverColorLookup_);
}

void PolylineAnnotations3dObjectsManager::applyNewRenderingSettings(
    const PointCloudPolylineRenderingSettingsCubitState& state) {
  if (active_) active_->applyNewRenderingSettings(state);
  for (const auto& object : nonSelected_) object->applyNewRenderingSettings(state);
  if (settings_.wallConfig.hidePointsUnderPolylines != state.wallConfig.hidePointsUnderPolylines &&
      callbacks_.onHidePointsUnderPolylinesChanged) {
    callbacks_.onHidePointsUnderPolylinesChanged(state.wallConfig.hidePointsUnderPolylines);
  }
  settings_ = state;
}

std::shared_ptr<const PointCloudPolylineFigure> PolylineAnnotations3dObjectsManager::raycastNonSelectedPolyline(
    EditorRaycaster& raycaster, const QPointF& screenPoint, bool excludeHidden) const {
  if (excludeHidden && !polylinesVisible_) return nullptr;
  for (const auto& object : nonSelected_) {
    if (excludeHidden && isHiddenByEyeOrClassFilter(object.get())) continue;
    if (object->raycastAny(raycaster, screenPoint)) return object->polylineFigure();
  }
  return nullptr;
}

std::optional<PolylineEdgeHit> PolylineAnnotations3dObjectsManager::raycastActivePolyline(
    EditorRaycaster& raycaster, const QPointF& screenPoint) const {
  if (!active_) return std::nullopt;
  return active_->raycastLine(raycaster, screenPoint);
}

}  // namespace annotation_editor
