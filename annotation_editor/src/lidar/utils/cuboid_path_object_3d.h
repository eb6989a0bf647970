#pragma once
// Scene objects of single cuboids drawn outside the frame batches: the edited track, the dashed
// selection preview, the cuboids other views draw from the cuboid manager, and the path of the
// selected track through its centres with an arrow head per frame.
#include <memory>
#include <unordered_map>

#include "annotation_editor/src/lidar/utils/cuboid_frame_batch.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

inline constexpr float kCuboidDashSize = 0.12f;
inline constexpr float kCuboidGapSize = 0.06f;
inline constexpr const char* kCuboidFrontFaceUserDataKey = "isCuboidFrontFace";

// A line material with vertex colours that leaves gaps along each segment's "lineDistance".
std::shared_ptr<platform::scene3d::ShaderMaterial> makeDashedLineMaterial(float dashSize, float gapSize);
bool isDashedLineMaterial(const platform::scene3d::Material& material);
// Per segment: 0 at its first vertex, its length at its second (the "lineDistance" attribute).
void computeLineSegmentDistances(platform::scene3d::LineSegments& lines);

// Makes the face meshes among `objects` visible to the main camera at that opacity, or keeps
// them on the overlay layer only when the opacity is not a positive number.
void applyCameraCuboidFrontFaceOpacity(const Object3DList& objects, double opacity);

// The selected track's path: a line through its centres in sequence order, and per frame an arrow
// head at the centre pointing along the cuboid's forward axis.
class CuboidPathObject3d : public platform::scene3d::Object3D {
 public:
  CuboidPathObject3d();
  std::shared_ptr<platform::scene3d::BufferGeometry> arrowGeometry;
  std::shared_ptr<platform::scene3d::BasicMaterial> markerMaterial;
  std::shared_ptr<platform::scene3d::BasicMaterial> lineMaterial;
  std::unordered_map<ostrel_common::LidarFrameKey, std::shared_ptr<platform::scene3d::Mesh>, ostrel_common::LidarFrameKeyHash> markers;
  std::shared_ptr<platform::scene3d::LineSegments> pathLine;  // consecutive centres joined pairwise
};

// A four-sided pyramid of radius 0.2 and height 0.6 whose tip points along +x.
std::shared_ptr<platform::scene3d::BufferGeometry> makeCuboidPathArrowGeometry();

}  // namespace annotation_editor
