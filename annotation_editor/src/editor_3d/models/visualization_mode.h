#pragma once
// The point colouring modes of the 3D views: nine immutable kinds with their parameters and value
// equality, the intensity heat-map band, a view's set of available modes, and the page-address
// form of a mode ("mode" query parameter).
#include <QColor>
#include <QSize>
#include <array>
#include <unordered_map>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ostrel_common/models/lidar_camera_image/lidar_camera_image.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "ostrel_common/models/support/nullable.h"
#include "ostrel_common/projection/three_conversions.h"

namespace platform::scene3d {
class ShaderMaterial;
class Drawable;
}  // namespace platform::scene3d

namespace annotation_editor {

using RendererColor = ostrel_common::three::Color;

// Order is the member index (part of the point renderer's program key).
enum class VisualizationModeName { height, imageProjection, intensity, label, neutral, panoptic, range, rainbow, recordedRgb };
const char* visualizationModeNameText(VisualizationModeName name);
std::optional<VisualizationModeName> visualizationModeNameFromText(std::string_view text);

// trunc(r*255) << 16 ^ trunc(g*255) << 8 ^ trunc(b*255).
std::uint32_t colorHex24(const RendererColor& c);
RendererColor rendererColorFromHex24(std::uint32_t rgb);
// HSL hue in degrees of the colour as displayed (8 bits a channel); 0 for greys.
double displayHue0to360(const RendererColor& c);

class LidarIntensityRange {
 public:
  LidarIntensityRange(RendererColor minColor, RendererColor maxColor, double minIntensity, double minLightness,
                      double maxLightness, double maxIntensity);

  double minIntensity, maxIntensity;
  RendererColor minColor, maxColor;
  double minLightness, maxLightness;
  double minIntensityNormalized, maxIntensityNormalized;
  int minIntensityPercent, maxIntensityPercent;
  double intensitySpan;
  double minLightnessFraction, maxLightnessFraction;
  double lightnessSpan;

  QColor midDisplayColor() const;
  QColor minDisplayColor() const { return ostrel_common::three::toUiColor(minColor); }
  QColor maxDisplayColor() const { return ostrel_common::three::toUiColor(maxColor); }
  bool operator==(const LidarIntensityRange& o) const {
    return minIntensity == o.minIntensity && maxIntensity == o.maxIntensity && minColor == o.minColor &&
           maxColor == o.maxColor && minLightness == o.minLightness && maxLightness == o.maxLightness;
  }
};

class VisualizationMode {
 public:
  virtual ~VisualizationMode() = default;
  virtual VisualizationModeName modeName() const = 0;
  virtual const char* title() const = 0;
  // Position in a view's set of modes (one mode per class).
  virtual int orderKey() const = 0;
  // Same class and equal properties.
  virtual bool equals(const VisualizationMode& other) const = 0;
  // Renderer colour of 0x888888, for points a mode cannot otherwise colour.
  static RendererColor fallbackColor();

  // The colouring snippet (defines `vec4 getColor(float value)`) for one frame's point object,
  // cached process-wide by mode name and cache key.
  std::string glslFunctionGetColor(const ostrel_common::LidarFrameKey& frameKey,
                                   platform::scene3d::ShaderMaterial& material) const;
  // Changes whenever the snippet text would change.
  virtual std::uint64_t shaderSourceCacheKey(const ostrel_common::LidarFrameKey& frameKey) const = 0;
  // Adds the mode's uniforms to a freshly built point material.
  virtual void initUniforms(platform::scene3d::ShaderMaterial& material) const;
  // Puts the per-point parameter bytes (one per point) into the object's "customParam" attribute
  // and refreshes the mode's uniforms.
  virtual void changeColors(platform::scene3d::Drawable& object, const std::optional<std::vector<std::uint8_t>>& parametersArray) const;

 protected:
  virtual std::string buildGetColorSnippet(const ostrel_common::LidarFrameKey& frameKey,
                                           platform::scene3d::ShaderMaterial& material) const = 0;
};
using VisualizationModePtr = std::shared_ptr<const VisualizationMode>;
bool sameMode(const VisualizationModePtr& a, const VisualizationModePtr& b);

class NeutralVisualizationMode final : public VisualizationMode {
 public:
  explicit NeutralVisualizationMode(RendererColor color) : color(color) {}
  static std::shared_ptr<const NeutralVisualizationMode> withContext() { return std::make_shared<NeutralVisualizationMode>(rendererColorFromHex24(0xFFFFFF)); }
  RendererColor color;
  VisualizationModeName modeName() const override { return VisualizationModeName::neutral; }
  const char* title() const override { return "Neutral"; }
  int orderKey() const override { return 3; }
  bool equals(const VisualizationMode& other) const override;
  std::uint64_t shaderSourceCacheKey(const ostrel_common::LidarFrameKey& frameKey) const override;

