#pragma once
// The camera images of each lidar frame shown inside the 3D scene: every image is draped over a
// patch of the sphere of the panel distance around its camera, shaped by the camera's own lens
// so that it lines up with the point cloud. Panels are staged per frame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/editor_3d/models/camera_pose.h"
#include "annotation_editor/src/lidar/utils/frame_staged_mesh_manager.h"
#include "ostrel_common/loaders/texture_pool.h"
#include "ostrel_common/models/lidar_camera_image/lidar_camera_image.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

struct PanelImageSize {
  int width = 0;
  int height = 0;
  bool operator==(const PanelImageSize&) const = default;
};

using PanelTexture = std::shared_ptr<ostrel_common::GpuTexture>;
// The original size of a pooled texture's image (from its size information), when known.
using PanelTextureSizeReader = std::function<std::optional<PanelImageSize>(const ostrel_common::GpuTexture&)>;

struct CameraCalibrationDelta {
  Eigen::Vector3d positionDelta = Eigen::Vector3d::Zero();
  Eigen::Quaterniond rotationDelta = Eigen::Quaterniond::Identity();
};

struct CameraImagePanelTransform {
  Eigen::Vector3d position;
  Eigen::Quaterniond rotation;
};

// The panel's place: the camera's position plus the delta, its heading turned by the delta and
// then by the viewer's fixed rotation (yaw about z, pitch about y, roll about x, in that order).
CameraImagePanelTransform computeCameraImagePanelTransform(const ostrel_common::LidarCameraImage& image,
                                                           const Rotation& rotation,
                                                           const std::optional<Eigen::Vector3d>& positionDelta,
                                                           const std::optional<Eigen::Quaterniond>& rotationDelta);
// A 65 x 49 vertex grid over the image, each vertex on the pixel's camera ray at `distance` from
// the camera (the camera centre where the lens has no ray); none for a non-positive size.
std::shared_ptr<platform::scene3d::BufferGeometry> buildCameraImagePanelGeometry(
    const ostrel_common::LidarCameraImage& image, double distance, int height, int width);

// An unlit, textured panel material: the map is the pooled camera texture.
class CameraPanelMaterial : public platform::scene3d::BasicMaterial {
 public:
  PanelTexture map;
  std::uint64_t version = 0;  // raised when the map or opacity changes
};

class CameraImagePanelsMeshManager : public FrameStagedMeshManager {
 public:
  static constexpr int kGridColumns = 65;
  static constexpr int kGridRows = 49;

  struct PanelEntry {
    std::shared_ptr<platform::scene3d::Mesh> mesh;
    std::shared_ptr<CameraPanelMaterial> material;
    ostrel_common::LidarCameraImage image;
    PanelTexture texture;
    int width = 0;
    int height = 0;
    double distance = 0;
    std::optional<CameraCalibrationDelta> calibrationDelta;
  };
  using ImagesByFrame = std::vector<std::pair<ostrel_common::LidarFrameKey, std::vector<ostrel_common::LidarCameraImage>>>;
  using TexturesByFrame = std::vector<std::pair<ostrel_common::LidarFrameKey, std::vector<PanelTexture>>>;

  CameraImagePanelsMeshManager(std::vector<ostrel_common::LidarFrameKey> displayableSequenceFrames,
                               std::vector<ostrel_common::LidarFrameKey> initiallyStagedFrames,
                               Rotation camerasRotationDelta, bool enabled, double distance, double opacity,
                               PanelTextureSizeReader textureSize);

  void onTexturesChanged(const ImagesByFrame& imagesByFrame, const TexturesByFrame& texturesByFrame);
  // Keyed by the camera's sensor id text.
  void setCalibrationDeltas(std::map<std::string, CameraCalibrationDelta> deltas);
  void setDistance(double distance);
  void setOpacity(double opacity);
  // Back to every camera.
  void setEnabledCameraIndices();
  Object3DList createInitialScene(const VisualizationSettings&) override;
  void dispose() override;

  const std::map<int, PanelEntry>* entriesOf(const ostrel_common::LidarFrameKey& frame) const;

 protected:
  void doShowStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) override;
  void doHideStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) override;

 private:
  std::optional<PanelImageSize> imageSizeFromTexture(const PanelTexture& texture) const;
  Object3DList allActivePanelObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) const;
  void rebuildFrame(const ostrel_common::LidarFrameKey& key);
  void rebuildFramesWithTextures();
  void applyTransform(platform::scene3d::Mesh& mesh, const ostrel_common::LidarCameraImage& image,
                      const std::optional<CameraCalibrationDelta>& delta) const;
  static void setMap(PanelEntry& entry, const PanelTexture& texture);

  // One frame's camera images, their textures (same order) and its panels by camera index.
  struct FramePanels {
    ostrel_common::LidarFrameKey key;
    std::optional<std::vector<ostrel_common::LidarCameraImage>> images;
    std::optional<std::vector<PanelTexture>> textures;
    std::map<int, PanelEntry> entries;
  };
  FramePanels* frameOf(const ostrel_common::LidarFrameKey& key);
  const FramePanels* frameOf(const ostrel_common::LidarFrameKey& key) const;

  std::vector<FramePanels> frames_;
  Rotation camerasRotationDelta_;
  double distance_;
  double opacity_;
  PanelTextureSizeReader textureSize_;
  std::map<std::string, CameraCalibrationDelta> calibrationDeltas_;
};

}  // namespace annotation_editor
