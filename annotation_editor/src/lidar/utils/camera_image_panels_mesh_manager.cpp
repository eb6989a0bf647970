#include "annotation_editor/src/lidar/utils/camera_image_panels_mesh_manager.h"

#include <algorithm>

#include "ostrel_common/projection/camera_projection.h"
#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

namespace s3 = platform::scene3d;
using ostrel_common::LidarCameraImage;
using ostrel_common::LidarFrameKey;

namespace {

constexpr int kCellsX = CameraImagePanelsMeshManager::kGridColumns - 1;
constexpr int kCellsY = CameraImagePanelsMeshManager::kGridRows - 1;

bool sameDelta(const std::optional<CameraCalibrationDelta>& a, const std::optional<CameraCalibrationDelta>& b) {
  if (!a || !b) return !a && !b;
  return a->positionDelta == b->positionDelta && a->rotationDelta.coeffs() == b->rotationDelta.coeffs();
}

}  // namespace

CameraImagePanelTransform computeCameraImagePanelTransform(const LidarCameraImage& image, const Rotation& rotation,
                                                           const std::optional<Eigen::Vector3d>& positionDelta,
                                                           const std::optional<Eigen::Quaterniond>& rotationDelta) {
  Eigen::Vector3d position = image.position;
  if (positionDelta) position += *positionDelta;
  Eigen::Quaterniond q = image.heading;
  if (rotationDelta) q = q * *rotationDelta;
  q.normalize();
  if (rotation.yaw != 0) q = Eigen::Quaterniond(Eigen::AngleAxisd(rotation.yaw, Eigen::Vector3d::UnitZ())) * q;
  if (rotation.pitch != 0) q = Eigen::Quaterniond(Eigen::AngleAxisd(rotation.pitch, Eigen::Vector3d::UnitY())) * q;
  if (rotation.roll != 0) q = Eigen::Quaterniond(Eigen::AngleAxisd(rotation.roll, Eigen::Vector3d::UnitX())) * q;
  return {position, q};
}

std::shared_ptr<s3::BufferGeometry> buildCameraImagePanelGeometry(const LidarCameraImage& image, double distance,
                                                                   int height, int width) {
  if (width <= 0 || height <= 0) return nullptr;
  std::vector<float> positions;
  std::vector<float> uvs;
  positions.reserve(CameraImagePanelsMeshManager::kGridColumns * CameraImagePanelsMeshManager::kGridRows * 3);
  for (int i = 0; i <= kCellsY; ++i) {
    for (int j = 0; j <= kCellsX; ++j) {
      const double u = static_cast<double>(j) / kCellsX * width;
      const double v = static_cast<double>(i) / kCellsY * height;
      Eigen::Vector3d p = Eigen::Vector3d::Zero();
      if (const auto d = ostrel_common::unprojectPixelToCameraSpace(image, u, v); d && d->norm() > 0 && d->allFinite()) {
        p = d->normalized() * distance;
      }
      positions.insert(positions.end(), {static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z())});
      uvs.insert(uvs.end(), {static_cast<float>(static_cast<double>(j) / kCellsX),
                             static_cast<float>(1 - static_cast<double>(i) / kCellsY)});
    }
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(kCellsX * kCellsY * 6);
  constexpr std::uint32_t kRow = CameraImagePanelsMeshManager::kGridColumns;
  for (std::uint32_t i = 0; i < kCellsY; ++i) {
    for (std::uint32_t j = 0; j < kCellsX; ++j) {
      const std::uint32_t a = j + i * kRow;
      indices.insert(indices.end(), {a, a + 1, a + kRow + 1, a, a + kRow + 1, a + kRow});
    }
  }
  auto geometry = std::make_shared<s3::BufferGeometry>();
  geometry->setAttribute("position", std::make_shared<s3::BufferAttribute>(std::move(positions), 3));
  geometry->setAttribute("uv", std::make_shared<s3::BufferAttribute>(std::move(uvs), 2));
  geometry->setIndex(std::make_shared<s3::BufferAttribute>(std::move(indices), 1));
  geometry->computeBoundingSphere();
  return geometry;
}

