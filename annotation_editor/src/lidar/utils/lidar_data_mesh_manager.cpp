#include "annotation_editor/src/lidar/utils/lidar_data_mesh_manager.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "ostrel_common/models/support/point_cloud_perf_debug.h"

namespace annotation_editor {

namespace {

using ostrel_common::LidarFrameKey;
using ostrel_common::PointCloudPerfDebug;

VisualizationSettings initialSettings() {
  return VisualizationSettings({}, std::nullopt,
                               std::make_shared<NeutralVisualizationMode>(VisualizationMode::fallbackColor()));
}

template <class Mode>
bool isMode(const VisualizationSettings& settings) {
  return dynamic_cast<const Mode*>(settings.visualizationMode().get()) != nullptr;
}

std::string ms1(double ms) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", ms);
  return buffer;
}

}  // namespace

LidarDataMeshManager::LidarDataMeshManager(DistanceFromEgoRulerCubitState distanceFromEgoRulerCubitState,
                                           ostrel_common::IndicesInclusiveRange frameRange,
                                           VisiblePointsController<LidarPointRecord>& visiblePointsController,
                                           std::optional<LidarFrameKey> selectedFrame, Options options)
    : visualizationSettings_(initialSettings()),
      selectedFrame_(std::move(selectedFrame)),
      segmentationDataPerFrame_(frameRange),
      visiblePointsController_(visiblePointsController),
      afterCreatingInitialScene_(std::move(options.afterCreatingInitialScene)),
      visualizer_(PointCloudVisualizer::create()),
      distanceFromEgoRulerCubitState_(std::move(distanceFromEgoRulerCubitState)),
      angularHideFilterState_(options.angularHideFilterState),
      enableWebGpuFullRendering_(options.enableWebGpuFullRendering),
      missingContentWatermarkIdentityPolicy_(options.missingContentWatermarkIdentityPolicy),
      pointsCapacityHeadroom_(options.pointsCapacityHeadroom),
      showPointsInChunkConfig_(std::move(options.initialShowPointsInChunkConfig)),
      hideUnclassifiedChunkFrames_(options.hideUnclassifiedChunkFrames),
      showOnlyCategoriesConfig_(std::move(options.showOnlyCategoriesConfig)) {}

LidarDataMeshManager::~LidarDataMeshManager() = default;

void LidarDataMeshManager::dispose() { ThreeMeshManager::dispose(); }

CustomParametersArray LidarDataMeshManager::getCustomParametersArrayForVisualizationMode(
    const LidarFrameKey& frame, const SegmentationLookup& segmentation, const IntensitiesMap* intensities,
    const VisualizationMode& mode) {
  switch (mode.modeName()) {
    case VisualizationModeName::rainbow:
    case VisualizationModeName::intensity: {
      if (!intensities) return {};
      const auto it = intensities->find(frame);
      if (it == intensities->end() || !it->second) return {};
      return {false, *it->second};
    }
    case VisualizationModeName::panoptic:
    case VisualizationModeName::label: {
      const auto data = segmentation ? segmentation(frame) : nullptr;
      if (!data) return {};
      return {false, data->categories};
    }
    case VisualizationModeName::imageProjection:
    case VisualizationModeName::range:
    case VisualizationModeName::height:
    case VisualizationModeName::neutral:
    case VisualizationModeName::recordedRgb:
      return {true, std::nullopt};
  }
  return {};
}

SegmentationDataPtr LidarDataMeshManager::segmentationDataFor(const LidarFrameKey& frame) const {
  const auto& range = segmentationDataPerFrame_.indicesRangeInSequence();
  if (frame.index < range.start() || frame.index > range.end()) return nullptr;
  return segmentationDataPerFrame_.getAtFrameIndex(frame.index).value_or(nullptr);
}

std::optional<std::vector<std::uint8_t>> LidarDataMeshManager::customParametersArrayFor(
    const LidarPointsLayer& layer, const VisualizationMode& mode) const {
  return getCustomParametersArrayForVisualizationMode(
             frameKeyOfLayer(layer), [this](const LidarFrameKey& key) { return segmentationDataFor(key); },
             &intensitiesByFrame_, mode)
      .bytes;
}

std::optional<int> LidarDataMeshManager::capacityPointsFor(const LidarPointsLayer& layer,
                                                           std::optional<int> minimumCapacity) const {
  if (!pointsCapacityHeadroom_ || *pointsCapacityHeadroom_ <= 1.0) return std::nullopt;
  const int c = static_cast<int>(std::ceil(pointCountOf(layer) * *pointsCapacityHeadroom_));
  if (minimumCapacity && *minimumCapacity > c) return minimumCapacity;
  return c;
}