 protected:
  std::string buildGetColorSnippet(const ostrel_common::LidarFrameKey& frameKey,
                                   platform::scene3d::ShaderMaterial& material) const override;
};

// Height (z) or range (distance from the origin) between two bounds in metres.
template <VisualizationModeName Name, int Order>
class BoundsVisualizationMode final : public VisualizationMode {
 public:
  BoundsVisualizationMode(double lowerBound, double upperBound) : lowerBound(lowerBound), upperBound(upperBound) {}
  double lowerBound, upperBound;
  VisualizationModeName modeName() const override { return Name; }
  const char* title() const override { return Name == VisualizationModeName::height ? "Height (Z)" : "Range"; }
  int orderKey() const override { return Order; }
  bool equals(const VisualizationMode& other) const override {
    const auto* o = dynamic_cast<const BoundsVisualizationMode*>(&other);
    return o && o->lowerBound == lowerBound && o->upperBound == upperBound;
  }
  std::uint64_t shaderSourceCacheKey(const ostrel_common::LidarFrameKey&) const override { return 1; }
  void initUniforms(platform::scene3d::ShaderMaterial& material) const override;
  void changeColors(platform::scene3d::Drawable& object,
                    const std::optional<std::vector<std::uint8_t>>& parametersArray) const override;
  // "heightColorBounds" or "rangeColorBounds".
  static const char* boundsUniformName() { return Name == VisualizationModeName::height ? "heightColorBounds" : "rangeColorBounds"; }

 protected:
  std::string buildGetColorSnippet(const ostrel_common::LidarFrameKey& frameKey,
                                   platform::scene3d::ShaderMaterial& material) const override;
};
using HeightVisualizationMode = BoundsVisualizationMode<VisualizationModeName::height, 6>;
using RangeVisualizationMode = BoundsVisualizationMode<VisualizationModeName::range, 7>;

// Category id to colour, in the given order.
using CategoryPalette = std::vector<std::pair<int, QColor>>;
using CategoryColors = std::vector<std::pair<int, RendererColor>>;

class LabelVisualizationMode final : public VisualizationMode {
 public:
  explicit LabelVisualizationMode(const CategoryPalette& palette);
  CategoryColors categoryColors;
  VisualizationModeName modeName() const override { return VisualizationModeName::label; }
  const char* title() const override { return "Labels"; }
  int orderKey() const override { return 0; }
  bool equals(const VisualizationMode& other) const override;
  std::uint64_t shaderSourceCacheKey(const ostrel_common::LidarFrameKey& frameKey) const override;

 protected:
  std::string buildGetColorSnippet(const ostrel_common::LidarFrameKey& frameKey,
                                   platform::scene3d::ShaderMaterial& material) const override;
};

class PanopticVisualizationMode final : public VisualizationMode {
 public:
  // Without a palette the default one of 50 golden-ratio hues; a negative focus means none.
  PanopticVisualizationMode(const std::optional<CategoryPalette>& palette, int focusCategory);
  static CategoryColors defaultPalette();
  CategoryColors categoryColors;
  int focusCategory;
  int instanceSerial;  // every construction takes the next number: separately built modes differ
  VisualizationModeName modeName() const override { return VisualizationModeName::panoptic; }
  const char* title() const override { return "Panoptic"; }
  int orderKey() const override { return 5; }
  bool equals(const VisualizationMode& other) const override;
  void initUniforms(platform::scene3d::ShaderMaterial& material) const override;
  std::uint64_t shaderSourceCacheKey(const ostrel_common::LidarFrameKey& frameKey) const override;

