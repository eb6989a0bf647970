#include "annotation_editor/src/common/utils/programming_errors.h"

#include <utility>

#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

namespace {
ProgrammingErrorSink& sink() {
  static ProgrammingErrorSink instance;
  return instance;
}
}  // namespace

void reportProgrammingError(std::string_view message) {
  ostrel_telemetry::debugThrowOrCaptureMessage(message);
  if (auto& s = sink()) s(message);
}

ProgrammingErrorSink setProgrammingErrorSink(ProgrammingErrorSink next) {
  return std::exchange(sink(), std::move(next));
}

}  // namespace annotation_editor
