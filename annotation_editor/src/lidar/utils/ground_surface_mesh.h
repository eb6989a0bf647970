#pragma once
// The reconstructed ground in the 3D scene: height grids as lit or wireframe triangle meshes
// coloured by elevation, kept in step with brush edits without rebuilding, and the brush cursor
// of the ground tools. One manager shows the sequence-wide surface, another one surface per
// staged frame.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "annotation_editor/src/lidar/ground_surface_set.h"
#include "annotation_editor/src/lidar/utils/frame_staged_mesh_manager.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

enum class GroundVisualizationMode { wireframe, translucent, solid };

using GroundSurfacePtr = std::shared_ptr<const GroundSurface>;

class GroundSurfaceMesh {
 public:
  // None when the grid gives no triangle (or its heights do not fill it).
  static std::unique_ptr<GroundSurfaceMesh> build(GroundSurfacePtr surface, GroundVisualizationMode mode);
  static std::shared_ptr<platform::scene3d::Material> materialForMode(GroundVisualizationMode mode);
  // Three floats per observed cell, in vertex order.
  static std::vector<float> heightfieldNormals(const GroundSurface& surface);
  static std::array<float, 3> elevationRgb(double t);
  static bool sameTopology(const GroundSurface& a, const GroundSurface& b);

  // Rewrites heights and colours (and, outside wireframe, normals) of a surface of the same
  // topology; false without a position attribute.
  bool updateHeightsInPlace(GroundSurfacePtr surface, GroundVisualizationMode mode);
  // Rewrites only the given cells' heights and colours within the kept colour range; false when
  // the grid does not match.
  bool updateHeightsForCells(GroundSurfacePtr surface, const std::vector<std::int64_t>& cells);
  void setMode(GroundVisualizationMode mode, GroundVisualizationMode previous);

  const GroundSurfacePtr& surface() const { return surface_; }
  const std::shared_ptr<platform::scene3d::Mesh>& mesh() const { return mesh_; }
  const std::vector<std::int32_t>& vertexIndexByCell() const { return vertexIndexByCell_; }
  double minHeight() const { return minHeight_; }
  double maxHeight() const { return maxHeight_; }

 private:
  void installNormals(const GroundSurface& surface);
  void colourVertex(int vertex, double height);

  GroundSurfacePtr surface_;
  std::shared_ptr<platform::scene3d::Mesh> mesh_;
  std::vector<std::int32_t> vertexIndexByCell_;
  double minHeight_ = 0;
  double maxHeight_ = 0;
};

// The ring and disc under the ground brush.
class GroundBrushCursor {
 public:
  using SceneCallback = std::function<void(const Object3DList&)>;
  void set(const SceneCallback& add, double radius, double x, double y, double z);
  void clear(const SceneCallback& onRemove);
  // Drops both without telling the scene (it is being rebuilt).
  void forgetForRebind();
  const std::shared_ptr<platform::scene3d::LineSegments>& ring() const { return ring_; }
  const std::shared_ptr<platform::scene3d::Mesh>& disc() const { return disc_; }

 private:
  std::shared_ptr<platform::scene3d::LineSegments> ring_;
  std::shared_ptr<platform::scene3d::Mesh> disc_;
};

class GroundMeshManager : public ThreeMeshManager {
 public:
  void setSurface(GroundSurfacePtr surface);
  void updateHeightsForCells(GroundSurfacePtr surface, const std::vector<std::int64_t>& cells);
  void setMode(GroundVisualizationMode mode);
  void setVisible(bool visible);
  void setBrushCursor(double radius, double x, double y, double z);
  void clearBrushCursor();
  Object3DList createInitialScene(const VisualizationSettings&) override;
  void dispose() override;

  const GroundSurfaceMesh* surfaceMesh() const { return surfaceMesh_.get(); }
  const GroundBrushCursor& brushCursor() const { return brushCursor_; }

 private:
  void addObjects(const Object3DList& objects);
  void removeObjects(const Object3DList& objects);

  GroundSurfacePtr surface_;
  std::unique_ptr<GroundSurfaceMesh> surfaceMesh_;
  bool visible_ = false;
  GroundVisualizationMode visualizationMode_ = GroundVisualizationMode::wireframe;
  GroundBrushCursor brushCursor_;
};

class FrameGroundMeshManager : public FrameStagedMeshManager {
 public:
  FrameGroundMeshManager(std::vector<ostrel_common::LidarFrameKey> displayableSequenceFrames,
                         std::vector<ostrel_common::LidarFrameKey> initiallyStagedFrameKeys)
      : FrameStagedMeshManager(std::move(displayableSequenceFrames), std::move(initiallyStagedFrameKeys)) {}

  void setSurfaces(const GroundSurfaceSet& surfaces);
  void updateHeightsForCells(const GroundSurfaceSet& set,
                             const std::vector<std::pair<GroundScopeKey, std::vector<std::int64_t>>>& cellsByScope);
  void setMode(GroundVisualizationMode mode);
  void setVisible(bool visible);
  void setBrushCursor(double radius, double x, double y, double z);
  void clearBrushCursor();
  Object3DList createInitialScene(const VisualizationSettings&) override;
  void dispose() override;

  const GroundSurfaceMesh* meshOf(const ostrel_common::LidarFrameKey& frame) const;
  const GroundSurfaceSet& surfaces() const { return surfaces_; }
  const GroundBrushCursor& brushCursor() const { return brushCursor_; }

 protected:
  void doShowStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) override;
  void doHideStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) override;

 private:
  using MeshEntry = std::pair<ostrel_common::LidarFrameKey, std::unique_ptr<GroundSurfaceMesh>>;
  bool isFrameShown(const ostrel_common::LidarFrameKey& frame) { return visible_ && isStaged(frame); }
  std::vector<MeshEntry>::iterator entryOf(const ostrel_common::LidarFrameKey& frame);
  // Builds and stores a frame's mesh when the surface gives one; its scene mesh goes to `added`.
  void buildFor(const ostrel_common::LidarFrameKey& frame, const GroundSurfacePtr& surface, Object3DList& added);

  GroundSurfaceSet surfaces_;
  std::vector<MeshEntry> meshesByFrame_;
  bool visible_ = false;
  GroundVisualizationMode visualizationMode_ = GroundVisualizationMode::wireframe;
  GroundBrushCursor brushCursor_;
};

}  // namespace annotation_editor
