#pragma once
// The answer of an input handler: the states a tool publishes next, in order. The states may
// come at once or later (after an awaited computation); a stream ends, or fails, once.
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "annotation_editor/src/tools/bloc/tool_cubit_state.h"

namespace annotation_editor {

// Where a stream delivers. After an error or the end nothing more is delivered.
class ToolStateSink {
 public:
  ToolStateSink(std::function<void(const Value<ToolCubitState>&)> onState, std::function<void(std::exception_ptr)> onError)
      : onState_(std::move(onState)), onError_(std::move(onError)) {}

  void add(const Value<ToolCubitState>& state);
  void addError(std::exception_ptr error);
  void close() { done_ = true; }
  bool isDone() const { return done_; }

 private:
  std::function<void(const Value<ToolCubitState>&)> onState_;
  std::function<void(std::exception_ptr)> onError_;
  bool done_ = false;
};

class ToolStateStream {
 public:
  using Producer = std::function<void(std::shared_ptr<ToolStateSink>)>;

  // The producer gets the sink when the stream is listened to; it may keep it and deliver later.
  explicit ToolStateStream(Producer producer) : producer_(std::move(producer)) {}
  static ToolStateStream of(std::vector<Value<ToolCubitState>> states);
  static ToolStateStream empty() { return of({}); }
  static ToolStateStream failing(std::exception_ptr error);

  void listen(std::shared_ptr<ToolStateSink> sink) const { producer_(std::move(sink)); }

 private:
  Producer producer_;
};

}  // namespace annotation_editor
