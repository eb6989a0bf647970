#include "ostrel_common/models/box2d_metadata/box_metadata.h"

#include <QString>
#include <limits>
#include <map>

#include "ostrel_common/models/box2d_metadata/tamber_constants.h"
#include "ostrel_common/models/support/double_parser.h"

namespace ostrel_common {

namespace {

using json = nlohmann::ordered_json;

const json* metadataValue(const Box& box, const char* key) {
  if (!box.metadata || !box.metadata->is_object()) return nullptr;
  const auto it = box.metadata->find(key);
  return it == box.metadata->end() ? nullptr : &*it;
}

std::optional<double> tolerantNumber(const json* value) {
  if (value == nullptr) return std::nullopt;
  return DoubleParser::toDoubleTypeSafeNullable(*value);
}

std::optional<ClassificationData> acceptedClassificationNamed(const Box& box, const QString& name) {
  for (const AttachedAnnotation& a : box.annotations) {
    if (!a.classification || a.status != AnnotationStatus::accepted) continue;
    if (QString::fromStdString(a.classification->name).toLower() == name) return a.classification;
  }
  return std::nullopt;
}

int rank(const std::optional<ClassificationData>& classification, const std::map<std::string, int>& table) {
  if (!classification) return -1;
  const auto it = table.find(classification->value);
  return it == table.end() ? -1 : it->second;
}

}  // namespace

std::optional<ClassificationData> BoxMetadataExtensions::occlusionClassification(const Box& box) {
  return acceptedClassificationNamed(box, QStringLiteral("occlusion"));
}

std::optional<ClassificationData> BoxMetadataExtensions::truncationClassification(const Box& box) {
  return acceptedClassificationNamed(box, QStringLiteral("truncation"));
}

std::optional<double> BoxMetadataExtensions::iou(const Box& box) { return tolerantNumber(metadataValue(box, "iou")); }

std::optional<double> BoxMetadataExtensions::minDistanceFromCamera(const Box& box) {
  return tolerantNumber(metadataValue(box, "min_distance_from_camera"));
}

std::optional<Rect> BoxMetadataExtensions::originalBox(const Box& box) {
  const json* original = metadataValue(box, "original_box");
  if (original == nullptr || !original->is_object()) return std::nullopt;
  auto field = [&](const char* key) -> std::optional<double> {
    const auto it = original->find(key);
    return it == original->end() ? std::nullopt : DoubleParser::toDoubleTypeSafeNullable(*it);
  };
  const auto left = field("left"), top = field("top"), width = field("width"), height = field("height");
  if (!left || !top || !width || !height) return std::nullopt;
  return Rect::fromLTWH(*left, *top, *width, *height);
}

bool BoxMetadataExtensions::refinementApplied(const Box& box) {
  auto isTrue = [](const json* v) { return v != nullptr && v->is_boolean() && v->get<bool>(); };
  return isTrue(metadataValue(box, "refinement_applied")) || isTrue(metadataValue(box, "sam3_refinement_applied"));
}

std::optional<IoUValidationStatus> BoxMetadataExtensions::getIouValidationStatus(const Box& box,
                                                                                const std::string& cameraName) {
  static const std::map<std::string, int> occlusionRanks = {
      {"unclassified", -1}, {"<20% (mostly visible)", 0}, {"20-60%", 1}, {">60% (mostly hidden)", 2}, {"100%", 3}};
  static const std::map<std::string, int> truncationRanks = {
      {"unclassified", -1}, {"<20% cut off", 0}, {"20-60%", 1}, {">60% (mostly cut off)", 2}};

  const int occlusion = rank(occlusionClassification(box), occlusionRanks);
  const int truncation = rank(truncationClassification(box), truncationRanks);
  if (occlusion == -1 || truncation == -1) return std::nullopt;
  const auto distance = minDistanceFromCamera(box);
  const auto boxIou = iou(box);
  if (!distance || !boxIou) return std::nullopt;
  if (occlusion > 1 || truncation > 0) return IoUValidationStatus::excluded;
  if (*distance < 10) return IoUValidationStatus::excluded;

  for (const json& band : TamberConstants::iouValidationThresholdPerCamera(cameraName)) {
    const double min = band.at("min").get<double>();
    const double max = band.at("max").get<double>();
    const bool inclusiveMax = band.at("inclusive_max").get<bool>();
    if (*distance >= min && (*distance < max || (inclusiveMax && *distance == max))) {
      return *boxIou >= band.at("iou").get<double>() ? IoUValidationStatus::passed : IoUValidationStatus::failed;
    }
  }
  return std::nullopt;
}

Rect BoxDataExtensions::labelRect(const BoxData& box) {
  const double top = box.top + box.height;
  return Rect::fromLTRB(box.left, top, box.left + std::numeric_limits<double>::denorm_min(), top + 20);
}

}  // namespace ostrel_common
