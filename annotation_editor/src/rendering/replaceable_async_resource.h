#pragma once
// Holds a rendering resource that can be replaced while an older creation is still pending: each
// initialisation or disposal starts a new generation, so a late creation of an older one is
// never installed.
#include <functional>
#include <optional>

namespace annotation_editor {

template <typename T>
class ReplaceableAsyncResource {
 public:
  // Starts a new generation and drops the current resource. The GPU-buffer path this serves is
  // unavailable here, so no resource is installed: the answer is always false.
  bool initialize(const std::function<void()>& factory) {
    ++generation_;
    current_.reset();
    if (factory) factory();
    return false;
  }
  void dispose() {
    ++generation_;
    current_.reset();
  }
  const std::optional<T>& current() const { return current_; }
  int generation() const { return generation_; }

 private:
  std::optional<T> current_;
  int generation_ = 0;
};

}  // namespace annotation_editor
