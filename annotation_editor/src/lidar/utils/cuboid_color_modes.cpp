#include "annotation_editor/src/lidar/utils/cuboid_color_modes.h"

#include <QColor>

#include "annotation_editor/src/common/utils/figure_attributes.h"
#include "annotation_editor/src/common/utils/figure_classification_result_forest_utils.h"
#include "ostrel_common/projection/three_conversions.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"

namespace annotation_editor {

using ostrel_common::AnnotationColorMode;
using ostrel_ui_kit::UIKitColorsForObjects;

namespace {

const std::string kUnknown = "Unknown";

QString q(const std::string& text) { return QString::fromStdString(text); }

std::optional<std::string> firstResultValue(const LidarCuboidInstanceFigure* figure) {
  if (!figure || figure->results().empty() || !figure->results().front().label) return std::nullopt;
  return figure->results().front().label->labelName;
}

}  // namespace

RendererColor rendererColor(QRgb color) { return ostrel_common::three::toThreeColor(QColor::fromRgba(color)); }

CuboidColoring::CuboidColoring(std::optional<std::map<std::string, QRgb>> labelColors,
                               std::map<std::string, QRgb> occlusionColors, std::map<std::string, QRgb> truncationColors,
                               const std::optional<ostrel_common::AnnotationColorModeSelection>& selection)
    : labelColors_(std::move(labelColors)),
      occlusionColors_(std::move(occlusionColors)),
      truncationColors_(std::move(truncationColors)) {
  setCuboidColorMode(selection);
}

void CuboidColoring::setCuboidColorMode(const std::optional<ostrel_common::AnnotationColorModeSelection>& selection) {
  colorMode_ = selection ? std::optional(selection->mode) : std::nullopt;
  selectedClassificationName_ = selection ? selection->customLabel : std::nullopt;
}

void CuboidColoring::setOstrelCuboidsWithClassifications(std::vector<CuboidFigure> figures) {
  cuboidsWithClassifications_ = std::move(figures);
  figuresByCuboidUid_.clear();
  for (const auto& figure : cuboidsWithClassifications_) {
    if (!figure) continue;
    for (const auto& [frame, entry] : figure->data().framesToCuboids) figuresByCuboidUid_[entry.cuboid().objectId()] = figure;
  }
}

void CuboidColoring::updateOcclusionAndTruncationRenderInfo(
    std::unordered_map<QUuid, OcclusionAndTruncationRenderInfo, UuidHash> infos) {
  occlusionAndTruncationInfos_ = std::move(infos);
}

const LidarCuboidInstanceFigure* CuboidColoring::figureOf(const PointCloudCuboid& cuboid) const {
  const auto it = figuresByCuboidUid_.find(cuboid.objectId());
  return it == figuresByCuboidUid_.end() ? nullptr : it->second.get();
}

std::optional<QRgb> CuboidColoring::lookup(const std::string& key) const {
  if (!serverColorLookup_) return std::nullopt;
  return serverColorLookup_(key);
}

const OcclusionAndTruncationRenderInfo* CuboidColoring::infoOf(const PointCloudCuboid& cuboid) const {
  if (!cuboid.uid()) return nullptr;
  const auto it = occlusionAndTruncationInfos_.find(*cuboid.uid());
  return it == occlusionAndTruncationInfos_.end() ? nullptr : &it->second;
}

RendererColor CuboidColoring::getCuboidColor(const PointCloudCuboid& cuboid) const {
  switch (colorMode_.value_or(AnnotationColorMode::object)) {
    case AnnotationColorMode::trackingUid:
      return rendererColor(UIKitColorsForObjects::getRandomColorUsingHash(cuboid.objectId().toString(QUuid::WithoutBraces)));
    case AnnotationColorMode::label: return rendererColor(colorFromLabel(cuboid));
    case AnnotationColorMode::occlusion: {
      const auto* info = infoOf(cuboid);
      return rendererColor(colorFromClass(occlusionColors_, info ? info->occlusionClass : std::nullopt));
    }
    case AnnotationColorMode::truncation: {
      const auto* info = infoOf(cuboid);
      return rendererColor(colorFromClass(truncationColors_, info ? info->truncationClass : std::nullopt));
    }
    case AnnotationColorMode::trafficLightState: return colorFromTrafficLightState(cuboid);
    case AnnotationColorMode::byClassification: return rendererColor(colorFromSelectedClassification(cuboid));
    case AnnotationColorMode::lanePosition: return colorFromClassificationValue(cuboid, "lane position");
    case AnnotationColorMode::brakeLight: return colorFromClassificationValue(cuboid, "brake light");
    case AnnotationColorMode::leftTurnSignal: return colorFromClassificationValue(cuboid, "left turn signal");
    case AnnotationColorMode::rightTurnSignal: return colorFromClassificationValue(cuboid, "right turn signal");
    case AnnotationColorMode::cipv: return colorFromClassificationValue(cuboid, "Directly in front of ego (CIPV)");
    case AnnotationColorMode::object:
    case AnnotationColorMode::source: break;
  }
  return rendererColor(colorFromObject(cuboid));
}

QRgb CuboidColoring::colorFromObject(const PointCloudCuboid& cuboid) const {
  const std::string label = cuboid.label().value_or(kUnknown);
  if (const auto color = lookup(label)) return *color;
  return UIKitColorsForObjects::fromName(q(label));
}

QRgb CuboidColoring::colorFromLabel(const PointCloudCuboid& cuboid) const {
  const auto* figure = figureOf(cuboid);
  const auto value = firstResultValue(figure);
  const std::optional<std::string> objectName =
      figure && figure->data().annotationObject ? std::optional(figure->data().annotationObject->objectName) : std::nullopt;
  std::string name = objectName.value_or(kUnknown);
  if (value) name += "." + *value;
  if (serverColorLookup_) {
    if (const auto color = lookup(value ? *value : objectName.value_or(kUnknown))) return *color;
  }
  if (labelColors_) {
    const auto it = labelColors_->find(name);
    if (it != labelColors_->end()) return it->second;
  }
  return UIKitColorsForObjects::fromName(q(name));
}

QRgb CuboidColoring::colorFromClass(const std::map<std::string, QRgb>& palette,
                                    const std::optional<std::string>& klass) const {
  const auto it = palette.find(klass.value_or("unclassified"));
  return it == palette.end() ? kUnknownClassColor : it->second;
}

RendererColor CuboidColoring::colorFromTrafficLightState(const PointCloudCuboid& cuboid) const {
  const auto* figure = figureOf(cuboid);
  if (!figure || !figure->data().annotationObject || figure->data().annotationObject->objectName != "traffic_light" ||
      !coloringFrame_) {
    return grey();
  }
  const auto forFrame = FigureClassificationResultForestUtils::getForFrameOrSequence(figure->results(), coloringFrame_->key);
  return rendererColor(TrafficLightStateColorUtils::getTrafficLightStateColor(forFrame));
}

QRgb CuboidColoring::colorFromSelectedClassification(const PointCloudCuboid& cuboid) const {
  if (!selectedClassificationName_) return colorFromObject(cuboid);
  const auto* figure = figureOf(cuboid);
  if (!figure || !coloringFrame_) return kNeutralGrey;
  return resolveClassificationValueColor(*selectedClassificationName_, figure->results(), coloringFrame_->key,
                                         serverColorLookup_);
}

RendererColor CuboidColoring::colorFromClassificationValue(const PointCloudCuboid& cuboid, const std::string& name) const {
  const auto* figure = figureOf(cuboid);
  if (!figure || !coloringFrame_) return grey();
  const auto value = classificationValueForFrame(name, figure->results(), coloringFrame_->key);
  if (!value) return grey();
  if (const auto color = lookup(*value)) return rendererColor(*color);
  return rendererColor(UIKitColorsForObjects::fromName(q(*value)));
}

std::map<QUuid, QRgb> CuboidColoring::getClassificationValueColorsByTrackingUid(
    const LidarFrameKey& frameKey, const std::string& classificationName) const {
  std::map<QUuid, QRgb> colors;
  for (const auto& [uid, figure] : figuresByCuboidUid_) {
    colors[uid] = resolveClassificationValueColor(classificationName, figure->results(), frameKey.key, serverColorLookup_);
  }
  return colors;
}

}  // namespace annotation_editor
