#pragma once
// The kinds of 2D annotation work as the server names them, with their display names.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "varnook/common/models/annotation.h"

namespace varnook::i18n {
class S;
}
namespace ostrel_api {
struct TaskDefinition;
}

namespace varnook::common {

enum class TaskName { box, cuboid, classification, crop, polygon, imageSegmentation, objectMask };

std::string_view serverCodeOf(TaskName name);

struct TaskNameFactory {
  // The member with exactly this server code; anything else is reported and absent.
  static std::optional<TaskName> fromOstrelServerCode(std::string_view code);
  // The member of the annotation's kind; absent (and logged) for invalid annotations.
  static std::optional<TaskName> forAnnotation(const Annotation& annotation);
};

// The member of the annotation's kind; throws std::logic_error "Cannot map annotation: <kind>".
TaskName correspondingTaskName(const Annotation& annotation);

// The display name in the texts' locale ("Object Mask" in every locale).
QString getUserFriendlyName(TaskName name, const varnook::i18n::S& texts);

// The kind name shown in tables and popups.
QString getUserFriendlyAnnotationTypeName(const Annotation& annotation, const varnook::i18n::S& texts);

}  // namespace varnook::common