PointsBasedPointCloudVisualizer::CreateArgs LidarDataMeshManager::createArgsFor(const LidarPointsLayerPtr& layer) {
  const auto frame = frameKeyOfLayer(*layer);
  PointsBasedPointCloudVisualizer::CreateArgs args{
      .angularHideFilterState = angularHideFilterState_,
      .capacity = capacityPointsFor(*layer, std::nullopt),
      .customParametersArray = customParametersArrayFor(*layer, *visualizationSettings_.visualizationMode()),
      .distanceFromEgoRulerCubitState = distanceFromEgoRulerCubitState_,
      .highlightedPointsConfig = highlightedPointsConfig_,
      .settings = visualizationSettings_,
      .isPointVisible = pointVisibilityFunctionFor(*layer),
      .layer = layer,
      .scale = pointScale_,
      .segmentationData = segmentationDataFor(frame),
      .selectedFrame = selectedFrame_,
      .uniformVisibility = uniformPointVisibilityFor(*layer),
      .reuseMaterial = nullptr,
  };
  return args;
}

void LidarDataMeshManager::storeObject(const LidarPointsLayerPtr& layer, const PointObjectPtr& object) {
  objectsByLayer_.push_back({layer, object});
  object->visible = layer->visible();
  if (stencilTestEnabled_) applyStencilTestToObject(*object);
}

LidarDataMeshManager::LayerObject* LidarDataMeshManager::entryFor(const LidarPointsLayer& layer) {
  for (auto& entry : objectsByLayer_) {
    if (*entry.layer == layer) return &entry;
  }
  return nullptr;
}

PointObjectPtr LidarDataMeshManager::objectForLayer(const LidarPointsLayer& layer) const {
  for (const auto& entry : objectsByLayer_) {
    if (*entry.layer == layer) return entry.object;
  }
  return nullptr;
}

std::vector<PointObjectPtr> LidarDataMeshManager::objects() const {
  std::vector<PointObjectPtr> out;
  out.reserve(objectsByLayer_.size());
  for (const auto& entry : objectsByLayer_) out.push_back(entry.object);
  return out;
}

int LidarDataMeshManager::visibleObjectCount() const {
  int count = 0;
  for (const auto& entry : objectsByLayer_) count += entry.object->visible ? 1 : 0;
  return count;
}

Object3DList LidarDataMeshManager::createInitialScene(const VisualizationSettings& settings) {
  if (enableWebGpuFullRendering_ && isMode<RecordedRgbVisualizationMode>(settings)) {
    throw std::logic_error("Recorded RGB requires enableWebGpuFullRendering: false.");
  }
  if (objectsByLayer_.empty()) {
    const std::int64_t startUs = PointCloudPerfDebug::nowUs();
    visualizationSettings_ = settings;
    addLayerListener();
    for (const auto& layer : visiblePointsController_.layers()) {
      storeObject(layer, visualizer_->createObject3dForLayer(createArgsFor(layer)));
    }
    PointCloudPerfDebug::log([&] {
      std::int64_t totalPoints = 0;
      int visible = 0;
      for (const auto& layer : visiblePointsController_.layers()) {
        totalPoints += pointCountOf(*layer);
        visible += layer->visible() ? 1 : 0;
      }
      return "createInitialScene layers=" + std::to_string(visiblePointsController_.layers().size()) +
             " visible=" + std::to_string(visible) + " totalPoints=" + std::to_string(totalPoints) +
             " estGpuBytes=" + std::to_string(totalPoints * 8) +
             " timeMs=" + std::to_string((PointCloudPerfDebug::nowUs() - startUs) / 1000);
    });
    if (afterCreatingInitialScene_) afterCreatingInitialScene_();
  }
  Object3DList out;
  for (const auto& entry : objectsByLayer_) out.push_back(entry.object);
  return out;
}

