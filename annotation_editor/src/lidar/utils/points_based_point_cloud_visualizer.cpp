#include "annotation_editor/src/lidar/utils/points_based_point_cloud_visualizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "annotation_editor/src/editor_3d/point_cloud/frames_based_visible_points_controller.h"
#include "ostrel_binary/half_float.h"
#include "ostrel_common/models/support/point_cloud_perf_debug.h"
#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

namespace {

using ostrel_common::PointCloudPerfDebug;
using platform::scene3d::Box3f;
using platform::scene3d::BufferAttribute;
using platform::scene3d::BufferGeometry;
using platform::scene3d::Sphere;
using platform::scene3d::Vec2;
using platform::scene3d::Vec3;
using platform::scene3d::Vec4;

constexpr double kPointSizeFactor = 0.02;

std::span<const std::uint16_t> halfsOf(const ostrel_common::LidarData::PointArray& array) {
  if (!array) return {};
  const auto bytes = std::as_const(*array).rawBytes();
  return {reinterpret_cast<const std::uint16_t*>(bytes.data()), bytes.size() / sizeof(std::uint16_t)};
}

std::span<const float> floatsOf(const std::shared_ptr<ostrel_binary::Float32Array>& array) {
  if (!array) return {};
  return std::as_const(*array).view();
}

std::span<const std::uint8_t> colorsOf(const std::shared_ptr<ostrel_binary::Uint8Array>& array) {
  if (!array) return {};
  return std::as_const(*array).view();
}

template <class T>
std::vector<T>& storageOf(BufferAttribute& attribute) {
  return std::get<std::vector<T>>(attribute.storage());
}

// The first `n * 3` values of `source` at the start of a zero-filled array of `capacity * 3`.
template <class T>
std::vector<T> paddedPointArray(std::span<const T> source, int n, int capacity) {
  const std::size_t count = std::min(source.size(), static_cast<std::size_t>(n) * 3);
  std::vector<T> out;
  out.reserve(static_cast<std::size_t>(capacity) * 3);
  out.assign(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(count));
  out.resize(static_cast<std::size_t>(capacity) * 3, T{});  // only the padding is zero-filled
  return out;
}

// The bytes themselves when they hold at least `capacity`, else a zero-filled copy of that size.
std::vector<std::uint8_t> paddedByteArray(std::vector<std::uint8_t> bytes, int capacity) {
  if (bytes.size() >= static_cast<std::size_t>(capacity)) return bytes;
  bytes.resize(static_cast<std::size_t>(capacity), 0);
  return bytes;
}

// Box and enclosing sphere of the first n points; decoded through the half-float tables.
template <class Decode>
void setBoundsOfPoints(BufferGeometry& geometry, int n, const Decode& decode) {
  Box3f box;
  if (n <= 0) {
    geometry.setBoundingBox(box);
    geometry.setBoundingSphere(Sphere{});
    return;
  }
  float mins[3] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                   std::numeric_limits<float>::infinity()};
  float maxs[3] = {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                   -std::numeric_limits<float>::infinity()};
  const std::size_t values = static_cast<std::size_t>(n) * 3;
  for (std::size_t i = 0; i < values; i += 3) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const float v = decode(i + axis);
      if (v < mins[axis]) mins[axis] = v;  // NaN compares false both ways: ignored
      if (v > maxs[axis]) maxs[axis] = v;
    }
  }
  box = Box3f(Vec3(mins[0], mins[1], mins[2]), Vec3(maxs[0], maxs[1], maxs[2]));
  Sphere sphere;
  if (!box.isEmpty()) {
    sphere.center = box.center();
    float maxSq = 0;
    const float cx = sphere.center.x(), cy = sphere.center.y(), cz = sphere.center.z();
    for (std::size_t i = 0; i < values; i += 3) {
      const float dx = decode(i) - cx;
      const float dy = decode(i + 1) - cy;
      const float dz = decode(i + 2) - cz;
      const float sq = dx * dx + dy * dy + dz * dz;
      if (sq > maxSq) maxSq = sq;
    }
    sphere.radius = static_cast<float>(std::sqrt(maxSq));
  }
  geometry.setBoundingBox(box);
  geometry.setBoundingSphere(sphere);
}

