#pragma once
// The lidar point cloud of a 3D view: one point object per point layer of the view's
// visible-points controller, kept in step with the layer (shown, hidden, refilled, removed),
// coloured by the current mode and filtered point by point by the visibility rules.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/point_visibility_rules.h"
#include "annotation_editor/src/lidar/utils/points_based_point_cloud_visualizer.h"
#include "ostrel_common/content_watermark/content_watermark.h"

namespace annotation_editor {

using MissingContentWatermarkIdentityPolicy = ostrel_common::MissingContentWatermarkIdentityPolicy;

// Per-frame lidar-to-lidar calibration parameters of a sequence (none for frames without).
using LidarToLidarCalibrationFrames =
    ostrel_common::FrameIndexInSequenceBasedList<ostrel_common::LidarToLidarFrameCalibrationParams>;

// The per-point colouring parameters of a frame for a mode.
struct CustomParametersArray {
  bool explicitAbsence = false;  // the mode needs no array
  std::optional<std::vector<std::uint8_t>> bytes;
};

// Named arguments of LidarDataMeshManager.
struct LidarDataMeshManagerOptions {
  std::function<void()> afterCreatingInitialScene;
  AngularHideFilterState angularHideFilterState{false, 180, 180};
  bool enableWebGpuFullRendering = true;
  bool hideUnclassifiedChunkFrames = true;
  std::optional<ShowPointsInChunkConfig> initialShowPointsInChunkConfig;
  MissingContentWatermarkIdentityPolicy missingContentWatermarkIdentityPolicy =
      MissingContentWatermarkIdentityPolicy::notEnforced;
  std::optional<double> pointsCapacityHeadroom;
  std::optional<ShowOnlyCategoriesConfig> showOnlyCategoriesConfig;
};

class LidarDataMeshManager : public ThreeMeshManager {
 public:
  using SegmentationLookup = std::function<SegmentationDataPtr(const ostrel_common::LidarFrameKey&)>;
  using IntensitiesMap = std::unordered_map<ostrel_common::LidarFrameKey, std::shared_ptr<const std::vector<std::uint8_t>>>;

  using Options = LidarDataMeshManagerOptions;

  LidarDataMeshManager(DistanceFromEgoRulerCubitState distanceFromEgoRulerCubitState,
                       ostrel_common::IndicesInclusiveRange frameRange,
                       VisiblePointsController<LidarPointRecord>& visiblePointsController,
                       std::optional<ostrel_common::LidarFrameKey> selectedFrame, Options options = {});
  ~LidarDataMeshManager() override;

  Object3DList createInitialScene(const VisualizationSettings& settings) override;
  void dispose() override;

  // Colouring and shader parameters.
  void changeVisualization(const VisualizationSettings& settings) override;
  void changeSelectedFrame(const ostrel_common::LidarFrameKey& frame);
  void scale(double x);
  void setAngularHideFilterState(const AngularHideFilterState& state);
  void setDistanceFromEgoRulerCubitState(const DistanceFromEgoRulerCubitState& state);
  void setHighlightedPointsConfig(const std::optional<HighlightedPointsConfig>& config);
  void setPointCloudStencilTestEnabled(bool enabled);
  void updateLidarToLidarCalibration(const LidarToLidarCalibrationFrames* current,
                                     const LidarToLidarCalibrationFrames& initial);

  // Per-frame data.
  void onLabelsChanged(const std::unordered_map<ostrel_common::LidarFrameKey, SegmentationDataPtr>& labels);
  void onIntensitiesChanged(const IntensitiesMap& intensities);
  void onColorsChanged(
      const std::unordered_map<ostrel_common::LidarFrameKey, std::vector<std::shared_ptr<const CameraTexture>>>& textures);

  // Visibility rules and segmentation tool flags.
  void onCategoriesVisibilityChanged(const std::map<int, SegmentationCategoryVisibility>& visibility);
  void onHiddenInstancesChanged(const std::set<int>& instanceIds);
  void setShowOnlyPointsConfig(const std::optional<ShowOnlyPointsConfig>& config);
  void setShowPointsInChunkConfig(const std::optional<ShowPointsInChunkConfig>& config);
  void hidePointsOutsideOfFigure(std::shared_ptr<const FigurePointsFilter> filter);
  void showPointsOutsideOfFigure();
  using PointsByFrame = std::unordered_map<ostrel_common::LidarFrameKey, std::vector<int>>;
  void setMergeHighlightedPoints(const std::optional<PointsByFrame>& points);
  void setSplitSelectedPoints(const std::optional<PointsByFrame>& points);
  // The given indices whose points are drawn now (evaluated lazily, at each iteration).
  std::function<std::vector<int>()> removeHiddenIndicesOrLockedCategories(const ostrel_common::LidarFrameKey& frame,
                                                                          std::vector<int> indices) const;

  static CustomParametersArray getCustomParametersArrayForVisualizationMode(
      const ostrel_common::LidarFrameKey& frame, const SegmentationLookup& segmentation,
      const IntensitiesMap* intensities, const VisualizationMode& mode);

  // State, for the views and for inspection.
  const VisualizationSettings& visualizationSettings() const { return visualizationSettings_; }
  PointObjectPtr objectForLayer(const LidarPointsLayer& layer) const;
  std::vector<PointObjectPtr> objects() const;
  double pointScale() const { return pointScale_; }
  bool stencilTestEnabled() const { return stencilTestEnabled_; }
  const PointsBasedPointCloudVisualizer& visualizer() const { return *visualizer_; }
  bool hasIntensitiesFor(const ostrel_common::LidarFrameKey& frame) const { return intensitiesByFrame_.contains(frame); }
  bool hasCameraTexturesFor(const ostrel_common::LidarFrameKey& frame) const { return cameraTexturesByFrame_.contains(frame); }
  bool hasChunkMembershipFor(const ostrel_common::LidarFrameKey& frame) const { return chunkMembershipByFrame_.contains(frame); }

