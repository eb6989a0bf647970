#pragma once
// The shape of one annotation on an item board, drawn in image coordinates from the component's
// offset. Only points on the shape hit it, so overlapping annotations are told apart by their
// shapes: the pointer resting on a shape highlights that annotation, leaving it resets the
// highlight, and a tap reports where it landed.
#include <QColor>
#include <QPointF>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/src/board/components/painter_based_board_component.h"
#include "platform/state/cubit.h"
#include "varnook/common/annotated_image/annotation_drawer.h"
#include "varnook/common/board/item_board_components.h"
#include "varnook/common/models/annotation_colors.h"
#include "varnook/palette/server_palette.h"

namespace varnook::common {

// The item view's settings that annotation shapes read at each paint; the view repaints its
// board when they change.
class AnnotationOpacityCubit : public platform::Cubit<AnnotationOpacityState> {
 public:
  AnnotationOpacityCubit() : platform::Cubit<AnnotationOpacityState>(AnnotationOpacityState{}) {}
  void setState(AnnotationOpacityState state) { emit(state); }
};

struct AnnotationCategoriesState {
  // The annotation whose details the categories panel shows.
  AnnotationPtr selectedAnnotation;
  bool operator==(const AnnotationCategoriesState&) const = default;
};

class AnnotationCategoriesCubit : public platform::Cubit<AnnotationCategoriesState> {
 public:
  AnnotationCategoriesCubit() : platform::Cubit<AnnotationCategoriesState>(AnnotationCategoriesState{}) {}
  void select(AnnotationPtr annotation) { emit(AnnotationCategoriesState{std::move(annotation)}); }
};

struct AnnotationCropRangeState {
  std::vector<CropRangeConfig> configs;
  bool operator==(const AnnotationCropRangeState&) const = default;
};

class AnnotationCropRangeCubit : public platform::Cubit<AnnotationCropRangeState> {
 public:
  AnnotationCropRangeCubit() : platform::Cubit<AnnotationCropRangeState>(AnnotationCropRangeState{}) {}
  void setConfigs(std::vector<CropRangeConfig> configs) { emit(AnnotationCropRangeState{std::move(configs)}); }
};

class AnnotationComponent : public board::PainterBasedBoardComponent,
                            public board::ParticipatesInWrappingViewportComputation {
 public:
  static constexpr double kStrokeWidth = 2.5;

  struct Config {
    PresentableAnnotation annotation;
    std::shared_ptr<LayersVisibilityControllerCubit> switches;
    // The item view's highlight controller: this annotation alone is highlighted while the
    // pointer rests on it; leaving it resets, another highlight being expected soon.
    std::function<void(const PresentableAnnotation&)> onAnnotationsHighlightGiven;
    std::function<void(bool anotherHighlightIsExpectedSoon)> onAnnotationsHighlightReset;
    // The tap position in image coordinates (board point less the offset).
    std::function<void(QPointF)> onTap;
    // Whether the page's owner profile is one of the Tamber customer's profiles.
    bool isCustomerProfile = false;
    bool isQuorvelDataset = false;
    // Vertices outside this polygon are left out; compared by identity.
    std::shared_ptr<const std::vector<ostrel_common::Offset>> cropPolygonMask;
    QPointF offset;
    int layer = 10;
    AnnotationColorMode colorMode = AnnotationColorMode::object;
    std::optional<std::string> colorModeClassificationName;
    // Read at each paint; absent ones count as their initial state.
    std::shared_ptr<AnnotationOpacityCubit> opacity;
    std::shared_ptr<AnnotationCategoriesCubit> categories;
    std::shared_ptr<AnnotationCropRangeCubit> cropRange;
    std::optional<QColor> labelColorOverride;
    // The server palette holder, used while the server palette switch is on, and the analytics
    // queue that labels missing from it are reported to.
    std::shared_ptr<palette::ServerPaletteCubit> serverPalette;
    palette::AnalyticsEnqueue analytics;
  };

  using PaletteMissCallback = std::function<void(const std::string& projectUid, const std::string& label)>;
  // The colours of the annotation's project palette by label; none without palettes, without a
  // project, with a project uid that is not a UUID, or without a palette for that project. A
  // label the palette lacks is reported to `onMiss` and has no colour.
  static ServerColorLookup serverColorLookupFor(const Annotation& annotation, const palette::PaletteMap* palettes,
                                                PaletteMissCallback onMiss);

  explicit AnnotationComponent(Config config) : config_(std::move(config)) {}

  const Config& config() const { return config_; }
  double layer() const override { return config_.layer; }
  QRectF rectForViewportComputation() const override {
    return AnnotationComponentRules::rectForViewportComputation(*config_.annotation.annotation, config_.offset);
  }
  // The area from the offset to the right and bottom edges of the enclosing rectangle; nothing
  // while the overlay or annotation switch is off.
  QRectF computeObjectRect(const board::BoardTransformation& t) const override;
  std::optional<bool> checkHitTest(QPointF boardPoint, const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF size, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser* user) const override;
  bool useRepaintBoundary() const override { return true; }

  bool takesTap() const override { return static_cast<bool>(config_.onTap); }
  void onTap(const board::BoardInputContext& context) const override;
  void onHoverEnter(const board::BoardInputContext& context) const override;
  void onHoverExit(const board::BoardInputContext& context) const override;
  bool sameHoverTarget(const board::BoardComponent& other) const override;
  std::optional<Qt::CursorShape> cursor() const override { return Qt::PointingHandCursor; }

  // What the painting depends on at a canvas scale, for a user.
  AnnotationPaintInputs paintInputs(double canvasScale, const ostrel_common::CommonUser* user) const;

 protected:
  // Layer, annotation, highlight status, offset and the customer-profile flag.
  bool sameFields(const board::BoardComponent& other) const override;

 private:
  bool shown() const;

  Config config_;
};

}  // namespace varnook::common