void LidarDataMeshManager::addLayerListener() {
  if (listenerRegistered_) return;
  listenerRegistered_ = true;
  const std::weak_ptr<int> alive = alive_;
  LayersStructureChangeListener<LidarPointRecord> listener;
  listener.onLayersShown = [this, alive](const PointsLayers<LidarPointRecord>& layers) {
    if (alive.expired()) return;
    const std::int64_t startUs = PointCloudPerfDebug::nowUs();
    for (const auto& layer : layers) showObject3dForLayer(layer);
    PointCloudPerfDebug::log([&] {
      std::int64_t visiblePoints = 0;
      for (const auto& entry : objectsByLayer_) {
        if (entry.object->visible) visiblePoints += pointCountOf(*entry.layer);
      }
      return "onLayersShown shown=" + std::to_string(layers.size()) + " sceneVisible=" + std::to_string(visibleObjectCount()) +
             " visiblePoints=" + std::to_string(visiblePoints) +
             " timeUs=" + std::to_string(PointCloudPerfDebug::nowUs() - startUs);
    });
  };
  listener.onLayersHidden = [this, alive](const PointsLayers<LidarPointRecord>& layers) {
    if (alive.expired()) return;
    const std::int64_t startUs = PointCloudPerfDebug::nowUs();
    for (const auto& layer : layers) hideObject3dForLayer(layer);
    PointCloudPerfDebug::log([&] {
      return "onLayersHidden hidden=" + std::to_string(layers.size()) + " sceneVisible=" +
             std::to_string(visibleObjectCount()) + " timeUs=" + std::to_string(PointCloudPerfDebug::nowUs() - startUs);
    });
  };
  listener.onLayersRemoved = [this, alive](const PointsLayers<LidarPointRecord>& layers) {
    if (alive.expired()) return;
    const std::int64_t startUs = PointCloudPerfDebug::nowUs();
    for (const auto& layer : layers) removeObject3dForLayer(layer);
    PointCloudPerfDebug::log([&] {
      return "onLayersRemoved removed=" + std::to_string(layers.size()) + " sceneLayers=" +
             std::to_string(objectsByLayer_.size()) + " timeUs=" + std::to_string(PointCloudPerfDebug::nowUs() - startUs);
    });
  };
  listener.onLayerUpdated = [this, alive](const LidarPointsLayerPtr& layer) {
    if (alive.expired()) return;
    const std::int64_t startUs = PointCloudPerfDebug::nowUs();
    updateObject3dPointsForLayer(layer);
    PointCloudPerfDebug::log([&] {
      return "onLayerPointsChanged layer=" + layer->identifier() +
             " timeUs=" + std::to_string(PointCloudPerfDebug::nowUs() - startUs);
    });
  };
  visiblePointsController_.listeners().push_back(std::move(listener));
}

void LidarDataMeshManager::createObject3dForDynamicLayer(const LidarPointsLayerPtr& layer,
                                                         std::optional<std::vector<std::uint8_t>> customParametersArray,
                                                         std::shared_ptr<platform::scene3d::Material> reuseMaterial,
                                                         std::optional<int> minimumCapacity) {
  auto args = createArgsFor(layer);
  if (customParametersArray) args.customParametersArray = std::move(customParametersArray);
  args.capacity = capacityPointsFor(*layer, minimumCapacity);
  args.reuseMaterial = std::move(reuseMaterial);
  auto object = visualizer_->createObject3dForLayer(args);
  storeObject(layer, object);
  if (isBoundToScene() && sceneInteractionsProvider()) sceneInteractionsProvider()->addToScene({object});
}

void LidarDataMeshManager::showObject3dForLayer(const LidarPointsLayerPtr& layer) {
  if (!entryFor(*layer)) {
    createObject3dForDynamicLayer(layer, std::nullopt, nullptr, std::nullopt);
    if (showOnlyPointsConfig_) resetPointsVisibilityInLayer(*layer);
  }
  if (auto* entry = entryFor(*layer)) entry->object->visible = layer->visible();
}

void LidarDataMeshManager::hideObject3dForLayer(const LidarPointsLayerPtr& layer) {
  if (auto* entry = entryFor(*layer)) entry->object->visible = false;
}

void LidarDataMeshManager::disposeObject3dForLayer(const LidarPointsLayerPtr& layer, bool disposeMaterial) {
  for (auto it = objectsByLayer_.begin(); it != objectsByLayer_.end(); ++it) {
    if (!(*it->layer == *layer)) continue;
    const auto object = it->object;
    objectsByLayer_.erase(it);
    object->visible = false;
    if (sceneInteractionsProvider()) sceneInteractionsProvider()->removeFromScene({object});
    object->geometry.reset();
    if (disposeMaterial) object->material.reset();
    visualizer_->disposeLayer(layer->identifier());
    return;
  }
}

