#include "annotation_editor/src/common/models/editor_records.h"

namespace annotation_editor {

std::string_view serverCode(AnnotationScope scope) {
  switch (scope) {
    case AnnotationScope::sequence: return "sequence";
    case AnnotationScope::frame: return "frame";
    case AnnotationScope::asset: return "asset";
  }
  return "sequence";
}

std::optional<AnnotationScope> annotationScopeFromServerCode(std::optional<std::string_view> code) {
  if (!code) return std::nullopt;
  for (auto scope : {AnnotationScope::sequence, AnnotationScope::frame, AnnotationScope::asset}) {
    if (serverCode(scope) == *code) return scope;
  }
  return std::nullopt;
}

}  // namespace annotation_editor
