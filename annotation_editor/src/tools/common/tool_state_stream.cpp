#include "annotation_editor/src/tools/common/tool_state_stream.h"

namespace annotation_editor {

void ToolStateSink::add(const Value<ToolCubitState>& state) {
  if (done_) return;
  try {
    onState_(state);
  } catch (...) {
    addError(std::current_exception());
  }
}

void ToolStateSink::addError(std::exception_ptr error) {
  if (done_) return;
  done_ = true;
  onError_(std::move(error));
}

ToolStateStream ToolStateStream::of(std::vector<Value<ToolCubitState>> states) {
  return ToolStateStream([states = std::move(states)](std::shared_ptr<ToolStateSink> sink) {
    for (const auto& s : states) sink->add(s);
    sink->close();
  });
}

ToolStateStream ToolStateStream::failing(std::exception_ptr error) {
  return ToolStateStream([error](std::shared_ptr<ToolStateSink> sink) { sink->addError(error); });
}

}  // namespace annotation_editor