void setBoundsFromExtents(BufferGeometry& geometry, const std::vector<double>& e) {
  const Box3f box(Vec3(e[0], e[1], e[2]), Vec3(e[3], e[4], e[5]));
  Sphere sphere;
  sphere.center = box.center();
  sphere.radius = (box.max - sphere.center).norm();
  geometry.setBoundingBox(box);
  geometry.setBoundingSphere(sphere);
}

// Every half-float code's value, built once (256 KiB): bounds passes over a million points
// decode each coordinate twice.
const float* halfToFloatTable() {
  static const std::vector<float> table = [] {
    std::vector<float> values(65536);
    for (std::uint32_t h = 0; h < values.size(); ++h) {
      values[h] = static_cast<float>(ostrel_binary::HalfFloatUtils::fromHalfFloatPreservingNonFinite(static_cast<std::uint16_t>(h)));
    }
    return values;
  }();
  return table.data();
}

void recomputeBoundsForActivePoints(BufferGeometry& geometry, const LidarPointsLayer& layer, int n) {
  const auto& extents = layer.data().knownExtents;
  if (n > 0 && extents && extents->size() == 6) {
    setBoundsFromExtents(geometry, *extents);
    return;
  }
  const auto position = geometry.attribute("position");
  if (position && position->type() == platform::scene3d::ComponentType::Float32) {
    const float* values = storageOf<float>(*position).data();
    setBoundsOfPoints(geometry, n, [values](std::size_t i) { return values[i]; });
    return;
  }
  const std::uint16_t* halfs = position ? storageOf<std::uint16_t>(*position).data() : nullptr;
  const float* table = halfToFloatTable();
  setBoundsOfPoints(geometry, position ? n : 0, [halfs, table](std::size_t i) { return table[halfs[i]]; });
}

// Rewrites half-float points (x, y, z) into (z, -y, x) for sensors that record in other axes.
void remapAxesIfNeeded(LidarPointsLayer& layer) {
  if (layer.data().pointArrayFloat32 || layer.axesRemapped() || !layer.identifier().starts_with("Seyond/")) return;
  if (const auto& array = layer.data().pointArray) {
    const auto bytes = array->rawBytes();
    auto* halfs = reinterpret_cast<std::uint16_t*>(bytes.data());
    const std::size_t count = bytes.size() / sizeof(std::uint16_t) / 3;
    for (std::size_t i = 0; i < count; ++i) {
      std::uint16_t* p = halfs + i * 3;
      const std::uint16_t x = p[0];
      p[0] = p[2];
      p[1] = static_cast<std::uint16_t>(p[1] ^ 0x8000);
      p[2] = x;
    }
  }
  layer.markAxesRemapped();
}

// Bit 0 of the first n bytes from the visibility rules (bits 1 and 2 cleared).
void writeVisibility(std::vector<std::uint8_t>& bytes, int n, std::optional<bool> uniformVisibility,
                     const PointVisibilityFunction& isPointVisible, const LidarPointsLayer& layer) {
  const auto first = bytes.begin();
  if (uniformVisibility) {
    std::fill(first, first + n, *uniformVisibility ? 0 : LidarPointExtraInfoAttribute::kHidden);
    return;
  }
  for (int i = 0; i < n; ++i) bytes[i] = isPointVisible(layer, i) ? 0 : LidarPointExtraInfoAttribute::kHidden;
}

Vec4 overrideVec4(const VisualizationSettings& settings) {
  const auto& v = settings.selectedFrameColorOverrideAsVec4();
  return Vec4(v[0], v[1], v[2], v[3]);
}

float focusCategoryOf(const VisualizationSettings& settings) {
  if (const auto* panoptic = dynamic_cast<const PanopticVisualizationMode*>(settings.visualizationMode().get())) {
    return static_cast<float>(panoptic->focusCategory);
  }
  return -1.0f;
}

Vec4 wedgeOf(const AngularHideFilterState& state) {
  const auto v = state.toShaderUniform();
  return Vec4(v[0], v[1], v[2], v[3]);
}

double msSince(std::int64_t startUs) { return static_cast<double>(PointCloudPerfDebug::nowUs() - startUs) / 1000.0; }

std::string ms1(double ms) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", ms);
  return buffer;
}

}  // namespace

ostrel_common::LidarFrameKey frameKeyOfLayer(const LidarPointsLayer& layer) {
  if (const auto* frameLayer = dynamic_cast<const FramePointsLayer*>(&layer)) return frameLayer->frameKey();
  return {layer.identifier(), 0};
}