void LidarDataMeshManager::removeObject3dForLayer(const LidarPointsLayerPtr& layer) {
  disposeObject3dForLayer(layer, true);
  const auto frame = frameKeyOfLayer(*layer);
  for (const auto& entry : objectsByLayer_) {
    if (frameKeyOfLayer(*entry.layer) == frame) return;
  }
  intensitiesByFrame_.erase(frame);
  cameraTexturesByFrame_.erase(frame);
  chunkMembershipByFrame_.erase(frame);
}

void LidarDataMeshManager::updateObject3dPointsForLayer(const LidarPointsLayerPtr& layer) {
  auto* entry = entryFor(*layer);
  if (!entry) {
    showObject3dForLayer(layer);
    return;
  }
  const auto frame = frameKeyOfLayer(*layer);
  chunkMembershipByFrame_.erase(frame);
  auto customArray = customParametersArrayFor(*layer, *visualizationSettings_.visualizationMode());
  const bool refilled = visualizer_->updateObject3dPointsInPlace(customArray, pointVisibilityFunctionFor(*layer), *layer,
                                                                 *entry->object, uniformPointVisibilityFor(*layer));
  if (!refilled) {
    const auto material = entry->object->material;
    const auto position = entry->object->geometry ? entry->object->geometry->attribute("position") : nullptr;
    const std::optional<int> allocated = position ? std::optional<int>(position->count()) : std::nullopt;
    disposeObject3dForLayer(layer);
    createObject3dForDynamicLayer(layer, std::move(customArray), material, allocated);
    entry = entryFor(*layer);
  }
  if (!entry) return;
  entry->object->visible = layer->visible();
  visualizer_->changeColors(visualizationSettings_, *entry->object, *layer);
}

void LidarDataMeshManager::onLabelsChanged(const std::unordered_map<LidarFrameKey, SegmentationDataPtr>& labels) {
  const std::int64_t startUs = PointCloudPerfDebug::nowUs();
  ostrel_common::FrameIndexInSequenceBasedList<SegmentationDataPtr> next(segmentationDataPerFrame_.indicesRangeInSequence());
  const auto& range = next.indicesRangeInSequence();
  for (const auto& [key, data] : labels) {
    if (key.index >= range.start() && key.index <= range.end()) next.setAtFrameIndex(key.index, data);
  }
  bool equal = true;
  for (std::int64_t i = range.start(); i <= range.end() && equal; ++i) {
    const auto a = next.getAtFrameIndex(i).value_or(nullptr);
    const auto b = segmentationDataPerFrame_.getAtFrameIndex(i).value_or(nullptr);
    equal = a == b || (a && b && *a == *b);
  }
  const double equalsMs = static_cast<double>(PointCloudPerfDebug::nowUs() - startUs) / 1000.0;
  if (equal) return;
  segmentationDataPerFrame_ = std::move(next);

  std::int64_t t = PointCloudPerfDebug::nowUs();
  for (const auto& [key, data] : labels) {
    if (!data || data->categories.empty()) continue;
    for (const auto& entry : objectsByLayer_) {
      if (entry.layer->identifier() == key.key) {
        visualizer_->setCategoriesAndInstanceIds(*entry.object, *data);
        break;
      }
    }
  }
  const double setCatMs = static_cast<double>(PointCloudPerfDebug::nowUs() - t) / 1000.0;

  t = PointCloudPerfDebug::nowUs();
  if (!objectsByLayer_.empty()) resetPointsVisibilityInAllLayers();
  const double resetVisMs = static_cast<double>(PointCloudPerfDebug::nowUs() - t) / 1000.0;

  t = PointCloudPerfDebug::nowUs();
  if (isMode<LabelVisualizationMode>(visualizationSettings_) || highlightedPointsConfig_) {
    changeVisualization(visualizationSettings_);
  }
  const double changeVisMs = static_cast<double>(PointCloudPerfDebug::nowUs() - t) / 1000.0;
  PointCloudPerfDebug::log([&] {
    const double totalMs = static_cast<double>(PointCloudPerfDebug::nowUs() - startUs) / 1000.0;
    return "onLabelsChanged: totalMs=" + ms1(totalMs) + " (equalsMs=" + ms1(equalsMs) + ", setCatMs=" + ms1(setCatMs) +
           ", resetVisMs=" + ms1(resetVisMs) + ", changeVisMs=" + ms1(changeVisMs) + ")";
  });
}

void LidarDataMeshManager::onIntensitiesChanged(const IntensitiesMap& intensities) {
  for (const auto& [key, bytes] : intensities) intensitiesByFrame_.insert_or_assign(key, bytes);
  if (isMode<RainbowVisualizationMode>(visualizationSettings_) ||
      isMode<LidarIntensityVisualizationMode>(visualizationSettings_)) {
    changeVisualization(visualizationSettings_);
  }
}

