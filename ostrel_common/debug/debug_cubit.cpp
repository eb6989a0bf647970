#include "ostrel_common/debug/debug_cubit.h"

namespace ostrel_common {

bool& multiWindowShowResizeAreasFlag() {
  static bool flag = false;
  return flag;
}

bool& cameraImagesCacheLogsFlag() {
  static bool flag = false;
  return flag;
}

DebugCubitState DebugCubitState::initial() {
  cameraImagesCacheLogsFlag() = false;
  DebugCubitState state;
  state.multiWindowConfigShowResizeAreas = multiWindowShowResizeAreasFlag();
  return state;
}

void DebugCubit::flip(bool DebugCubitState::*field) {
  auto next = state();
  next.*field = !(next.*field);
  next.multiWindowConfigShowResizeAreas = multiWindowShowResizeAreasFlag();
  emit(next);
}

void DebugCubit::toggleMultiWindowConfigShowResizeAreas() {
  multiWindowShowResizeAreasFlag() = !multiWindowShowResizeAreasFlag();
  auto next = state();
  next.multiWindowConfigShowResizeAreas = multiWindowShowResizeAreasFlag();
  emit(next);
}

void DebugCubit::onDebugAccessChanged(bool hasDebugAccess) {
  if (!hasDebugAccess) emit(DebugCubitState::initial());
}

}  // namespace ostrel_common