int pointCountOf(const LidarPointsLayer& layer) {
  if (const auto& halfs = layer.data().pointArray) return static_cast<int>(halfs->length() / 3);
  if (const auto& floats = layer.data().pointArrayFloat32) return static_cast<int>(floats->length() / 3);
  return 0;
}

std::unique_ptr<PointsBasedPointCloudVisualizer> PointCloudVisualizer::create() {
  return std::make_unique<PointsBasedPointCloudVisualizer>();
}

double PointsBasedPointCloudVisualizer::distanceSqUniformFor(const DistanceFromEgoRulerCubitState& state) {
  if (state.showPointsOutside) return -1.0;
  const double d = state.effectiveFilterDistance().value_or(DistanceFromEgoRulerCubitState::kDefaultDistance);
  return d * d;
}

Vec2 PointsBasedPointCloudVisualizer::egoForwardXY(const std::optional<ostrel_common::LidarSensor>& sensor) {
  if (!sensor) return Vec2(1, 0);
  const auto& q = sensor->headingWithCalibrationDelta();
  const double fx = 1 - 2 * (q.y() * q.y() + q.z() * q.z());
  const double fy = 2 * (q.x() * q.y() + q.w() * q.z());
  const double length = std::sqrt(fx * fx + fy * fy);
  if (length < 1e-6) return Vec2(1, 0);
  return Vec2(fx / length, fy / length);
}

void PointsBasedPointCloudVisualizer::installShaderHooks(PointCloudPointsMaterial& material,
                                                         const VisualizationSettings& settings,
                                                         const ostrel_common::LidarFrameKey& frameKey) {
  // The hooks live inside the material: a raw pointer back to it stays valid while they can run.
  PointCloudPointsMaterial* self = &material;
  material.onBeforeCompile = [self, settings, frameKey](platform::scene3d::ShaderSource& source) {
    updateShaders(*self, source, settings, frameKey);
  };
  material.customProgramCacheKey = [map = settingsByLayerId_, frameKey] {
    return customProgramCacheKey(*map, frameKey);
  };
}

PointObjectPtr PointsBasedPointCloudVisualizer::createObject3dForLayer(const CreateArgs& args) {
  const std::int64_t startUs = PointCloudPerfDebug::nowUs();
  auto& layer = *args.layer;
  const auto frameKey = frameKeyOfLayer(layer);
  const int n = pointCountOf(layer);
  const int capacity = args.capacity && *args.capacity >= n ? *args.capacity : n;
  const bool padded = capacity > n;

  remapAxesIfNeeded(layer);

  auto geometry = std::make_shared<BufferGeometry>();
  if (const auto floats = floatsOf(layer.data().pointArrayFloat32); !floats.empty()) {
    geometry->setAttribute("position",
                           std::make_shared<BufferAttribute>(paddedPointArray<float>(floats, n, capacity), 3));
  } else {
    geometry->setAttribute("position", std::make_shared<BufferAttribute>(
                                           paddedPointArray<std::uint16_t>(halfsOf(layer.data().pointArray), n, capacity),
                                           3, true));
  }
  // Unpadded buffers hold live points only: their bounds are computed over the whole attribute
  // when somebody asks for them.
  if (padded) recomputeBoundsForActivePoints(*geometry, layer, n);

  // Also unpadded: a parameter array shorter than the points (a short intensity file) must not
  // leave the GPU reading past the end of the buffer.
  auto customBytes = paddedByteArray(
      args.customParametersArray.value_or(std::vector<std::uint8_t>(static_cast<std::size_t>(capacity), 0)), capacity);
  geometry->setAttribute("customParam", std::make_shared<BufferAttribute>(std::move(customBytes), 1, false));

  auto extraInfo = std::make_shared<LidarPointExtraInfoAttribute>(capacity);
  writeVisibility(extraInfo->bytes(), n, args.uniformVisibility, args.isPointVisible, layer);
  LidarPointExtraInfoAttribute::setToGeometry(*geometry, extraInfo);

  if (padded) {
    geometry->drawStart = 0;
    geometry->drawCount = n;
  }

  auto material = std::dynamic_pointer_cast<PointCloudPointsMaterial>(args.reuseMaterial);
  if (!material) material = std::make_shared<PointCloudPointsMaterial>();
  material->setSize(static_cast<float>(args.scale * kPointSizeFactor));
  material->sizeAttenuation = false;
  material->vertexColors = true;
  auto& u = material->uniforms;
  u[point_uniforms::kHighlightCategory] =
      static_cast<float>(args.highlightedPointsConfig ? args.highlightedPointsConfig->category : -1);
  u[point_uniforms::kHighlightInstanceId] = static_cast<float>(
      args.highlightedPointsConfig ? args.highlightedPointsConfig->instanceId.value_or(-1) : -1);
  u[point_uniforms::kDistanceFromEgoDistanceSq] = static_cast<float>(distanceSqUniformFor(args.distanceFromEgoRulerCubitState));
  u[point_uniforms::kFrameIndexInSequence] = static_cast<float>(frameKey.index);
  u[point_uniforms::kSelectedFrameIndexInSequence] = static_cast<float>(args.selectedFrame ? args.selectedFrame->index : -1);
  u[point_uniforms::kSelectedFrameColorOverride] = overrideVec4(args.settings);
  u[point_uniforms::kAngularHideWedge] = wedgeOf(args.angularHideFilterState);
  u[point_uniforms::kEgoForwardXY] = egoForwardXY(layer.sensor());
  u[point_uniforms::kFocusCategory] = focusCategoryOf(args.settings);

  syncRecordedRgb(*geometry, *material, layer, n, capacity);

  (*settingsByLayerId_).insert_or_assign(layer.identifier(), args.settings);
  installShaderHooks(*material, args.settings, frameKey);

  auto object = std::make_shared<PointObject>(geometry, material);
  // Our renderer builds one program per key: the mode's uniforms must exist whether or not this
  // material's compile hook ever runs.
  args.settings.visualizationMode()->initUniforms(*material);
  args.settings.visualizationMode()->changeColors(*object, std::nullopt);

  object->position = layer.sensor().positionWithCalibrationDelta().cast<float>();
  object->frustumCulled = false;

  if (args.segmentationData) setCategoriesAndInstanceIds(*object, *args.segmentationData);

  PointCloudPerfDebug::log([&] {
    return "createObject3d frame=" + std::to_string(frameKey.index) + " points=" + std::to_string(n) +
           " bufBytes=" + std::to_string(static_cast<std::int64_t>(n) * 8) +
           " timeUs=" + std::to_string(PointCloudPerfDebug::nowUs() - startUs) + " frustumCulled=false";
  });
  return object;
}

