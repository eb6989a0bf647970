#pragma once
// What the annotation components of item boards decide before anything is drawn: where an
// annotation's label sits, which label content the layer switches ask for, when labels, tag
// panels and texts show, and the camera chip of a related image. Components keep their screen
// size by being scaled with one over the canvas scale.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel_common/models/support/geometry_2d.h"
#include "platform/state/cubit.h"
#include "varnook/common/board/annotation_canvas_label.h"
#include "varnook/common/board/board_component.h"
#include "varnook/common/models/annotation.h"

namespace varnook::common {

struct DatasetItemWithParsedAnnotations;

enum class AnnotationHighlightStatus { highlighted, notHighlighted, nothingHighlighted };

// An annotation as the item view shows it.
struct PresentableAnnotation {
  AnnotationPtr annotation;
  bool visible = true;
  AnnotationHighlightStatus highlightStatus = AnnotationHighlightStatus::nothingHighlighted;
  std::vector<PresentableAnnotation> children;
};

// The item view's layer switches.
struct LayersVisibilityState {
  bool annotationOverlaysVisible = true;
  bool tagsVisible = true;
  bool imageTagsVisible = true;
  bool annotationsVisible = true;
  bool imagesVisible = true;
  std::optional<std::set<AnnotationCanvasLabelTextMode>> tagContentModes;
  bool operator==(const LayersVisibilityState&) const = default;
};

class LayersVisibilityControllerCubit : public platform::Cubit<LayersVisibilityState> {
 public:
  LayersVisibilityControllerCubit() : platform::Cubit<LayersVisibilityState>(LayersVisibilityState{}) {}
  void setState(LayersVisibilityState state) { emit(std::move(state)); }
};

// The annotation kind has no label place.
class AnnotationLabelRectError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Where the label of an annotation sits, by kind; classifications at the origin. Any other kind
// throws AnnotationLabelRectError "Should implement rect for annotation: <kind>".
ostrel_common::Rect getAnnotationLabelRect(const Annotation& annotation);

// Position and scale of a component that keeps its screen size.
struct ScreenSizePlacement {
  QPointF topLeft;
  double scale = 1;
  bool operator==(const ScreenSizePlacement&) const = default;
};

struct AnnotationLabelRules {
  // Overlays on, and tags on or this annotation highlighted.
  static bool isShown(const LayersVisibilityState& switches, AnnotationHighlightStatus status);
  // The switches' modes when the label follows them and they name some; else its own.
  static std::set<AnnotationCanvasLabelTextMode> textModes(bool followSwitches, const LayersVisibilityState& switches,
                                                           const std::set<AnnotationCanvasLabelTextMode>& own);
  // None for no modes; classification chips for exactly `label`; one chip for exactly `object`
  // or `trackingUid`; the multi-value card for `taskResultUid` alone or several modes.
  static std::optional<CanvasLabelContent> content(const Annotation& annotation,
                                                   const std::set<AnnotationCanvasLabelTextMode>& modes,
                                                   const CanvasLabelOptions& options);
  // Half a screen pixel left of the label rectangle, at its top, scaled by 1 / canvas scale.
  static ScreenSizePlacement placement(const ostrel_common::Rect& labelRect, double canvasScale);
  // The label rectangle moved by the component's offset.
  static QRectF rectForViewportComputation(const Annotation& annotation, QPointF offset);
};

struct ItemOverlayRules {
  // Root classification panels and long texts: overlays and image tags on.
  static bool imageTagsShown(const LayersVisibilityState& switches) {
    return switches.annotationOverlaysVisible && switches.imageTagsVisible;
  }
  // Annotation shapes: overlays and annotations on.
  static bool annotationsShown(const LayersVisibilityState& switches) {
    return switches.annotationOverlaysVisible && switches.annotationsVisible;
  }
};

// The canvas scale a component is painted at: the largest axis scale of the painter's transform.
double canvasScaleOf(const QPainter& painter);

// A long text of the item detail over the image: a card at most `width` wide, in the technical
// font, kept at its screen size. Shown while overlays and image tags are on.
class LargeTextComponent : public BoardComponent {
 public:
  static constexpr double kMaxWidth = 700;
  LargeTextComponent(LabelRenderingInfo text, QPointF offset, std::shared_ptr<LayersVisibilityControllerCubit> switches,
                     const QWidget* theme, double width = kMaxWidth, int layer = 0)
      : text_(std::move(text)), offset_(offset), switches_(std::move(switches)), theme_(theme), width_(width),
        layer_(layer) {}
  int layer() const override { return layer_; }
  bool equals(const BoardComponent& other) const override;
  void paint(QPainter& painter) const override;
  // The card's size on screen.
  QSizeF screenSize() const;

 private:
  LabelRenderingInfo text_;
  QPointF offset_;
  std::shared_ptr<LayersVisibilityControllerCubit> switches_;
  const QWidget* theme_;
  double width_;
  int layer_;
};

// The item's root classifications panel at its offset, kept at its screen size. Shown while
// overlays and image tags are on.
class RootCategoriesComponent : public BoardComponent, public ParticipatesInWrappingViewportComputation {
 public:
  RootCategoriesComponent(std::vector<LabelRenderingInfo> labels, QPointF offset,
                          std::shared_ptr<LayersVisibilityControllerCubit> switches, double width, int layer)
      : labels_(std::move(labels)), offset_(offset), switches_(std::move(switches)), width_(width), layer_(layer) {}
  int layer() const override { return layer_; }
  bool equals(const BoardComponent& other) const override;
  void paint(QPainter& painter) const override;
  QRectF rectForViewportComputation() const override { return QRectF(offset_, QSizeF(0, 0)); }

