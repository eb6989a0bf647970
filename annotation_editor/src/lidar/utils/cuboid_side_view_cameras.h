#pragma once
// Places the orthographic camera of one cuboid side view: from the cuboid's left side, from
// behind or from above, turned with the cuboid and framed tightly around it, with the depth range
// cut to the box itself so that points in front of or behind it are not drawn.
#include "annotation_editor/src/editor_3d/view/cameras_manager.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"
#include "platform/scene3d/camera.h"

namespace annotation_editor {

struct CuboidSideViewCameras {
  static constexpr double kCameraDistance = 5;  // metres from the cuboid centre
  static constexpr double kFrustumMargin = 1.3;
  static constexpr double kDepthSlack = 0.01;  // metres on each side of the box

  // `left` looks from the left side, `front` from behind along forward, `top` straight down.
  // `aspect` is the viewport's width / height; a viewport not yet laid out (no positive aspect)
  // leaves the camera as it is.
  static void positionCuboidSideView(platform::scene3d::OrthographicCamera& camera, double aspect,
                                     const ostrel_common::PointCloudCuboid& cuboid, SideViewType view);
  // The same for a view's orthographic camera and viewport; other cameras are left alone.
  static void positionCuboidCuboidSideView(CameraRenderingInfo& info, const ostrel_common::PointCloudCuboid& cuboid,
                                           SideViewType view);

  // Sizes across, up and along the viewing direction, in metres.
  static void applyFrustumBounds(platform::scene3d::OrthographicCamera& camera, double aspect, double horizontalSize,
                                 double verticalSize, double depth);
};

}  // namespace annotation_editor
