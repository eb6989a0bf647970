#pragma once
// Builds and keeps up to date the point object of one point layer: its geometry (positions,
// colouring parameter, flag bytes, recorded colours, labels), bounds, material and uniforms.
// Streamed layers are refilled in place while their points fit the allocated buffers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/editor_3d/point_cloud/lidar_point_extra_info_attribute.h"
#include "annotation_editor/src/editor_3d/point_cloud/visible_points_controller.h"
#include "annotation_editor/src/editor_3d/point_cloud/distance_from_ego_ruler_cubit.h"
#include "annotation_editor/src/editor_3d/user_settings/viewer3d_settings_repository.h"
#include "annotation_editor/src/lidar/utils/point_cloud_shader_program.h"
#include "ostrel_common/models/lidar_camera_image/lidar_camera_image.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

using LidarPointsLayer = PointsLayer<LidarPointRecord>;
using LidarPointsLayerPtr = std::shared_ptr<LidarPointsLayer>;
using PointObject = platform::scene3d::Points;
using PointObjectPtr = std::shared_ptr<platform::scene3d::Points>;
// Whether point i of the layer is drawn.
using PointVisibilityFunction = std::function<bool(const LidarPointsLayer&, int)>;
using SegmentationDataPtr = std::shared_ptr<const ostrel_common::ListBasedSegmentationData>;

// The category and instance to draw in the highlight colour.
struct HighlightedPointsConfig {
  int category = 0;
  std::optional<int> instanceId;
  bool operator==(const HighlightedPointsConfig&) const = default;
};

// The frame key a layer's points belong to: a frame layer's own, else the layer id at index 0.
ostrel_common::LidarFrameKey frameKeyOfLayer(const LidarPointsLayer& layer);
// Points of a layer: its half-float positions / 3 (or its 32-bit ones when it has no half floats).
int pointCountOf(const LidarPointsLayer& layer);

class PointsBasedPointCloudVisualizer;

class PointCloudVisualizer {
 public:
  virtual ~PointCloudVisualizer() = default;
  static std::unique_ptr<PointsBasedPointCloudVisualizer> create();
};

class PointsBasedPointCloudVisualizer : public PointCloudVisualizer {
 public:
  struct CreateArgs {
    AngularHideFilterState angularHideFilterState;
    std::optional<int> capacity;
    std::optional<std::vector<std::uint8_t>> customParametersArray;
    DistanceFromEgoRulerCubitState distanceFromEgoRulerCubitState;
    std::optional<HighlightedPointsConfig> highlightedPointsConfig;
    VisualizationSettings settings;
    PointVisibilityFunction isPointVisible;
    LidarPointsLayerPtr layer;
    double scale = 1.0;
    SegmentationDataPtr segmentationData;
    std::optional<ostrel_common::LidarFrameKey> selectedFrame;
    std::optional<bool> uniformVisibility;
    std::shared_ptr<platform::scene3d::Material> reuseMaterial;
  };

  PointObjectPtr createObject3dForLayer(const CreateArgs& args);
  // True when refilled; false when the caller must make a new object.
  bool updateObject3dPointsInPlace(const std::optional<std::vector<std::uint8_t>>& customParametersArray,
                                   const PointVisibilityFunction& isPointVisible, const LidarPointsLayer& layer,
                                   PointObject& object, std::optional<bool> uniformVisibility);

  void changeColors(const VisualizationSettings& settings, PointObject& object, const LidarPointsLayer& layer,
                    const std::optional<std::vector<std::uint8_t>>& parametersArray = std::nullopt);
  void changeSelectedFrameIndex(PointObject& object, std::int64_t frameIndex);
  void updateAngularHideFilterConfig(PointObject& object, const AngularHideFilterState& state);
  void updateDistanceFromEgoConfig(PointObject& object, const DistanceFromEgoRulerCubitState& state);
  void updateHighlightedPointsConfig(PointObject& object, const std::optional<HighlightedPointsConfig>& config);
  void setCategoriesAndInstanceIds(PointObject& object, const ostrel_common::ListBasedSegmentationData& data);
  void applyCalibrationDelta(const std::optional<ostrel_common::LidarToLidarFrameCalibrationParams>& current,
                             const std::optional<ostrel_common::LidarToLidarFrameCalibrationParams>& initial,
                             const ostrel_common::LidarSensor& sensor, PointObject& object);
  void scale(const std::vector<PointObjectPtr>& objects, double scale);
  void disposeLayer(const std::string& layerId) { settingsByLayerId_->erase(layerId); }

  const SettingsByLayerId& settingsByLayerId() const { return *settingsByLayerId_; }

  // The compile hook's work: declares the program's uniforms and attributes, adds the mode's
  // colour function and the colour decision to `source`, and binds the uniforms to the
  // material's values (making the ones the program cannot do without).
  static void updateShaders(PointCloudPointsMaterial& material, platform::scene3d::ShaderSource& source,
                            const VisualizationSettings& settings, const ostrel_common::LidarFrameKey& frameKey);
  // Mode index, "-", the mode's shader key and the selected-frame colour; "disposed-<key>" for
  // a layer whose settings were dropped.
  static std::string customProgramCacheKey(const SettingsByLayerId& settingsByLayerId,
                                           const ostrel_common::LidarFrameKey& frameKey);

  // Squared cut-off distance of the ruler state: -1 while points outside are shown.
  static double distanceSqUniformFor(const DistanceFromEgoRulerCubitState& state);
  // The sensor's forward axis in the ground plane, normalised; (1, 0) when it has none.
  static platform::scene3d::Vec2 egoForwardXY(const std::optional<ostrel_common::LidarSensor>& sensor);

 private:
  void installShaderHooks(PointCloudPointsMaterial& material, const VisualizationSettings& settings,
                          const ostrel_common::LidarFrameKey& frameKey);
  void syncRecordedRgb(platform::scene3d::BufferGeometry& geometry, PointCloudPointsMaterial& material,
                       const LidarPointsLayer& layer, int n, int capacity);

  std::shared_ptr<SettingsByLayerId> settingsByLayerId_ = std::make_shared<SettingsByLayerId>();
};

}  // namespace annotation_editor
