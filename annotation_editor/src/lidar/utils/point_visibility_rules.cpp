#include "annotation_editor/src/lidar/utils/point_visibility_rules.h"

#include <algorithm>

#include "annotation_editor/src/editor_3d/point_cloud/frames_based_visible_points_controller.h"
#include "annotation_editor/src/lidar/utils/lidar_data_mesh_manager.h"

namespace annotation_editor {

namespace {

using ostrel_common::LidarFrameKey;
using ostrel_common::ListBasedSegmentationData;

std::uint8_t labelAt(const ListBasedSegmentationData& data, int i) {
  return static_cast<std::size_t>(i) < data.categories.size() ? data.categories[static_cast<std::size_t>(i)] : 0;
}

std::uint16_t instanceIdAt(const ListBasedSegmentationData& data, int i) {
  return static_cast<std::size_t>(i) < data.instanceIds.size() ? data.instanceIds[static_cast<std::size_t>(i)] : 0;
}

const std::vector<int>* indicesFor(const std::unordered_map<LidarFrameKey, std::vector<int>>& byFrame,
                                   const LidarFrameKey& frame) {
  const auto it = byFrame.find(frame);
  return it == byFrame.end() ? nullptr : &it->second;
}

// Walks an ascending index list alongside i = 0, 1, 2...: an index met out of order or twice
// stops the later ones from matching.
class AscendingCursor {
 public:
  explicit AscendingCursor(const std::vector<int>* indices) : indices_(indices) {}
  bool contains(int i) {
    if (!indices_ || next_ >= indices_->size() || (*indices_)[next_] != i) return false;
    ++next_;
    return true;
  }