 private:
  std::vector<LabelRenderingInfo> labels_;
  QPointF offset_;
  std::shared_ptr<LayersVisibilityControllerCubit> switches_;
  double width_;
  int layer_;
};

// The label of one annotation on the item board, kept at its screen size half a screen pixel
// left of the annotation's label place.
class AnnotationLabel : public BoardComponent, public ParticipatesInWrappingViewportComputation {
 public:
  struct Config {
    PresentableAnnotation annotation;
    bool visible = true;
    std::shared_ptr<LayersVisibilityControllerCubit> switches;
    QPointF offset;
    CanvasLabelOptions options;
    std::set<AnnotationCanvasLabelTextMode> textModes{AnnotationCanvasLabelTextMode::object};
    bool followSwitches = true;
    int layer = 11;
  };
  explicit AnnotationLabel(Config config) : config_(std::move(config)) {}

  int layer() const override { return config_.layer; }
  // Layer, annotation, highlight status, visible flag and offset.
  bool equals(const BoardComponent& other) const override;
  void paint(QPainter& painter) const override;
  QRectF rectForViewportComputation() const override {
    return AnnotationLabelRules::rectForViewportComputation(*config_.annotation.annotation, config_.offset);
  }
  // What the label shows under the current switches; none when nothing.
  std::optional<CanvasLabelContent> shownContent() const;

 private:
  Config config_;
};

// An image from a loader at its offset in board units: shown at its own size, or shrunk to fit
// the component's size, from the top-left corner, without smoothing. Until it arrives the
// component shows the page canvas with a progress indicator; a failed load leaves the canvas.
struct ProvidedImage {
  enum class Status { loading, loaded, failed };
  Status status = Status::loading;
  QImage image;
};
using ImageProvider = std::function<ProvidedImage()>;

class ProviderBasedImageComponent : public BoardComponent {
 public:
  ProviderBasedImageComponent(ImageProvider image, QPointF offset, QSizeF size, const QWidget* theme, int layer = 0)
      : image_(std::move(image)), offset_(offset), size_(size), theme_(theme), layer_(layer) {}
  int layer() const override { return layer_; }
  bool equals(const BoardComponent& other) const override;
  void paint(QPainter& painter) const override;

 private:
  ImageProvider image_;
  QPointF offset_;
  QSizeF size_;
  const QWidget* theme_;
  int layer_;
};

// Annotation opacities of the item view, regular and under the pointer.
struct AnnotationOpacityState {
  double fillRegularOpacity = 0.2;
  double fillHoverOpacity = 0.4;
  double strokeRegularOpacity = 1;
  double strokeHoverOpacity = 1;
  bool operator==(const AnnotationOpacityState&) const = default;
};

// What the painting of one annotation shape depends on.
struct AnnotationPaintInputs {
  AnnotationPtr annotation;
  double canvasScale = 1;
  double fillOpacity = 0;
  double strokeOpacity = 0;
  AnnotationColorMode colorMode = AnnotationColorMode::object;
  std::optional<std::string> colorModeClassificationName;
  bool highlightUnclassified = false;
  bool isQuorvelDataset = false;
  std::optional<QRgb> labelColorOverride;
  std::optional<double> cropFromCameraDistance;
  // Compared by identity: the same mask or palette object means no change.
  std::shared_ptr<const void> cropPolygonMask;
  std::shared_ptr<const void> serverPaletteEntries;
};

struct AnnotationComponentRules {
  static bool isShown(const LayersVisibilityState& switches) { return ItemOverlayRules::annotationsShown(switches); }
  // Highlighted, or the annotation selected in the categories panel.
  static bool isHovered(const PresentableAnnotation& presentable, const AnnotationPtr& selectedInCategories);
  // Fill and stroke opacity for the hover state.
  static std::pair<double, double> opacities(const AnnotationOpacityState& opacity, bool hovered);
  // Another annotation is highlighted: this one is fully transparent.
  static double layerOpacity(AnnotationHighlightStatus status) {
    return status == AnnotationHighlightStatus::notHighlighted ? 0 : 1;
  }
  // Both opacities at 0 or below: nothing to paint (hover and taps still reach the component).
  static bool paintsAnything(const AnnotationPaintInputs& inputs) {
    return inputs.fillOpacity > 0 || inputs.strokeOpacity > 0;
  }
  // A zoom repaints everything but object masks; the user, transformation and callbacks never do.
  static bool shouldRepaint(const AnnotationPaintInputs& now, const AnnotationPaintInputs& before);
  // The enclosing rectangle moved by the offset; empty at the offset when there is none.
  static QRectF rectForViewportComputation(const Annotation& annotation, QPointF offset);
  // Right and bottom edge of the enclosing rectangle: drawn from the offset, the shape lies inside.
  static QSizeF areaSize(const Annotation& annotation);
  // Equality of annotation components: layer, annotation, highlight status, offset and the
  // customer-profile flag.
  static bool sameComponent(int layerA, const PresentableAnnotation& a, QPointF offsetA, bool customerA, int layerB,
                            const PresentableAnnotation& b, QPointF offsetB, bool customerB);
};

// The camera chip of an item shown among related images.
class SensorIdComponent {
 public:
  // The sensor of the first related item whose uid (read as a UUID) is the item's own; none when
  // no related item matches or the uids cannot be read.
  static std::optional<std::string> relatedSensorId(const DatasetItemWithParsedAnnotations& item);
  // "Camera: <sensor id>" as a square-cornered design-system chip; null when there is no match.
  static QWidget* build(const DatasetItemWithParsedAnnotations& item, QWidget* parent);
};

}  // namespace varnook::common
