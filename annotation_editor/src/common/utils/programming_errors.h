#pragma once
// Programming errors on a user's path (input naming something the tool does not offer, input no
// tool takes) are reported and the input goes on.
#include <functional>
#include <string>
#include <string_view>

namespace annotation_editor {

void reportProgrammingError(std::string_view message);

// Tests watch the reports through this sink; nullptr removes it. Returns the previous sink.
using ProgrammingErrorSink = std::function<void(std::string_view)>;
ProgrammingErrorSink setProgrammingErrorSink(ProgrammingErrorSink sink);

}  // namespace annotation_editor
