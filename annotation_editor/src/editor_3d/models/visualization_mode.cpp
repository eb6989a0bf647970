#include "annotation_editor/src/editor_3d/models/visualization_mode.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "annotation_editor/src/editor_3d/user_settings/intensity_mode_user_setting_serializer.h"
#include "platform/number_text.h"

namespace annotation_editor {

namespace {

constexpr const char* kNames[] = {"height", "imageProjection", "intensity", "label", "neutral",
                                  "panoptic", "range", "rainbow", "recordedRgb"};

RendererColor fromDisplay(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }

CategoryColors convertPalette(const CategoryPalette& palette) {
  CategoryColors colors;
  colors.reserve(palette.size());
  for (const auto& [id, color] : palette) colors.emplace_back(id, fromDisplay(color));
  return colors;
}

template <class T>
bool sameList(const std::vector<T>& a, const std::vector<T>& b) {
  return a == b;
}

std::atomic<int>& panopticSerialCounter() {
  static std::atomic<int> counter{0};
  return counter;
}

}  // namespace

const char* visualizationModeNameText(VisualizationModeName name) { return kNames[static_cast<int>(name)]; }

std::optional<VisualizationModeName> visualizationModeNameFromText(std::string_view text) {
  for (int i = 0; i < 9; ++i) {
    if (text == kNames[i]) return static_cast<VisualizationModeName>(i);
  }
  return std::nullopt;
}

std::uint32_t colorHex24(const RendererColor& c) {
  const auto channel = [](double v) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(v * 255)); };
  return channel(c.r) << 16 ^ channel(c.g) << 8 ^ channel(c.b);
}

RendererColor rendererColorFromHex24(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1.0};
}

double displayHue0to360(const RendererColor& c) {
  const QColor display = ostrel_common::three::toUiColor(c);
  const double r = display.red() / 255.0, g = display.green() / 255.0, b = display.blue() / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b}), delta = max - min;
  if (delta == 0) return 0;
  double hue;
  if (max == r) {
    hue = 60 * std::fmod((g - b) / delta, 6);
  } else if (max == g) {
    hue = 60 * ((b - r) / delta + 2);
  } else {
    hue = 60 * ((r - g) / delta + 4);
  }
  return hue < 0 ? hue + 360 : hue;
}

LidarIntensityRange::LidarIntensityRange(RendererColor minColor, RendererColor maxColor, double minIntensity,
                                         double minLightness, double maxLightness, double maxIntensity)
    : minIntensity(minIntensity),
      maxIntensity(maxIntensity),
      minColor(minColor),
      maxColor(maxColor),
      minLightness(minLightness),
      maxLightness(maxLightness),
      minIntensityNormalized(minIntensity / 255),
      maxIntensityNormalized(maxIntensity / 255),
      minIntensityPercent(static_cast<int>(minIntensity / 255 * 100)),
      maxIntensityPercent(static_cast<int>(maxIntensity / 255 * 100)),
      intensitySpan(maxIntensity - minIntensity),
      minLightnessFraction(minLightness / 100),
      maxLightnessFraction(maxLightness / 100),
      lightnessSpan((maxLightness - minLightness) / 100) {}

QColor LidarIntensityRange::midDisplayColor() const {
  const auto mid = [](double a, double b) { return a + (b - a) * 0.5; };
  return ostrel_common::three::toUiColor({mid(minColor.r, maxColor.r), mid(minColor.g, maxColor.g),
                                          mid(minColor.b, maxColor.b), mid(minColor.a, maxColor.a)});
}

RendererColor VisualizationMode::fallbackColor() { return rendererColorFromHex24(0x888888); }

bool sameMode(const VisualizationModePtr& a, const VisualizationModePtr& b) {
  if (a == b) return true;
  return a && b && a->equals(*b);
}

bool NeutralVisualizationMode::equals(const VisualizationMode& other) const {
  const auto* o = dynamic_cast<const NeutralVisualizationMode*>(&other);
  return o && o->color.r == color.r && o->color.g == color.g && o->color.b == color.b;
}

LabelVisualizationMode::LabelVisualizationMode(const CategoryPalette& palette) : categoryColors(convertPalette(palette)) {}

bool LabelVisualizationMode::equals(const VisualizationMode& other) const {
  const auto* o = dynamic_cast<const LabelVisualizationMode*>(&other);
  return o && sameList(o->categoryColors, categoryColors);
}

