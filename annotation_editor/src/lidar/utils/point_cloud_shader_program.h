#pragma once
// The lidar point cloud's material and shader program. Point objects are drawn with the
// renderer's points shader, extended when it is compiled: the colour of every point comes from
// the selected-frame colour, the merge and split highlights, the highlighted instance, the
// per-point flag byte, the distance and wedge cut-offs and finally the colouring mode. Uniform
// values live in the material's uniform map and are written in place; only a new program cache
// key makes the renderer pick (or build) another program.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "annotation_editor/src/editor_3d/models/visualization_mode.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "platform/scene3d/material.h"

namespace annotation_editor {

// Names of the uniforms the point program declares, in declaration order.
namespace point_uniforms {
inline constexpr const char* kHighlightCategory = "highlightCategory";
inline constexpr const char* kHighlightInstanceId = "highlightInstanceId";
inline constexpr const char* kDistanceFromEgoDistanceSq = "distanceFromEgo_distanceSq";
inline constexpr const char* kFrameIndexInSequence = "frameIndexInSequence";
inline constexpr const char* kSelectedFrameIndexInSequence = "selectedFrameIndexInSequence";
inline constexpr const char* kSelectedFrameColorOverride = "selectedFrameColorOverride";
inline constexpr const char* kAngularHideWedge = "angularHideWedge";
inline constexpr const char* kEgoForwardXY = "egoForwardXY";
inline constexpr const char* kFocusCategory = "focusCategory";
inline constexpr const char* kRecordedRgbAvailable = "recordedRgbAvailable";
}  // namespace point_uniforms

// Lidar point colours shared by the point views.
struct LidarSettings {
  // #FFFF5C00 in alpha, red, green, blue order.
  static constexpr double points_highlightColor_rNormalized = 1.0;
  static constexpr double points_highlightColor_gNormalized = 92.0 / 255.0;
  static constexpr double points_highlightColor_bNormalized = 0.0;
  static constexpr double points_highlightColor_aNormalized = 1.0;
};

// The points material of the lidar point cloud: the renderer's points shader (point size in
// pixels, no attenuation) as a shader material whose compile hook adds the program below.
class PointCloudPointsMaterial : public platform::scene3d::ShaderMaterial {
 public:
  PointCloudPointsMaterial();

  float size() const;
  void setSize(float size);
  bool sizeAttenuation = false;
  // Values a vertex attribute takes while the geometry does not have it.
  std::map<std::string, platform::scene3d::Vec3> defaultAttributeValues;
};

// Layer id to the colouring the layer's shader was last set up for.
using SettingsByLayerId = std::unordered_map<std::string, VisualizationSettings>;

// The GLSL of the highlight colour, as the program writes it.
std::string pointHighlightColorGlsl();

}  // namespace annotation_editor