bool PointsBasedPointCloudVisualizer::updateObject3dPointsInPlace(
    const std::optional<std::vector<std::uint8_t>>& customParametersArray, const PointVisibilityFunction& isPointVisible,
    const LidarPointsLayer& layer, PointObject& object, std::optional<bool> uniformVisibility) {
  try {
    if (!object.geometry) return false;
    auto& geometry = *object.geometry;
    const auto position = geometry.attribute("position");
    const auto custom = geometry.attribute("customParam");
    const auto extraInfo = geometry.attribute(LidarPointExtraInfoAttribute::kName);
    if (!position || !custom || !extraInfo) return false;
    auto* customBytes = std::get_if<std::vector<std::uint8_t>>(&custom->storage());
    auto* extraBytes = std::get_if<std::vector<std::uint8_t>>(&extraInfo->storage());
    if (!customBytes || !extraBytes) return false;

    const int capacity = position->count();
    const auto floats = floatsOf(layer.data().pointArrayFloat32);
    const auto halfs = halfsOf(layer.data().pointArray);
    const int n = static_cast<int>((floats.empty() ? halfs.size() : floats.size()) / 3);
    if (n <= 0 || capacity < n || customBytes->size() < static_cast<std::size_t>(n) ||
        extraBytes->size() < static_cast<std::size_t>(n)) {
      return false;
    }

    std::int64_t t = PointCloudPerfDebug::nowUs();
    const std::size_t values = static_cast<std::size_t>(n) * 3;
    if (!floats.empty()) {
      auto* target = std::get_if<std::vector<float>>(&position->storage());
      if (!target) return false;
      std::memcpy(target->data(), floats.data(), values * sizeof(float));
    } else {
      auto* target = std::get_if<std::vector<std::uint16_t>>(&position->storage());
      if (!target || position->type() != platform::scene3d::ComponentType::HalfFloat) return false;
      std::memcpy(target->data(), halfs.data(), values * sizeof(std::uint16_t));
    }
    position->markNeedsUpdate();
    auto* material = dynamic_cast<PointCloudPointsMaterial*>(object.material.get());
    if (material) syncRecordedRgb(geometry, *material, layer, n, capacity);
    const double positionsMs = msSince(t);

    t = PointCloudPerfDebug::nowUs();
    const std::size_t m = customParametersArray ? std::min<std::size_t>(n, customParametersArray->size()) : 0;
    if (m) std::memcpy(customBytes->data(), customParametersArray->data(), m);
    std::fill(customBytes->begin() + static_cast<std::ptrdiff_t>(m), customBytes->begin() + n, 0);
    custom->markNeedsUpdate();
    const double customMs = msSince(t);

    t = PointCloudPerfDebug::nowUs();
    writeVisibility(*extraBytes, n, uniformVisibility, isPointVisible, layer);
    extraInfo->markNeedsUpdate();
    const double extraMs = msSince(t);

    t = PointCloudPerfDebug::nowUs();
    geometry.drawStart = 0;
    geometry.drawCount = n;
    recomputeBoundsForActivePoints(geometry, layer, n);
    const double boundsMs = msSince(t);

    object.position = layer.sensor().positionWithCalibrationDelta().cast<float>();
    if (material) material->uniforms[point_uniforms::kEgoForwardXY] = egoForwardXY(layer.sensor());

    PointCloudPerfDebug::log([&] {
      return "updateInPlace breakdown points=" + std::to_string(n) + " uniformVisibility=" +
             (uniformVisibility ? (*uniformVisibility ? "true" : "false") : "null") + " positionsMs=" + ms1(positionsMs) +
             " customParamsMs=" + ms1(customMs) + " extraInfoMs=" + ms1(extraMs) + " boundsMs=" + ms1(boundsMs);
    });
    PointCloudPerfDebug::log([&] {
      return "updateObject3dPointsInPlace layer=" + layer.identifier() + " points=" + std::to_string(n) +
             " capacity=" + std::to_string(capacity);
    });
    return true;
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrint(std::string("updateObject3dPointsInPlace failed, falling back to recreate: ") +
                                 error.what());
    return false;
  }
}

