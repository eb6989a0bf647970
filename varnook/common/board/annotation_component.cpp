#include "varnook/common/board/annotation_component.h"

#include <QPainter>

#include "annotation_editor/src/utils/hit_test_utils.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "ostrel_common/shared/customer_specific_checks.h"
#include "varnook/common/annotated_image/annotation_drawer.h"

namespace varnook::common {

bool AnnotationComponent::shown() const {
  return config_.annotation.annotation && (!config_.switches || AnnotationComponentRules::isShown(config_.switches->state()));
}

QRectF AnnotationComponent::computeObjectRect(const board::BoardTransformation&) const {
  if (!shown()) return QRectF(config_.offset, QSizeF(0, 0));
  return QRectF(config_.offset, AnnotationComponentRules::areaSize(*config_.annotation.annotation));
}

std::optional<bool> AnnotationComponent::checkHitTest(QPointF boardPoint, const board::BoardTransformation& t) const {
  const auto& data = config_.annotation.annotation->data();
  if (!data) return false;
  return annotation_editor::HitTestUtils::hitTestAnnotation(boardPoint - config_.offset, *data, &t);
}

ServerColorLookup AnnotationComponent::serverColorLookupFor(const Annotation& annotation,
                                                           const palette::PaletteMap* palettes,
                                                           PaletteMissCallback onMiss) {
  if (!palettes || !annotation.project() || !annotation.project()->uid) return {};
  const auto parsed = ostrel_common::tryParseUuid(*annotation.project()->uid);
  if (!parsed) return {};
  const std::string projectUid = ostrel_common::uuidToText(*parsed);
  const auto found = palettes->find(projectUid);
  if (found == palettes->end()) return {};
  return [palette = found->second, projectUid, onMiss = std::move(onMiss)](const std::string& label) -> std::optional<QRgb> {
    if (const auto entry = palette::lookupServerColor(palette, label)) return entry->color;
    if (onMiss) onMiss(projectUid, label);
    return std::nullopt;
  };
}

AnnotationPaintInputs AnnotationComponent::paintInputs(double canvasScale, const ostrel_common::CommonUser* user) const {
  AnnotationPaintInputs inputs;
  inputs.annotation = config_.annotation.annotation;
  inputs.canvasScale = canvasScale;
  const AnnotationPtr selected = config_.categories ? config_.categories->state().selectedAnnotation : nullptr;
  const bool hovered = AnnotationComponentRules::isHovered(config_.annotation, selected);
  const AnnotationOpacityState opacity = config_.opacity ? config_.opacity->state() : AnnotationOpacityState{};
  std::tie(inputs.fillOpacity, inputs.strokeOpacity) = AnnotationComponentRules::opacities(opacity, hovered);
  inputs.colorMode = config_.colorMode;
  inputs.colorModeClassificationName = config_.colorModeClassificationName;
  inputs.highlightUnclassified =
      ostrel_common::CustomerSpecificChecks::shouldHighlightNonClassifiedBoxesIsTamberIsKnown(user,
                                                                                          config_.isCustomerProfile);
  inputs.isQuorvelDataset = config_.isQuorvelDataset;
  if (config_.labelColorOverride) inputs.labelColorOverride = config_.labelColorOverride->rgba();
  if (config_.cropRange) {
    inputs.cropFromCameraDistance = AnnotationCroppingUtils::getCropFromCameraDistanceFromAnnotation(
        *config_.annotation.annotation, config_.cropRange->state().configs);
  }
  inputs.cropPolygonMask = config_.cropPolygonMask;
  return inputs;
}

void AnnotationComponent::paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                                        const ostrel_common::CommonUser* user) const {
  if (!shown()) return;
  // Another annotation is highlighted: this one steps aside entirely.
  const double layerOpacity = AnnotationComponentRules::layerOpacity(config_.annotation.highlightStatus);
  if (layerOpacity <= 0) return;
  const auto inputs = paintInputs(t.canvasScale(), user);
  if (!AnnotationComponentRules::paintsAnything(inputs)) return;

  AnnotationDrawer::DrawOptions options;
  options.colorMode = inputs.colorMode;
  options.color = config_.labelColorOverride;
  options.markBotAnnotations = inputs.highlightUnclassified;
  ostrel_common::PolygonPaintUserArgs args;
  args.cropFromCameraDistance = inputs.cropFromCameraDistance;
  if (config_.cropPolygonMask) args.cropPolygonMask = *config_.cropPolygonMask;
  options.paintConfig = ostrel_common::PolygonPaintConfig::withUser(false, user, std::move(args));
  options.scale = inputs.canvasScale;
  options.fillOpacity = inputs.fillOpacity;
  options.strokeOpacity = inputs.strokeOpacity;
  options.strokeWidth = kStrokeWidth;
  if (config_.serverPalette && palette::ServerPaletteSwitches::isServerPaletteEnabled()) {
    const auto& palettes = config_.serverPalette->state().palettes.data;
    auto holder = config_.serverPalette;
    auto analytics = config_.analytics;
    options.serverColorLookup = serverColorLookupFor(
        *config_.annotation.annotation, palettes ? &*palettes : nullptr,
        [holder, analytics](const std::string& projectUid, const std::string& label) {
          holder->reportServerPaletteMiss(projectUid, label, analytics ? &analytics : nullptr);
        });
  }
  options.colorModeClassificationName = inputs.colorModeClassificationName;
  options.isQuorvelDataset = inputs.isQuorvelDataset;

  canvas.save();
  canvas.translate(config_.offset);
  canvas.setOpacity(canvas.opacity() * layerOpacity);
  AnnotationDrawer::draw(canvas, *config_.annotation.annotation, options);
  canvas.restore();
}

void AnnotationComponent::onTap(const board::BoardInputContext& context) const {
  if (config_.onTap) config_.onTap(context.pointerBoardPosition - config_.offset);
}

void AnnotationComponent::onHoverEnter(const board::BoardInputContext&) const {
  if (config_.onAnnotationsHighlightGiven) config_.onAnnotationsHighlightGiven(config_.annotation);
}

void AnnotationComponent::onHoverExit(const board::BoardInputContext&) const {
  if (config_.onAnnotationsHighlightReset) config_.onAnnotationsHighlightReset(true);
}

bool AnnotationComponent::sameHoverTarget(const board::BoardComponent& other) const {
  const auto* o = dynamic_cast<const AnnotationComponent*>(&other);
  if (!o || o->layer() != layer() || o->config_.offset != config_.offset) return false;
  const auto& a = config_.annotation.annotation;
  const auto& b = o->config_.annotation.annotation;
  return a == b || (a && b && a->equals(*b));
}

bool AnnotationComponent::sameFields(const board::BoardComponent& other) const {
  const auto& o = static_cast<const AnnotationComponent&>(other);
  return AnnotationComponentRules::sameComponent(config_.layer, config_.annotation, config_.offset,
                                                 config_.isCustomerProfile, o.config_.layer, o.config_.annotation,
                                                 o.config_.offset, o.config_.isCustomerProfile);
}

}  // namespace varnook::common