 private:
  struct LayerObject {
    LidarPointsLayerPtr layer;
    PointObjectPtr object;
  };

  std::optional<int> capacityPointsFor(const LidarPointsLayer& layer, std::optional<int> minimumCapacity) const;
  std::optional<std::vector<std::uint8_t>> customParametersArrayFor(const LidarPointsLayer& layer,
                                                                    const VisualizationMode& mode) const;
  SegmentationDataPtr segmentationDataFor(const ostrel_common::LidarFrameKey& frame) const;
  PointsBasedPointCloudVisualizer::CreateArgs createArgsFor(const LidarPointsLayerPtr& layer);
  void storeObject(const LidarPointsLayerPtr& layer, const PointObjectPtr& object);
  LayerObject* entryFor(const LidarPointsLayer& layer);
  void createObject3dForDynamicLayer(const LidarPointsLayerPtr& layer,
                                     std::optional<std::vector<std::uint8_t>> customParametersArray,
                                     std::shared_ptr<platform::scene3d::Material> reuseMaterial,
                                     std::optional<int> minimumCapacity);
  void showObject3dForLayer(const LidarPointsLayerPtr& layer);
  void hideObject3dForLayer(const LidarPointsLayerPtr& layer);
  void removeObject3dForLayer(const LidarPointsLayerPtr& layer);
  void updateObject3dPointsForLayer(const LidarPointsLayerPtr& layer);
  // Takes the object out of the scene and drops its geometry (and its material when asked).
  void disposeObject3dForLayer(const LidarPointsLayerPtr& layer, bool disposeMaterial = false);
  void applyStencilTestToObject(PointObject& object) const;
  void addLayerListener();
  int visibleObjectCount() const;

  // Visibility rules.
  std::optional<bool> uniformPointVisibilityFor(const LidarPointsLayer& layer) const;
  // What the per-point rules need of one layer.
  // The category, instance and show-only-category rules folded into lookups by label byte and
  // instance id, built once per layer evaluation.
  struct SegmentationRuleTables {
    std::array<bool, 256> labelHidden{};
    std::vector<bool> instanceHidden;  // 65,536 entries, empty when no instance is hidden
  };
  struct PointRuleContext {
    const ChunkMembership* chunkMembership = nullptr;  // set when the chunk rule applies to the frame
    SegmentationDataPtr segmentationData;
    const ostrel_common::ListBasedSegmentationData* isolationData = nullptr;
    std::shared_ptr<const SegmentationRuleTables> tables;  // with segmentation data
  };
  // The context of a layer; the chunk bit set only when `withChunkMembership`.
  PointRuleContext pointRuleContextFor(const LidarPointsLayer& layer, bool withChunkMembership);
  std::shared_ptr<const SegmentationRuleTables> segmentationRuleTables() const;
  bool getIsPointVisibleAttrValue(const PointRuleContext& context, int index) const;
  PointVisibilityFunction pointVisibilityFunctionFor(const LidarPointsLayer& layer);
  void resetPointsVisibilityInLayer(const LidarPointsLayer& layer);
  void resetPointsVisibilityInAllLayers();
  const ChunkMembership* chunkMembershipFor(const ostrel_common::LidarFrameKey& frame, int pointCount);
  const ostrel_common::ListBasedSegmentationData* getFrameSegmentationDataFromFigurePointsFilter(
      const LidarPointsLayer& layer) const;
  bool hiddenBySegmentationRules(const PointRuleContext& context, int index) const;
  void setToolFlag(const std::optional<PointsByFrame>& points, std::uint8_t bit);

  VisualizationSettings visualizationSettings_;
  std::optional<ostrel_common::LidarFrameKey> selectedFrame_;
  std::vector<LayerObject> objectsByLayer_;
  ostrel_common::FrameIndexInSequenceBasedList<SegmentationDataPtr> segmentationDataPerFrame_;
  std::unordered_map<ostrel_common::LidarFrameKey, std::vector<std::shared_ptr<const CameraTexture>>> cameraTexturesByFrame_;
  IntensitiesMap intensitiesByFrame_;
  VisiblePointsController<LidarPointRecord>& visiblePointsController_;
  std::function<void()> afterCreatingInitialScene_;
  double pointScale_ = 1.0;
  std::unique_ptr<PointsBasedPointCloudVisualizer> visualizer_;
  std::optional<HighlightedPointsConfig> highlightedPointsConfig_;
  DistanceFromEgoRulerCubitState distanceFromEgoRulerCubitState_;
  AngularHideFilterState angularHideFilterState_;
  bool enableWebGpuFullRendering_;
  MissingContentWatermarkIdentityPolicy missingContentWatermarkIdentityPolicy_;
  std::optional<double> pointsCapacityHeadroom_;
  bool stencilTestEnabled_ = false;
  bool listenerRegistered_ = false;
  // The controller may outlive the manager: its listener checks this before calling back.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  // Visibility rule state.
  std::shared_ptr<const FigurePointsFilter> figurePointsFilter_;
  std::vector<bool> categoryVisibility_ = std::vector<bool>(1024, true);
  std::set<int> hiddenInstanceIds_;
  std::optional<ShowOnlyPointsConfig> showOnlyPointsConfig_;
  std::optional<ShowPointsInChunkConfig> showPointsInChunkConfig_;
  bool hideUnclassifiedChunkFrames_;
  std::unordered_map<ostrel_common::LidarFrameKey, ChunkMembership> chunkMembershipByFrame_;
  std::optional<ShowOnlyCategoriesConfig> showOnlyCategoriesConfig_;
};

}  // namespace annotation_editor