void PointsBasedPointCloudVisualizer::syncRecordedRgb(BufferGeometry& geometry, PointCloudPointsMaterial& material,
                                                      const LidarPointsLayer& layer, int n, int capacity) {
  const auto colors = colorsOf(layer.data().recordedColors);
  const bool usable = layer.data().recordedColors && n >= 1 && colors.size() == static_cast<std::size_t>(n) * 3;
  auto attribute = geometry.attribute("recordedRgb");
  if (usable && !attribute) {
    attribute = std::make_shared<BufferAttribute>(std::vector<std::uint8_t>(static_cast<std::size_t>(capacity) * 3, 0), 3, true);
    geometry.setAttribute("recordedRgb", attribute);
  }
  if (attribute) {
    auto& bytes = storageOf<std::uint8_t>(*attribute);
    const std::size_t count = std::min(bytes.size(), static_cast<std::size_t>(std::max(n, 0)) * 3);
    if (usable) {
      std::memcpy(bytes.data(), colors.data(), count);
    } else {
      std::fill(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count), 0);
    }
    attribute->markNeedsUpdate();
  }
  material.defaultAttributeValues["recordedRgb"] = Vec3(0, 0, 0);
  material.uniforms[point_uniforms::kRecordedRgbAvailable] = usable ? 1.0f : 0.0f;
}

void PointsBasedPointCloudVisualizer::changeColors(const VisualizationSettings& settings, PointObject& object,
                                                   const LidarPointsLayer& layer,
                                                   const std::optional<std::vector<std::uint8_t>>& parametersArray) {
  if (auto extraInfo = LidarPointExtraInfoAttribute::getExtraInfoAttrFrom(object)) extraInfo->markNeedsUpdate();
  const auto frameKey = frameKeyOfLayer(layer);
  const std::string keyBefore = customProgramCacheKey(*settingsByLayerId_, frameKey);
  (*settingsByLayerId_).insert_or_assign(layer.identifier(), settings);
  auto* material = dynamic_cast<PointCloudPointsMaterial*>(object.material.get());
  if (material) {
    installShaderHooks(*material, settings, frameKey);
    settings.visualizationMode()->initUniforms(*material);
    material->uniforms[point_uniforms::kSelectedFrameColorOverride] = overrideVec4(settings);
    material->uniforms[point_uniforms::kFocusCategory] = focusCategoryOf(settings);
  }
  settings.visualizationMode()->changeColors(object, parametersArray);
  if (material && customProgramCacheKey(*settingsByLayerId_, frameKey) != keyBefore) material->markNeedsUpdate();
}