CameraImagePanelsMeshManager::CameraImagePanelsMeshManager(std::vector<LidarFrameKey> displayableSequenceFrames,
                                                           std::vector<LidarFrameKey> initiallyStagedFrames,
                                                           Rotation camerasRotationDelta, bool enabled, double distance,
                                                           double opacity, PanelTextureSizeReader textureSize)
    : FrameStagedMeshManager(std::move(displayableSequenceFrames), std::move(initiallyStagedFrames)),
      camerasRotationDelta_(camerasRotationDelta),
      distance_(distance),
      opacity_(opacity),
      textureSize_(std::move(textureSize)) {
  enabled_ = enabled;
}

CameraImagePanelsMeshManager::FramePanels* CameraImagePanelsMeshManager::frameOf(const LidarFrameKey& key) {
  const auto it = std::find_if(frames_.begin(), frames_.end(), [&key](const auto& f) { return f.key == key; });
  return it == frames_.end() ? nullptr : &*it;
}

const CameraImagePanelsMeshManager::FramePanels* CameraImagePanelsMeshManager::frameOf(const LidarFrameKey& key) const {
  const auto it = std::find_if(frames_.begin(), frames_.end(), [&key](const auto& f) { return f.key == key; });
  return it == frames_.end() ? nullptr : &*it;
}

const std::map<int, CameraImagePanelsMeshManager::PanelEntry>* CameraImagePanelsMeshManager::entriesOf(
    const LidarFrameKey& frame) const {
  const auto* f = frameOf(frame);
  return f ? &f->entries : nullptr;
}

std::optional<PanelImageSize> CameraImagePanelsMeshManager::imageSizeFromTexture(const PanelTexture& texture) const {
  if (!texture || !textureSize_) return std::nullopt;
  try {
    const auto size = textureSize_(*texture);
    if (size && size->width > 0 && size->height > 0) return size;
  } catch (...) {
    ostrel_telemetry::debugPrint("CameraImagePanelsMeshManager: could not read TextureSizeInfo from texture userData: " +
                                 ostrel_telemetry::exceptionText(std::current_exception()));
  }
  return std::nullopt;
}

void CameraImagePanelsMeshManager::applyTransform(s3::Mesh& mesh, const LidarCameraImage& image,
                                                  const std::optional<CameraCalibrationDelta>& delta) const {
  const auto t = computeCameraImagePanelTransform(
      image, camerasRotationDelta_, delta ? std::optional(delta->positionDelta) : std::nullopt,
      delta ? std::optional(delta->rotationDelta) : std::nullopt);
  mesh.position = t.position.cast<float>();
  mesh.setQuaternion(t.rotation);
  mesh.updateMatrixWorld(true);
}

void CameraImagePanelsMeshManager::setMap(PanelEntry& entry, const PanelTexture& texture) {
  if (entry.texture == texture) return;
  entry.material->map = texture;
  ++entry.material->version;
  entry.texture = texture;
}

void CameraImagePanelsMeshManager::rebuildFrame(const LidarFrameKey& key) {
  FramePanels* frame = frameOf(key);
  if (!frame || !frame->images || !frame->textures) return;
  const int n = static_cast<int>(std::min(frame->images->size(), frame->textures->size()));
  const bool shown = enabled_ && isStaged(key);
  auto& entries = frame->entries;

  for (auto it = entries.lower_bound(n); it != entries.end();) {
    if (shown) removeObjectsFromScene({it->second.mesh});
    it->second.material->map.reset();
    it = entries.erase(it);
  }

  Object3DList collected;
  for (int i = 0; i < n; ++i) {
    const LidarCameraImage& image = (*frame->images)[static_cast<std::size_t>(i)];
    const PanelTexture& texture = (*frame->textures)[static_cast<std::size_t>(i)];
    const auto size = imageSizeFromTexture(texture);
    if (!size) continue;
    std::optional<CameraCalibrationDelta> delta;
    if (const auto d = calibrationDeltas_.find(image.sensorId.strUid()); d != calibrationDeltas_.end()) delta = d->second;

    const auto existing = entries.find(i);
    if (existing != entries.end() && existing->second.image == image && existing->second.width == size->width &&
        existing->second.height == size->height && existing->second.distance == distance_) {
      PanelEntry& entry = existing->second;
      if (!sameDelta(entry.calibrationDelta, delta)) {
        applyTransform(*entry.mesh, image, delta);
        entry.calibrationDelta = delta;
      }
      setMap(entry, texture);
      continue;
    }
    auto geometry = buildCameraImagePanelGeometry(image, distance_, size->height, size->width);
    if (!geometry) continue;
    if (existing != entries.end()) {
      PanelEntry& entry = existing->second;
      entry.mesh->geometry = geometry;
      entry.image = image;
      entry.width = size->width;
      entry.height = size->height;
      entry.distance = distance_;
      applyTransform(*entry.mesh, image, delta);
      entry.calibrationDelta = delta;
      setMap(entry, texture);
      continue;
    }
    auto material = std::make_shared<CameraPanelMaterial>();
    material->map = texture;
    material->transparent = true;
    material->opacity = static_cast<float>(opacity_);
    material->depthWrite = false;
    material->side = s3::Side::Double;
    auto mesh = std::make_shared<s3::Mesh>(geometry, material);
    mesh->frustumCulled = false;
    applyTransform(*mesh, image, delta);
    entries[i] = PanelEntry{mesh, material, image, texture, size->width, size->height, distance_, delta};
    if (shown) collected.push_back(mesh);
  }
  addObjectsToScene(collected);
}