PanopticVisualizationMode::PanopticVisualizationMode(const std::optional<CategoryPalette>& palette, int focusCategory)
    : categoryColors(palette ? convertPalette(*palette) : defaultPalette()),
      focusCategory(focusCategory),
      instanceSerial(panopticSerialCounter().fetch_add(1)) {}

CategoryColors PanopticVisualizationMode::defaultPalette() {
  CategoryColors colors;
  for (int i = 0; i < 50; ++i) {
    const double hue = std::fmod(i * 0.618033988749895, 1.0) * 360;
    const QColor display = QColor::fromHsvF(static_cast<float>(hue / 360), 0.8f, 0.9f, 1.0f).toRgb();
    // The display colour carries 8 bits a channel; the renderer colour copies it with alpha 1.
    colors.emplace_back(i, RendererColor{display.red() / 255.0, display.green() / 255.0, display.blue() / 255.0, 1.0});
  }
  return colors;
}

bool PanopticVisualizationMode::equals(const VisualizationMode& other) const {
  const auto* o = dynamic_cast<const PanopticVisualizationMode*>(&other);
  return o && sameList(o->categoryColors, categoryColors) && o->focusCategory == focusCategory &&
         o->instanceSerial == instanceSerial;
}

std::vector<LidarIntensityRange> LidarIntensityVisualizationMode::defaultRanges() {
  const auto c = rendererColorFromHex24;
  return {LidarIntensityRange(c(0x0000FF), c(0x00FF00), 0, 85, 74, 8),
          LidarIntensityRange(c(0x00FF00), c(0xFFFF00), 8, 74, 62, 34),
          LidarIntensityRange(c(0xFFFF00), c(0xFF0000), 34, 62, 50, 255)};
}

std::shared_ptr<const LidarIntensityVisualizationMode> LidarIntensityVisualizationMode::fallback() {
  static const auto mode = std::make_shared<const LidarIntensityVisualizationMode>(defaultRanges());
  return mode;
}

const std::string& LidarIntensityVisualizationMode::shaderKeyText() const {
  if (!shaderKeyText_) {
    std::string text;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      const auto& r = ranges[i];
      if (i > 0) text += "-";
      text += platform::doubleToText(r.minIntensity) + "|" + platform::doubleToText(r.maxIntensity) + "|" +
              std::to_string(colorHex24(r.minColor)) + "|" + std::to_string(colorHex24(r.maxColor));
    }
    shaderKeyText_ = std::move(text);
  }
  return *shaderKeyText_;
}

bool LidarIntensityVisualizationMode::equals(const VisualizationMode& other) const {
  const auto* o = dynamic_cast<const LidarIntensityVisualizationMode*>(&other);
  return o && o->ranges == ranges;
}

ImageProjectionVisualizationMode::ImageProjectionVisualizationMode(
    std::shared_ptr<const CameraTexturesProvider> texturesProvider, bool preferSharpestCamera)
    : texturesProvider(std::move(texturesProvider)), preferSharpestCamera(preferSharpestCamera) {}

void ImageProjectionVisualizationMode::updateCameraCalibrationData(std::optional<ostrel_common::LidarCameraImage> image,
                                                                   std::optional<Eigen::Vector3d> translation,
                                                                   std::optional<Eigen::Quaterniond> rotation) const {
  calibrationImage_ = std::move(image);
  CameraCalibrationAdjustment next = calibrationAdjustment_;
  if (translation) {
    next.dx = translation->x();
    next.dy = translation->y();
    next.dz = translation->z();
  }
  if (rotation) {
    next.qx = rotation->x();
    next.qy = rotation->y();
    next.qz = rotation->z();
    next.qw = rotation->w();
  }
  calibrationAdjustment_ = next;
}

int ImageProjectionVisualizationMode::cameraCountFor(const ostrel_common::LidarFrameKey& key) const {
  const auto it = cameraCounts_.find(key);
  return it == cameraCounts_.end() ? 0 : it->second;
}

bool ImageProjectionVisualizationMode::equals(const VisualizationMode& other) const {
  const auto* o = dynamic_cast<const ImageProjectionVisualizationMode*>(&other);
  return o && o->texturesProvider == texturesProvider && o->preferSharpestCamera == preferSharpestCamera;
}