 protected:
  std::string buildGetColorSnippet(const ostrel_common::LidarFrameKey& frameKey,
                                   platform::scene3d::ShaderMaterial& material) const override;
};

class UsesIntensityRanges {
 public:
  virtual ~UsesIntensityRanges() = default;
  virtual const std::vector<LidarIntensityRange>& intensityRangesList() const = 0;
  virtual VisualizationModePtr copyWithNewRanges(std::vector<LidarIntensityRange> ranges) const = 0;
};

class LidarIntensityVisualizationMode final : public VisualizationMode, public UsesIntensityRanges {
 public:
  explicit LidarIntensityVisualizationMode(std::vector<LidarIntensityRange> ranges) : ranges(std::move(ranges)) {}
  static std::shared_ptr<const LidarIntensityVisualizationMode> fallback();
  static std::vector<LidarIntensityRange> defaultRanges();
  std::vector<LidarIntensityRange> ranges;
  // Each range as min|max|minColor24|maxColor24, joined by "-"; built on first use.
  const std::string& shaderKeyText() const;
  const std::vector<LidarIntensityRange>& intensityRangesList() const override { return ranges; }
  VisualizationModePtr copyWithNewRanges(std::vector<LidarIntensityRange> newRanges) const override {
    return std::make_shared<LidarIntensityVisualizationMode>(std::move(newRanges));
  }
  VisualizationModeName modeName() const override { return VisualizationModeName::intensity; }
  const char* title() const override { return "Intensity Heatmap"; }
  int orderKey() const override { return 1; }
  bool equals(const VisualizationMode& other) const override;
  std::uint64_t shaderSourceCacheKey(const ostrel_common::LidarFrameKey& frameKey) const override;

 protected:
  std::string buildGetColorSnippet(const ostrel_common::LidarFrameKey& frameKey,
                                   platform::scene3d::ShaderMaterial& material) const override;

 public:

 private:
  mutable std::optional<std::string> shaderKeyText_;
};

// A camera image loaded for projection, with what the texture pool records about it.
struct CameraTexture {
  std::string imageUrl;                      // the address the image was loaded from
  std::optional<QSize> originalImageSize;    // pixels; absent when the size is unknown
  bool isKtxTexture = false;                 // block-compressed (linear colour, not flipped)
};

// A camera calibration record: translation and rotation quaternion; identity by default.
struct CameraCalibrationAdjustment {
  double dx = 0, dy = 0, dz = 0;
  double qx = 0, qy = 0, qz = 0, qw = 1;
  bool operator==(const CameraCalibrationAdjustment&) const = default;
};
// The camera textures loaded for a frame, or none.
using CameraTexturesProvider = std::function<std::optional<std::vector<std::shared_ptr<const CameraTexture>>>(
    const ostrel_common::LidarFrameKey&)>;

class ImageProjectionVisualizationMode final : public VisualizationMode {
 public:
  explicit ImageProjectionVisualizationMode(std::shared_ptr<const CameraTexturesProvider> texturesProvider,
                                            bool preferSharpestCamera = false);
  static constexpr double kMinDepth = 0.1;
  static constexpr double kMaxDepth = 2000.0;
  std::shared_ptr<const CameraTexturesProvider> texturesProvider;  // compared by identity
  bool preferSharpestCamera;

  // Working state of an interactive calibration; not part of equality.
  const CameraCalibrationAdjustment& calibrationAdjustment() const { return calibrationAdjustment_; }
  const std::optional<ostrel_common::LidarCameraImage>& calibrationImage() const { return calibrationImage_; }
  void updateCameraCalibrationData(std::optional<ostrel_common::LidarCameraImage> image,
                                   std::optional<Eigen::Vector3d> translation,
                                   std::optional<Eigen::Quaterniond> rotation) const;
  int cameraCountFor(const ostrel_common::LidarFrameKey& key) const;
  void setCameraCount(const ostrel_common::LidarFrameKey& key, int count) const { cameraCounts_[key] = count; }

  VisualizationModeName modeName() const override { return VisualizationModeName::imageProjection; }
  const char* title() const override { return "Image Projection"; }
  int orderKey() const override { return 2; }
  bool equals(const VisualizationMode& other) const override;
  std::uint64_t shaderSourceCacheKey(const ostrel_common::LidarFrameKey& frameKey) const override;

 protected:
  std::string buildGetColorSnippet(const ostrel_common::LidarFrameKey& frameKey,
                                   platform::scene3d::ShaderMaterial& material) const override;

 public:

