#include "varnook/common/models/task_name.h"

#include <array>
#include <stdexcept>

#include "ostrel_telemetry/telemetry.h"
#include "varnook/i18n/generated/l10n.h"

namespace varnook::common {

namespace {

constexpr std::array<std::pair<TaskName, std::string_view>, 7> kCodes = {{
    {TaskName::box, "box"},
    {TaskName::cuboid, "cuboid"},
    {TaskName::classification, "classification"},
    {TaskName::crop, "crop"},
    {TaskName::polygon, "polygon"},
    {TaskName::imageSegmentation, "image segmentation"},
    {TaskName::objectMask, "object mask"},
}};

std::optional<TaskName> kindOf(const Annotation& a) {
  if (dynamic_cast<const Box*>(&a)) return TaskName::box;
  if (dynamic_cast<const Cuboid*>(&a)) return TaskName::cuboid;
  if (dynamic_cast<const Classification*>(&a)) return TaskName::classification;
  if (dynamic_cast<const Polygon*>(&a)) return TaskName::polygon;
  if (dynamic_cast<const ImageSegmentationAnnotation*>(&a)) return TaskName::imageSegmentation;
  if (dynamic_cast<const ObjectMask*>(&a)) return TaskName::objectMask;
  return std::nullopt;
}

}  // namespace

std::string_view serverCodeOf(TaskName name) {
  for (const auto& [member, code] : kCodes) {
    if (member == name) return code;
  }
  return {};
}

std::optional<TaskName> TaskNameFactory::fromOstrelServerCode(std::string_view code) {
  for (const auto& [member, known] : kCodes) {
    if (known == code) return member;
  }
  ostrel_telemetry::debugPrintAndCaptureException(std::runtime_error("Task name is not defined for " + std::string(code)));
  return std::nullopt;
}

std::optional<TaskName> TaskNameFactory::forAnnotation(const Annotation& annotation) {
  if (auto kind = kindOf(annotation)) return kind;
  ostrel_telemetry::debugPrintException(std::runtime_error("Task name is not defined for " + annotation.typeName()));
  return std::nullopt;
}

TaskName correspondingTaskName(const Annotation& annotation) {
  if (auto kind = kindOf(annotation)) return *kind;
  throw std::logic_error("Cannot map annotation: " + annotation.typeName());
}

QString getUserFriendlyName(TaskName name, const varnook::i18n::S& texts) {
  switch (name) {
    case TaskName::box:
      return texts.common_taskName_box();
    case TaskName::cuboid:
      return texts.common_taskName_cuboid();
    case TaskName::classification:
      return texts.common_taskName_classify();
    case TaskName::crop:
      return texts.common_taskName_crop();
    case TaskName::polygon:
      return texts.common_taskName_polygon();
    case TaskName::imageSegmentation:
      return texts.common_taskName_imageSegmentation();
    case TaskName::objectMask:
      break;
  }
  return QStringLiteral("Object Mask");
}

QString getUserFriendlyAnnotationTypeName(const Annotation& annotation, const varnook::i18n::S& texts) {
  if (auto kind = kindOf(annotation)) return getUserFriendlyName(*kind, texts);
  return QString::fromStdString(annotation.typeName());
}

}  // namespace varnook::common