RainbowVisualizationMode::RainbowVisualizationMode(ostrel_common::IndicesInclusiveRange frameRange,
                                                   std::vector<LidarIntensityRange> intensityRanges)
    : frameRange(frameRange),
      intensityRanges(std::move(intensityRanges)),
      hue0to360ByIndex(frameRange, displayHue0to360(fallbackColor())) {
  const std::int64_t count = frameRange.count();
  const std::int64_t n = std::min<std::int64_t>(count, 6);
  for (std::int64_t p = 0; p < count; ++p) {
    const double hue = static_cast<double>(p % n) / static_cast<double>(n) * 360;
    hue0to360ByIndex.setAtFrameIndex(frameRange.start() + p, hue);
    uniqueKeyForShaders += std::to_string(p) + "_" + std::to_string(static_cast<std::int64_t>(hue)) + "|";
  }
  for (std::size_t i = 0; i < this->intensityRanges.size(); ++i) {
    const auto& r = this->intensityRanges[i];
    if (i > 0) uniqueKeyForShaders += "-";
    uniqueKeyForShaders += platform::doubleToText(r.minIntensity) + "|" + platform::doubleToText(r.maxIntensity) + "|" +
                           platform::doubleToText(r.minLightness) + "|" + platform::doubleToText(r.maxLightness);
  }
}

double RainbowVisualizationMode::fallbackLightness100MaxFromColor(const RendererColor& color, bool isLowerLimit) {
  const double hue = displayHue0to360(color);
  if (hue < 30 || hue >= 330) return 50;
  if (hue < 90) return 62;
  if (hue < 210) return 74;
  return isLowerLimit ? 85 : 74;
}

bool RainbowVisualizationMode::equals(const VisualizationMode& other) const {
  const auto* o = dynamic_cast<const RainbowVisualizationMode*>(&other);
  if (!o || o->intensityRanges != intensityRanges || o->hue0to360ByIndex.count() != hue0to360ByIndex.count()) {
    return false;
  }
  return o->frameRange == frameRange && o->hue0to360ByIndex.equals(hue0to360ByIndex);
}

VisualizationSettings::VisualizationSettings(const std::vector<VisualizationModePtr>& availableModes,
                                             std::optional<RendererColor> selectedFrameColorOverride,
                                             VisualizationModePtr visualizationMode)
    : visualizationMode_(std::move(visualizationMode)), override_(selectedFrameColorOverride) {
  for (const auto& mode : availableModes) {
    if (!mode) continue;
    const bool present = std::any_of(available_.begin(), available_.end(),
                                     [&mode](const VisualizationModePtr& m) { return m->orderKey() == mode->orderKey(); });
    if (!present) available_.push_back(mode);
  }
  std::stable_sort(available_.begin(), available_.end(),
                   [](const VisualizationModePtr& a, const VisualizationModePtr& b) { return a->orderKey() < b->orderKey(); });
}

const std::array<double, 4>& VisualizationSettings::selectedFrameColorOverrideAsVec4() const {
  if (!overrideVec4_) {
    overrideVec4_ = override_ ? std::array<double, 4>{override_->r, override_->g, override_->b, override_->a}
                              : std::array<double, 4>{0, 0, 0, 0};
  }
  return *overrideVec4_;
}

VisualizationSettings VisualizationSettings::copyWith(const CopyArgs& args) const {
  return VisualizationSettings(args.availableVisualizationModes.value_or(available_),
                               ostrel_common::applyNullable(args.selectedFrameColorOverride, override_),
                               args.visualizationMode ? args.visualizationMode : visualizationMode_);
}

bool VisualizationSettings::operator==(const VisualizationSettings& o) const {
  if (!sameMode(visualizationMode_, o.visualizationMode_) || override_ != o.override_ ||
      available_.size() != o.available_.size()) {
    return false;
  }
  for (std::size_t i = 0; i < available_.size(); ++i) {
    if (!sameMode(available_[i], o.available_[i])) return false;
  }
  return true;
}

std::string VisualizationModeToQueryParamsSerializer::toQueryParamsString(const VisualizationMode& mode) {
  const std::string name = visualizationModeNameText(mode.modeName());
  if (const auto* ranges = dynamic_cast<const UsesIntensityRanges*>(&mode)) {
    return name + "||" + IntensityModeUserSettingSerializer::encodeToString(ranges->intensityRangesList());
  }
  return name;
}

std::optional<VisualizationModeQueryParamsDefinition> VisualizationModeToQueryParamsSerializer::fromQueryParamsString(
    const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const auto separator = text->find("||");
  const auto name = visualizationModeNameFromText(std::string_view(*text).substr(0, separator));
  if (!name) return std::nullopt;
  if (separator == std::string::npos) return VisualizationModeQueryParamsDefinition{*name, std::nullopt};
  const auto rest = text->substr(separator + 2);
  return VisualizationModeQueryParamsDefinition{*name, rest.substr(0, rest.find("||"))};
}

}  // namespace annotation_editor