 private:
  mutable CameraCalibrationAdjustment calibrationAdjustment_;
  mutable std::optional<ostrel_common::LidarCameraImage> calibrationImage_;
  mutable std::unordered_map<ostrel_common::LidarFrameKey, int> cameraCounts_;
};

class RainbowVisualizationMode final : public VisualizationMode, public UsesIntensityRanges {
 public:
  RainbowVisualizationMode(ostrel_common::IndicesInclusiveRange frameRange, std::vector<LidarIntensityRange> intensityRanges);
  // Default lightness in percent of a band limit colour, from its hue.
  static double fallbackLightness100MaxFromColor(const RendererColor& color, bool isLowerLimit);

  ostrel_common::IndicesInclusiveRange frameRange;
  std::vector<LidarIntensityRange> intensityRanges;
  ostrel_common::FrameIndexInSequenceBasedList<double> hue0to360ByIndex;
  std::string uniqueKeyForShaders;

  const std::vector<LidarIntensityRange>& intensityRangesList() const override { return intensityRanges; }
  VisualizationModePtr copyWithNewRanges(std::vector<LidarIntensityRange> ranges) const override {
    return std::make_shared<RainbowVisualizationMode>(frameRange, std::move(ranges));
  }
  VisualizationModeName modeName() const override { return VisualizationModeName::rainbow; }
  const char* title() const override { return "Unique by frame"; }
  int orderKey() const override { return 4; }
  bool equals(const VisualizationMode& other) const override;
  std::uint64_t shaderSourceCacheKey(const ostrel_common::LidarFrameKey& frameKey) const override;

 protected:
  std::string buildGetColorSnippet(const ostrel_common::LidarFrameKey& frameKey,
                                   platform::scene3d::ShaderMaterial& material) const override;
};

class RecordedRgbVisualizationMode final : public VisualizationMode {
 public:
  VisualizationModeName modeName() const override { return VisualizationModeName::recordedRgb; }
  const char* title() const override { return "RGB"; }
  int orderKey() const override { return 8; }
  bool equals(const VisualizationMode& other) const override {
    return dynamic_cast<const RecordedRgbVisualizationMode*>(&other) != nullptr;
  }
  std::uint64_t shaderSourceCacheKey(const ostrel_common::LidarFrameKey& frameKey) const override;

 protected:
  std::string buildGetColorSnippet(const ostrel_common::LidarFrameKey& frameKey,
                                   platform::scene3d::ShaderMaterial& material) const override;
};

// The colouring-mode set of a view: the current mode, the offered modes (one per class, in the
// fixed class order) and an optional colour for the selected frame's points.
class VisualizationSettings {
 public:
  // Later modes of a class already present are not added.
  VisualizationSettings(const std::vector<VisualizationModePtr>& availableModes,
                        std::optional<RendererColor> selectedFrameColorOverride, VisualizationModePtr visualizationMode);

  const VisualizationModePtr& visualizationMode() const { return visualizationMode_; }
  const std::vector<VisualizationModePtr>& availableVisualizationModes() const { return available_; }
  const std::optional<RendererColor>& selectedFrameColorOverride() const { return override_; }
  // (r, g, b, a) of the override, (0, 0, 0, 0) without one; computed on first read.
  const std::array<double, 4>& selectedFrameColorOverrideAsVec4() const;

  struct CopyArgs {
    std::optional<std::vector<VisualizationModePtr>> availableVisualizationModes;
    std::optional<ostrel_common::Nullable<RendererColor>> selectedFrameColorOverride;
    VisualizationModePtr visualizationMode;
  };
  VisualizationSettings copyWith(const CopyArgs& args) const;
  bool operator==(const VisualizationSettings& o) const;

 private:
  VisualizationModePtr visualizationMode_;
  std::vector<VisualizationModePtr> available_;
  std::optional<RendererColor> override_;
  mutable std::optional<std::array<double, 4>> overrideVec4_;
};

struct VisualizationModeQueryParamsDefinition {
  VisualizationModeName modeName;
  std::optional<std::string> settings;
  bool operator==(const VisualizationModeQueryParamsDefinition&) const = default;
};

struct VisualizationModeToQueryParamsSerializer {
  static std::string toQueryParamsString(const VisualizationMode& mode);
  static std::optional<VisualizationModeQueryParamsDefinition> fromQueryParamsString(const std::optional<std::string>& text);
};

}  // namespace annotation_editor
