#pragma once
// Draws one annotation's geometry on a canvas already in image pixels: boxes, polygons and
// polylines, object masks, run-length segmentation masks and projected cuboids. Stroke widths
// and dash lengths are divided by the caller's zoom so they keep their thickness on screen.
#include <QColor>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_common/models/drawing_config/polygon_paint_config.h"
#include "ostrel_common/models/mask/mask_annotation_data.h"
#include "ostrel_common/paint/paint_utils.h"
#include "varnook/common/models/annotation_colors.h"

class QPainter;

namespace varnook::common {

// A crop distance from the camera for the listed classes.
struct CropRangeConfig {
  std::vector<std::string> classNames;
  double value = 0;
  bool operator==(const CropRangeConfig&) const = default;
};

struct AnnotationCroppingUtils {
  // The largest distance above 0 configured for an accepted child classification's label.
  static std::optional<double> getCropFromCameraDistanceFromAnnotation(const Annotation& annotation,
                                                                       const std::vector<CropRangeConfig>& configs);
  static std::optional<double> getCropFromCameraDistanceFromAnnotationDataWithColorAndChildrenLabels(
      const ostrel_common::AnnotationDataWithColorAndChildLabels& drawable, const std::vector<CropRangeConfig>& configs);
};

// The six faces of a projected cuboid, in drawing order, and whether each is stroked.
enum class CuboidFace { front, back, endFar, nearSide, secondY, firstY };
struct CuboidFaceStroke {
  CuboidFace face;
  std::array<ostrel_common::Offset, 4> points;
  bool stroked = false;
};
std::array<CuboidFaceStroke, 6> cuboidFaces(const CuboidData& cuboid);

struct AnnotationDrawer {
  struct DrawOptions {
    AnnotationColorMode colorMode = AnnotationColorMode::object;
    std::optional<QColor> color;  // computed from the annotation when absent
    bool markBotAnnotations = false;
    ostrel_common::PolygonPaintConfig paintConfig;
    double scale = 1;
    double fillOpacity = 0;
    double strokeOpacity = 1;
    double strokeWidth = 2;
    ServerColorLookup serverColorLookup;
    std::optional<std::string> colorModeClassificationName;
    bool isQuorvelDataset = false;
  };
  // The drawable of an annotation: its colour, no fill by default, and the dashed overlay for
  // unedited bot boxes when marking is on.
  static ostrel_common::AnnotationDataWithColor withColor(const Annotation& annotation, const DrawOptions& options);
  static void draw(QPainter& canvas, const Annotation& annotation, const DrawOptions& options);
  static void drawUsingAnnotationDataWithColor(QPainter& canvas, const ostrel_common::AnnotationDataWithColor& item,
                                               const ostrel_common::PolygonPaintConfig& paintConfig, double scale,
                                               double strokeWidth, std::optional<double> fillOpacity = std::nullopt,
                                               std::optional<double> strokeOpacity = std::nullopt);
  // The item's colour at an opacity, as a fill, or as a square-capped stroke of width / scale.
  static ostrel_common::Paint fillPaint(const QColor& color, double opacity);
  static ostrel_common::Paint strokePaint(const QColor& color, double opacity, double strokeWidth, double scale);
};

}  // namespace varnook::common