void LidarDataMeshManager::onColorsChanged(
    const std::unordered_map<LidarFrameKey, std::vector<std::shared_ptr<const CameraTexture>>>& textures) {
  for (const auto& [key, list] : textures) cameraTexturesByFrame_.insert_or_assign(key, list);
  if (isMode<ImageProjectionVisualizationMode>(visualizationSettings_)) changeVisualization(visualizationSettings_);
}

void LidarDataMeshManager::changeVisualization(const VisualizationSettings& settings) {
  if (enableWebGpuFullRendering_ && isMode<RecordedRgbVisualizationMode>(settings)) {
    throw std::logic_error("Recorded RGB requires enableWebGpuFullRendering: false.");
  }
  visualizationSettings_ = settings;
  for (const auto& layer : visiblePointsController_.layers()) {
    auto* entry = entryFor(*layer);
    if (!entry) continue;
    visualizer_->changeColors(settings, *entry->object, *layer,
                              customParametersArrayFor(*layer, *settings.visualizationMode()));
  }
}

void LidarDataMeshManager::changeSelectedFrame(const LidarFrameKey& frame) {
  selectedFrame_ = frame;
  for (const auto& layer : visiblePointsController_.layers()) {
    if (auto* entry = entryFor(*layer)) visualizer_->changeSelectedFrameIndex(*entry->object, frame.index);
  }
}

void LidarDataMeshManager::scale(double x) {
  pointScale_ = x;
  visualizer_->scale(objects(), x);
}

void LidarDataMeshManager::setAngularHideFilterState(const AngularHideFilterState& state) {
  if (state == angularHideFilterState_) return;
  angularHideFilterState_ = state;
  for (const auto& entry : objectsByLayer_) visualizer_->updateAngularHideFilterConfig(*entry.object, state);
}

void LidarDataMeshManager::setDistanceFromEgoRulerCubitState(const DistanceFromEgoRulerCubitState& state) {
  distanceFromEgoRulerCubitState_ = state;
  for (const auto& entry : objectsByLayer_) visualizer_->updateDistanceFromEgoConfig(*entry.object, state);
}

void LidarDataMeshManager::setHighlightedPointsConfig(const std::optional<HighlightedPointsConfig>& config) {
  highlightedPointsConfig_ = config;
  for (const auto& entry : objectsByLayer_) visualizer_->updateHighlightedPointsConfig(*entry.object, config);
}

void LidarDataMeshManager::setPointCloudStencilTestEnabled(bool enabled) {
  if (enabled == stencilTestEnabled_) return;
  stencilTestEnabled_ = enabled;
  for (const auto& entry : objectsByLayer_) applyStencilTestToObject(*entry.object);
}

void LidarDataMeshManager::applyStencilTestToObject(PointObject& object) const {
  auto* material = dynamic_cast<PointCloudPointsMaterial*>(object.material.get());
  if (!material) return;
  const bool enabled = stencilTestEnabled_;
  material->stencilWrite = enabled;
  material->stencilWriteMask = 0;
  material->stencilRef = 1;
  material->stencilFunc = enabled ? platform::scene3d::kNotEqualStencilFunc : platform::scene3d::kAlwaysStencilFunc;
  material->transparent = enabled;
  if (enabled) material->opacity = 1.0f;
  material->depthTest = !enabled;
  object.renderOrder = enabled ? 1 : 0;
  material->markNeedsUpdate();
}

void LidarDataMeshManager::updateLidarToLidarCalibration(const LidarToLidarCalibrationFrames* current,
                                                         const LidarToLidarCalibrationFrames& initial) {
  const auto entryAt = [](const LidarToLidarCalibrationFrames* frames, std::int64_t index)
      -> std::optional<ostrel_common::LidarToLidarFrameCalibrationParams> {
    if (!frames) return std::nullopt;
    const auto& range = frames->indicesRangeInSequence();
    if (index < range.start() || index > range.end()) return std::nullopt;
    return frames->getAtFrameIndex(index);
  };
  for (const auto& entry : objectsByLayer_) {
    const auto index = frameKeyOfLayer(*entry.layer).index;
    visualizer_->applyCalibrationDelta(entryAt(current, index), entryAt(&initial, index), entry.layer->sensor(),
                                       *entry.object);
  }
}

}  // namespace annotation_editor