namespace {
template <class F>
void withPointMaterial(PointObject& object, const F& apply) {
  if (auto* material = dynamic_cast<PointCloudPointsMaterial*>(object.material.get())) apply(*material);
}
}  // namespace

void PointsBasedPointCloudVisualizer::changeSelectedFrameIndex(PointObject& object, std::int64_t frameIndex) {
  withPointMaterial(object, [frameIndex](PointCloudPointsMaterial& m) {
    m.uniforms[point_uniforms::kSelectedFrameIndexInSequence] = static_cast<float>(frameIndex);
  });
}

void PointsBasedPointCloudVisualizer::updateAngularHideFilterConfig(PointObject& object, const AngularHideFilterState& state) {
  withPointMaterial(object, [&state](PointCloudPointsMaterial& m) { m.uniforms[point_uniforms::kAngularHideWedge] = wedgeOf(state); });
}

void PointsBasedPointCloudVisualizer::updateDistanceFromEgoConfig(PointObject& object,
                                                                  const DistanceFromEgoRulerCubitState& state) {
  withPointMaterial(object, [&state](PointCloudPointsMaterial& m) {
    m.uniforms[point_uniforms::kDistanceFromEgoDistanceSq] = static_cast<float>(distanceSqUniformFor(state));
  });
}

void PointsBasedPointCloudVisualizer::updateHighlightedPointsConfig(PointObject& object,
                                                                    const std::optional<HighlightedPointsConfig>& config) {
  withPointMaterial(object, [&config](PointCloudPointsMaterial& m) {
    m.uniforms[point_uniforms::kHighlightCategory] = static_cast<float>(config ? config->category : -1);
    m.uniforms[point_uniforms::kHighlightInstanceId] = static_cast<float>(config ? config->instanceId.value_or(-1) : -1);
  });
}

void PointsBasedPointCloudVisualizer::setCategoriesAndInstanceIds(PointObject& object,
                                                                  const ostrel_common::ListBasedSegmentationData& data) {
  if (!object.geometry) return;
  auto& geometry = *object.geometry;
  // Each replacement continues the old attribute's versions so the renderer uploads it.
  const auto replace = [&geometry](const char* name, std::shared_ptr<BufferAttribute> next) {
    if (const auto old = geometry.attribute(name)) {
      for (std::uint64_t v = 0; v <= old->version(); ++v) next->markNeedsUpdate();
    }
    geometry.setAttribute(name, std::move(next));
  };
  // Labels shorter than the buffers read as 0 for the remaining points, as the visibility
  // rules read them, instead of sending the GPU past the end of the arrays.
  const auto position = geometry.attribute("position");
  const std::size_t minimum = position ? static_cast<std::size_t>(position->count()) : 0;
  auto categories = data.categories;
  auto instanceIds = data.instanceIds;
  if (categories.size() < minimum) categories.resize(minimum, 0);
  if (instanceIds.size() < minimum) instanceIds.resize(minimum, 0);
  replace("category", std::make_shared<BufferAttribute>(std::move(categories), 1, false));
  replace("instanceId", std::make_shared<BufferAttribute>(std::move(instanceIds), 1, false, false));
}

void PointsBasedPointCloudVisualizer::applyCalibrationDelta(
    const std::optional<ostrel_common::LidarToLidarFrameCalibrationParams>& currentParams,
    const std::optional<ostrel_common::LidarToLidarFrameCalibrationParams>& initialParams,
    const ostrel_common::LidarSensor& sensor, PointObject& object) {
  const auto initial = initialParams.value_or(ostrel_common::LidarToLidarFrameCalibrationParams::emptyParams());
  const auto current = currentParams.value_or(initial);
  const Eigen::Quaterniond rotation = (current.rotation * initial.rotation.inverse()).normalized();
  object.setQuaternion(rotation);
  const Eigen::Vector3d translation =
      current.positionDelta + sensor.positionWithCalibrationDelta() - initial.positionDelta;
  object.position = translation.cast<float>();
}

void PointsBasedPointCloudVisualizer::scale(const std::vector<PointObjectPtr>& objects, double scale) {
  for (const auto& object : objects) {
    withPointMaterial(*object, [scale](PointCloudPointsMaterial& m) { m.setSize(static_cast<float>(scale * kPointSizeFactor)); });
  }
}

}  // namespace annotation_editor