void CameraImagePanelsMeshManager::onTexturesChanged(const ImagesByFrame& imagesByFrame,
                                                     const TexturesByFrame& texturesByFrame) {
  for (const auto& frameTextures : texturesByFrame) {
    const LidarFrameKey& key = frameTextures.first;
    const auto& textures = frameTextures.second;
    const auto images = std::find_if(imagesByFrame.begin(), imagesByFrame.end(),
                                     [&key](const auto& e) { return e.first == key; });
    if (images == imagesByFrame.end()) continue;
    FramePanels* frame = frameOf(key);
    if (!frame) {
      frames_.push_back({key, std::nullopt, std::nullopt, {}});
      frame = &frames_.back();
    }
    frame->images = images->second;
    frame->textures = textures;
    rebuildFrame(key);
  }
}

void CameraImagePanelsMeshManager::rebuildFramesWithTextures() {
  for (const auto& frame : frames_) {
    if (frame.textures) rebuildFrame(frame.key);
  }
}

void CameraImagePanelsMeshManager::setCalibrationDeltas(std::map<std::string, CameraCalibrationDelta> deltas) {
  calibrationDeltas_ = std::move(deltas);
  rebuildFramesWithTextures();
}

void CameraImagePanelsMeshManager::setDistance(double distance) {
  if (distance == distance_) return;
  distance_ = distance;
  rebuildFramesWithTextures();
}

void CameraImagePanelsMeshManager::setOpacity(double opacity) {
  if (opacity == opacity_) return;
  opacity_ = opacity;
  for (auto& frame : frames_) {
    for (auto& [index, entry] : frame.entries) {
      entry.material->opacity = static_cast<float>(opacity);
      ++entry.material->version;
    }
  }
}

void CameraImagePanelsMeshManager::setEnabledCameraIndices() { rebuildFramesWithTextures(); }

Object3DList CameraImagePanelsMeshManager::allActivePanelObjects(const std::vector<LidarFrameKey>& keys) const {
  Object3DList out;
  for (const auto& key : keys) {
    if (const auto* frame = frameOf(key)) {
      for (const auto& [index, entry] : frame->entries) out.push_back(entry.mesh);
    }
  }
  return out;
}

Object3DList CameraImagePanelsMeshManager::createInitialScene(const VisualizationSettings&) {
  return enabled_ ? allActivePanelObjects(stagedFrames()) : Object3DList{};
}

void CameraImagePanelsMeshManager::doShowStagedObjects(const std::vector<LidarFrameKey>& keys) {
  addObjectsToScene(allActivePanelObjects(keys));
}

void CameraImagePanelsMeshManager::doHideStagedObjects(const std::vector<LidarFrameKey>& keys) {
  removeObjectsFromScene(allActivePanelObjects(keys));
}

void CameraImagePanelsMeshManager::dispose() {
  // Textures belong to the pool; the panels only let go of them.
  for (auto& frame : frames_) {
    for (auto& [index, entry] : frame.entries) entry.material->map.reset();
  }
  frames_.clear();
  FrameStagedMeshManager::dispose();
}

}  // namespace annotation_editor
