#pragma once
// Which of the back / forward / reload buttons can be pressed, from the in-app history.
namespace varnook {

struct ToolbarHistoryButtonStates {
  bool back = false;
  bool forward = false;
  bool reload = true;
  bool operator==(const ToolbarHistoryButtonStates&) const = default;
};

// `currentIndex` is -1 while the history is empty.
constexpr ToolbarHistoryButtonStates toolbarHistoryButtonStates(int currentIndex, int historyLength) {
  return {currentIndex >= 1 && historyLength > 0, currentIndex < historyLength - 1, true};
}

}  // namespace varnook