 private:
  const std::vector<int>* indices_;
  std::size_t next_ = 0;
};

}  // namespace

bool filtersFrameWithChunk(const LidarFrameKey& frame, bool hideUnclassifiedChunkFrames,
                           const std::optional<ShowPointsInChunkConfig>& config) {
  if (!config) return false;
  if (hideUnclassifiedChunkFrames) return true;
  return config->pointsByFrame.contains(frame);
}

bool hidesUnclassifiedChunkFrame(const LidarFrameKey& frame, bool hideUnclassifiedChunkFrames,
                                 const std::optional<ShowPointsInChunkConfig>& config) {
  return hideUnclassifiedChunkFrames && config && !config->pointsByFrame.contains(frame);
}

std::optional<std::unordered_set<LidarFrameKey>> changedChunkFrameKeys(const std::optional<ShowPointsInChunkConfig>& previous,
                                                                       const std::optional<ShowPointsInChunkConfig>& next) {
  if (!previous || !next) return std::nullopt;
  std::unordered_set<LidarFrameKey> changed;
  const auto compare = [&changed](const ShowPointsInChunkConfig& a, const ShowPointsInChunkConfig& b) {
    for (const auto& [frame, indices] : a.pointsByFrame) {
      const auto* other = indicesFor(b.pointsByFrame, frame);
      if (!other || *other != indices) changed.insert(frame);
    }
  };
  compare(*previous, *next);
  compare(*next, *previous);
  return changed;
}

ChunkMembership chunkMembershipOf(const std::vector<int>* indices, int pointCount) {
  ChunkMembership bits(static_cast<std::size_t>((std::max(pointCount, 0) + 7) / 8), 0);
  if (!indices) return bits;
  for (const int i : *indices) {
    if (i < 0 || i >= pointCount) continue;
    bits[static_cast<std::size_t>(i / 8)] |= static_cast<std::uint8_t>(1u << (i % 8));
  }
  return bits;
}

std::optional<bool> LidarDataMeshManager::uniformPointVisibilityFor(const LidarPointsLayer& layer) const {
  if (figurePointsFilter_) return std::nullopt;
  const auto frame = frameKeyOfLayer(layer);
  if (hidesUnclassifiedChunkFrame(frame, hideUnclassifiedChunkFrames_, showPointsInChunkConfig_)) return false;
  if (segmentationDataFor(frame) || showPointsInChunkConfig_) return std::nullopt;
  return true;
}

const ChunkMembership* LidarDataMeshManager::chunkMembershipFor(const LidarFrameKey& frame, int pointCount) {
  if (!showPointsInChunkConfig_) return nullptr;
  auto it = chunkMembershipByFrame_.find(frame);
  if (it == chunkMembershipByFrame_.end()) {
    it = chunkMembershipByFrame_
             .emplace(frame, chunkMembershipOf(indicesFor(showPointsInChunkConfig_->pointsByFrame, frame), pointCount))
             .first;
  }
  return &it->second;
}

const ListBasedSegmentationData* LidarDataMeshManager::getFrameSegmentationDataFromFigurePointsFilter(
    const LidarPointsLayer& layer) const {
  if (!figurePointsFilter_) return nullptr;
  const auto frame = frameKeyOfLayer(layer);
  for (const auto& data : figurePointsFilter_->frames) {
    if (data.frameKey == frame) return &data.data;
  }
  return nullptr;
}

std::shared_ptr<const LidarDataMeshManager::SegmentationRuleTables> LidarDataMeshManager::segmentationRuleTables() const {
  auto tables = std::make_shared<SegmentationRuleTables>();
  const bool showOnlyCategories = showOnlyCategoriesConfig_ && !showOnlyCategoriesConfig_->categories.empty();
  for (int label = 0; label < 256; ++label) {
    bool hidden = !categoryVisibility_[static_cast<std::size_t>(label)];
    if (showOnlyCategories) {
      const auto& categories = showOnlyCategoriesConfig_->categories;
      hidden = hidden || std::find(categories.begin(), categories.end(), label) == categories.end();
    }
    tables->labelHidden[static_cast<std::size_t>(label)] = hidden;
  }
  if (!hiddenInstanceIds_.empty()) {
    tables->instanceHidden.assign(65536, false);
    for (const int id : hiddenInstanceIds_) {
      if (id >= 0 && id < 65536) tables->instanceHidden[static_cast<std::size_t>(id)] = true;
    }
  }
  return tables;
}

bool LidarDataMeshManager::hiddenBySegmentationRules(const PointRuleContext& context, int i) const {
  const auto& data = *context.segmentationData;
  const auto& tables = *context.tables;
  if (tables.labelHidden[labelAt(data, i)]) return true;
  if (!tables.instanceHidden.empty() && tables.instanceHidden[instanceIdAt(data, i)]) return true;
  if (figurePointsFilter_ && context.isolationData) {
    if (labelAt(*context.isolationData, i) != figurePointsFilter_->category ||
        instanceIdAt(*context.isolationData, i) != figurePointsFilter_->instanceId) {
      return true;
    }
  }
  return false;
}

bool LidarDataMeshManager::getIsPointVisibleAttrValue(const PointRuleContext& context, int i) const {
  if (context.chunkMembership) {
    const auto& bits = *context.chunkMembership;
    const auto byte = static_cast<std::size_t>(i / 8);
    if (byte >= bits.size() || (bits[byte] & (1u << (i % 8))) == 0) return false;
  }
  if (!context.segmentationData) return true;
  return !hiddenBySegmentationRules(context, i);
}

LidarDataMeshManager::PointRuleContext LidarDataMeshManager::pointRuleContextFor(const LidarPointsLayer& layer,
                                                                                 bool withChunkMembership) {
  // Everything that depends on the layer alone is looked up once, not once per point.
  PointRuleContext context;
  const auto frame = frameKeyOfLayer(layer);
  if (withChunkMembership && showPointsInChunkConfig_ &&
      filtersFrameWithChunk(frame, hideUnclassifiedChunkFrames_, showPointsInChunkConfig_)) {
    context.chunkMembership = chunkMembershipFor(frame, pointCountOf(layer));
  }
  context.segmentationData = segmentationDataFor(frame);
  context.isolationData = getFrameSegmentationDataFromFigurePointsFilter(layer);
  if (context.segmentationData) context.tables = segmentationRuleTables();
  return context;
}

PointVisibilityFunction LidarDataMeshManager::pointVisibilityFunctionFor(const LidarPointsLayer& layer) {
  return [this, context = pointRuleContextFor(layer, true)](const LidarPointsLayer&, int i) {
    return getIsPointVisibleAttrValue(context, i);
  };
}

void LidarDataMeshManager::resetPointsVisibilityInLayer(const LidarPointsLayer& layer) {
  const auto object = objectForLayer(layer);
  if (!object || !object->geometry) return;
  const auto attribute = LidarPointExtraInfoAttribute::getExtraInfoAttrFrom(*object);
  if (!attribute) return;
  auto& bytes = attribute->bytes();
  const auto frame = frameKeyOfLayer(layer);
  const int n = std::min<int>(pointCountOf(layer), static_cast<int>(bytes.size()));
  AscendingCursor showOnly(showOnlyPointsConfig_ ? indicesFor(showOnlyPointsConfig_->pointsByFrame, frame) : nullptr);
  const bool chunkFilters = filtersFrameWithChunk(frame, hideUnclassifiedChunkFrames_, showPointsInChunkConfig_);
  AscendingCursor chunk(chunkFilters ? indicesFor(showPointsInChunkConfig_->pointsByFrame, frame) : nullptr);
  const auto context = pointRuleContextFor(layer, false);
  for (int i = 0; i < n; ++i) {
    bool hidden = false;
    // Both cursors move whenever they meet i, so each list is walked once.
    const bool inShowOnly = showOnly.contains(i);
    const bool inChunk = chunk.contains(i);
    if (showOnlyPointsConfig_ && !inShowOnly) {
      hidden = true;
    } else if (chunkFilters && !inChunk) {
      hidden = true;
    } else if (context.segmentationData) {
      hidden = hiddenBySegmentationRules(context, i);
    }
    auto& byte = bytes[static_cast<std::size_t>(i)];
    byte = hidden ? (byte | LidarPointExtraInfoAttribute::kHidden) : (byte & ~LidarPointExtraInfoAttribute::kHidden);
  }
  attribute->markNeedsUpdate();
}

void LidarDataMeshManager::resetPointsVisibilityInAllLayers() {
  for (const auto& layer : visiblePointsController_.layers()) resetPointsVisibilityInLayer(*layer);
}

void LidarDataMeshManager::onHiddenInstancesChanged(const std::set<int>& instanceIds) {
  if (instanceIds == hiddenInstanceIds_) return;
  hiddenInstanceIds_ = instanceIds;
  resetPointsVisibilityInAllLayers();
}

void LidarDataMeshManager::onCategoriesVisibilityChanged(const std::map<int, SegmentationCategoryVisibility>& visibility) {
  bool changed = false;
  for (const auto& [code, value] : visibility) {
    // Labels are bytes; codes outside the table cannot match a point and are ignored.
    if (code < 0 || code >= static_cast<int>(categoryVisibility_.size())) continue;
    const bool visible = value == SegmentationCategoryVisibility::visible;
    if (categoryVisibility_[static_cast<std::size_t>(code)] != visible) {
      categoryVisibility_[static_cast<std::size_t>(code)] = visible;
      changed = true;
    }
  }
  if (changed) resetPointsVisibilityInAllLayers();
}

void LidarDataMeshManager::setShowOnlyPointsConfig(const std::optional<ShowOnlyPointsConfig>& config) {
  if (config == showOnlyPointsConfig_) return;
  showOnlyPointsConfig_ = config;
  resetPointsVisibilityInAllLayers();
}

void LidarDataMeshManager::hidePointsOutsideOfFigure(std::shared_ptr<const FigurePointsFilter> filter) {
  if (filter == figurePointsFilter_) return;
  figurePointsFilter_ = std::move(filter);
  resetPointsVisibilityInAllLayers();
}

void LidarDataMeshManager::showPointsOutsideOfFigure() {
  if (!figurePointsFilter_) return;
  figurePointsFilter_.reset();
  resetPointsVisibilityInAllLayers();
}

void LidarDataMeshManager::setShowPointsInChunkConfig(const std::optional<ShowPointsInChunkConfig>& config) {
  if (config == showPointsInChunkConfig_) return;
  const auto previous = std::move(showPointsInChunkConfig_);
  showPointsInChunkConfig_ = config;
  const auto changed = changedChunkFrameKeys(previous, config);
  if (!changed) {
    chunkMembershipByFrame_.clear();
    resetPointsVisibilityInAllLayers();
    return;
  }
  for (const auto& frame : *changed) chunkMembershipByFrame_.erase(frame);
  for (const auto& layer : visiblePointsController_.layers()) {
    if (changed->contains(frameKeyOfLayer(*layer))) resetPointsVisibilityInLayer(*layer);
  }
}

void LidarDataMeshManager::setToolFlag(const std::optional<PointsByFrame>& points, std::uint8_t bit) {
  for (const auto& entry : objectsByLayer_) {
    if (!entry.object->geometry) continue;
    const auto attribute = LidarPointExtraInfoAttribute::getExtraInfoAttrFrom(*entry.object);
    if (!attribute) continue;
    auto& bytes = attribute->bytes();
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(byte & ~bit);
    const auto* frameLayer = dynamic_cast<const FramePointsLayer*>(entry.layer.get());
    if (points && frameLayer) {
      if (const auto* indices = indicesFor(*points, frameLayer->frameKey())) {
        for (const int i : *indices) {
          if (i >= 0 && static_cast<std::size_t>(i) < bytes.size()) bytes[static_cast<std::size_t>(i)] |= bit;
        }
      }
    }
    attribute->markNeedsUpdate();
  }
}

void LidarDataMeshManager::setMergeHighlightedPoints(const std::optional<PointsByFrame>& points) {
  setToolFlag(points, LidarPointExtraInfoAttribute::kMergeHighlighted);
}

void LidarDataMeshManager::setSplitSelectedPoints(const std::optional<PointsByFrame>& points) {
  setToolFlag(points, LidarPointExtraInfoAttribute::kSplitDimmed);
}

std::function<std::vector<int>()> LidarDataMeshManager::removeHiddenIndicesOrLockedCategories(
    const LidarFrameKey& frame, std::vector<int> indices) const {
  PointObjectPtr object;
  for (const auto& layer : visiblePointsController_.layers()) {
    if (frameKeyOfLayer(*layer) != frame) continue;
    if (layer->visible()) object = objectForLayer(*layer);
    break;
  }
  if (!object) return [] { return std::vector<int>{}; };
  return [object, indices = std::move(indices)] {
    std::vector<int> out;
    const auto attribute = object->geometry ? LidarPointExtraInfoAttribute::getExtraInfoAttrFrom(*object) : nullptr;
    if (!attribute) return out;
    const auto& bytes = attribute->bytes();
    for (const int i : indices) {
      if (i >= 0 && static_cast<std::size_t>(i) < bytes.size() && (bytes[static_cast<std::size_t>(i)] & 1) == 0) {
        out.push_back(i);
      }
    }
    return out;
  };
}

}  // namespace annotation_editor
