#pragma once
// One point-cloud polyline in the 3D scene: translucent wall bands standing on its edges, the
// edges as lines, a translucent fill of its closed contours and, when asked, screen-size disc
// markers at its vertices. Walls and fill can write stencil value 1 so that the point cloud,
// drawn after them, leaves out the points they cover. Built whole from a figure; in place it only
// changes colour and rendering settings. Also the small object of the edge being drawn.
#include <QPointF>
#include <QRgb>
#include <QSet>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "annotation_editor/src/editor_3d/user_settings/viewer3d_settings_repository.h"
#include "annotation_editor/src/lidar/editor_3d_content_interactions_cubit.h"
#include "annotation_editor/src/lidar/lidar_figures.h"
#include "ostrel_common/models/mask/annotation_color_mode.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

class EditorRaycaster;

// Server-side colour of a class or label name, when the server has one.
using PolylineServerColorLookup = std::function<std::optional<QRgb>(const std::string& name)>;

struct PolylineEdgeHit {
  ostrel_common::PointCloudPolylinePoint edgeStart;
  ostrel_common::PointCloudPolylinePoint edgeEnd;
  platform::scene3d::Vec3 hitPosition;
};

class PolylineObject3d : public platform::scene3d::Object3D, public InteractionSubject3d {
 public:
  static constexpr QRgb kPointColorDefault = 0xFFD291F1;
  static constexpr QRgb kPointColorSelected = 0xFFA731DE;
  static constexpr QRgb kPointColorHighlighted = 0xFFFF0000;
  static constexpr QRgb kLineColorEditing = 0xFFFFFFFF;
  static constexpr QRgb kLineColorDefault = 0xFFFFFF00;
  static constexpr float kDimmedOpacity = 0.3f;
  static constexpr int kWallsRenderOrder = -1;
  static constexpr int kFillRenderOrder = -2;

  struct Options {
    std::optional<ostrel_common::AnnotationColorMode> colorMode;
    std::optional<QSet<QUuid>> highlightedPoints;
    // Its presence alone dims the object (to kDimmedOpacity).
    std::optional<double> opacityOverride;
    PolylineServerColorLookup serverColorLookup;
    // Set while the point-cloud polyline tool edits the figure: the line is then white, not yellow.
    bool isBeingEdited = false;
  };

  PolylineObject3d(std::shared_ptr<const PointCloudPolylineFigure> figure,
                   const PointCloudPolylineRenderingSettingsCubitState& settings, bool showPoints, Options options);

  const std::shared_ptr<const PointCloudPolylineFigure>& polylineFigure() const { return figure_; }
  const ostrel_common::PointCloudPolyline& polyline() const { return figure_->polyline(); }
  const PointCloudPolylineRenderingSettingsCubitState& renderingSettingsState() const { return settings_; }
  const std::optional<ostrel_common::AnnotationColorMode>& colorMode() const { return options_.colorMode; }

  const std::shared_ptr<platform::scene3d::InstancedMesh>& wallsObject3d() const { return walls_; }
  const std::shared_ptr<platform::scene3d::LineSegments>& edgesObject3d() const { return edges_; }
  // Created with the object or by a later settings change; never removed, only hidden.
  const std::shared_ptr<platform::scene3d::Mesh>& closeAreaFillObject3d() const { return fill_; }
  const std::shared_ptr<platform::scene3d::InstancedMesh>& pointsObject3d() const { return points_; }

  // The line colour of the stored colour mode (ARGB).
  QRgb lineColor() const;

  void applyNewRenderingSettings(const PointCloudPolylineRenderingSettingsCubitState& state);
  void changeColor(std::optional<ostrel_common::AnnotationColorMode> colorMode);
  void setServerColorLookup(PolylineServerColorLookup lookup);

  // The nearest hit on the edges, with the two points of the hit edge.
  std::optional<PolylineEdgeHit> raycastLine(EditorRaycaster& raycaster, const QPointF& screenPoint) const;
  std::optional<PolylineEdgeHit> raycastLine(const platform::scene3d::Raycaster& raycaster) const;
  // Whether the ray hits the edges, the walls or the fill (not the vertex markers).
  bool raycastAny(EditorRaycaster& raycaster, const QPointF& screenPoint) const;
  bool raycastAny(const platform::scene3d::Raycaster& raycaster) const;

  // The tracking uid of the polyline whose object is the parent of a tapped object. Throws
  // std::logic_error when the parent is not a polyline object.
  static QUuid extractPolylineTrackingUidFromTapIntersection(const platform::scene3d::Object3D& hitObject);

  // Stencil value 1 written wherever the material draws, or no stencil writes at all.
  static void applyStencilWriteToMaterial(platform::scene3d::Material& material, bool write);

 private:
  void buildWalls();
  void buildEdges();
  void buildCloseAreaFill();
  void buildVertexMarkers(std::vector<float> colors);
  void applyOpacityOverride();
  void repaintLine();
  std::vector<std::shared_ptr<platform::scene3d::Object3D>> raycastTargets() const;

  std::shared_ptr<const PointCloudPolylineFigure> figure_;
  PointCloudPolylineRenderingSettingsCubitState settings_;
  Options options_;
  std::shared_ptr<platform::scene3d::BufferAttribute> positions_;
  std::shared_ptr<platform::scene3d::InstancedMesh> walls_;
  std::shared_ptr<platform::scene3d::LineSegments> edges_;
  std::shared_ptr<platform::scene3d::Mesh> fill_;
  std::shared_ptr<platform::scene3d::InstancedMesh> points_;
  // The height the bands have: skipped small changes must not add up unseen.
  double bandHeight_ = 0;
};

// What the point-cloud polyline tool reports of the edge being drawn: its two ends.
struct PolylinePendingEdge3d {
  Eigen::Vector3d first = Eigen::Vector3d::Zero();
  Eigen::Vector3d second = Eigen::Vector3d::Zero();
  bool operator==(const PolylinePendingEdge3d&) const = default;
};

// The edge the user is drawing, from its first to its second end.
class PolylinePendingEdgeObject3d : public platform::scene3d::Object3D {
 public:
  static constexpr QRgb kLineColorPendingEdge = 0xFFD2D4D9;

  explicit PolylinePendingEdgeObject3d(const PolylinePendingEdge3d& edge);
  void updatePositions(const PolylinePendingEdge3d& edge);
  const std::shared_ptr<platform::scene3d::BufferAttribute>& positionsAttribute() const { return positions_; }

 private:
  std::shared_ptr<platform::scene3d::BufferAttribute> positions_;
};

// Renderer colour (0..1 per channel) of an ARGB colour.
platform::scene3d::Vec3 polylineRendererColor(QRgb color);

}  // namespace annotation_editor
