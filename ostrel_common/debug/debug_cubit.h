#pragma once
// Developer display switches of staff and developers. Nothing is stored: every start begins
// with the defaults, and losing debug access brings them back.
#include "platform/state/cubit.h"

namespace ostrel_common {

// The layout's resize-areas tint lives in one process-wide flag that the state mirrors.
bool& multiWindowShowResizeAreasFlag();
// The camera-image cache reads this copy of its log switch.
bool& cameraImagesCacheLogsFlag();

struct DebugCubitState {
  bool stationsShowInputCount = false;
  bool priceEstimationEnabled = false;
  bool showProjectBuilderV2 = true;
  bool showProjectOverviewV2 = true;
  bool showMapOnItemDetail = true;
  bool showCameraFocusAreaIn3d = false;
  bool showPointCloudApproximation = false;
  bool enableCameraImagesCacheLogs = false;
  bool enable2DImageRoll = true;
  bool showStaffBanner = true;
  bool showNotifications = true;
  bool showAllLearningModules = false;
  bool allTrainingsPassed = false;
  bool multiWindowConfigShowResizeAreas = false;
  bool multiWindowConfigShowSplitHalfAreas = false;
  bool multiWindowConfigShowFullLengthAreas = false;
  bool multiWindowConfigShowAddToEdgeAreas = false;
  bool cuboidGridShowImages = false;
  bool showPerformanceOverlay = false;
  bool operator==(const DebugCubitState&) const = default;

  // The defaults; also turns the camera-image cache logs off.
  static DebugCubitState initial();
};

class DebugCubit : public platform::Cubit<DebugCubitState> {
 public:
  DebugCubit() : Cubit(DebugCubitState::initial()) {}

  void toggleStationsShowInputCount() { flip(&DebugCubitState::stationsShowInputCount); }
  void togglePriceEstimationEnabled() { flip(&DebugCubitState::priceEstimationEnabled); }
  void toggleShowProjectBuilderV2() { flip(&DebugCubitState::showProjectBuilderV2); }
  void toggleShowProjectOverviewV2() { flip(&DebugCubitState::showProjectOverviewV2); }
  void toggleShowMapOnItemDetail() { flip(&DebugCubitState::showMapOnItemDetail); }
  void toggleShowCameraFocusAreaIn3d() { flip(&DebugCubitState::showCameraFocusAreaIn3d); }
  void toggleShowPointCloudApproximation() { flip(&DebugCubitState::showPointCloudApproximation); }
  void toggleEnableCameraImagesCacheLogs() { flip(&DebugCubitState::enableCameraImagesCacheLogs); }
  void toggleEnable2DImageRoll() { flip(&DebugCubitState::enable2DImageRoll); }
  void toggleShowStaffBanner() { flip(&DebugCubitState::showStaffBanner); }
  void toggleShowNotifications() { flip(&DebugCubitState::showNotifications); }
  void toggleShowAllLearningModules() { flip(&DebugCubitState::showAllLearningModules); }
  void toggleAllTrainingsPassed() { flip(&DebugCubitState::allTrainingsPassed); }
  void toggleMultiWindowConfigShowSplitHalfAreas() { flip(&DebugCubitState::multiWindowConfigShowSplitHalfAreas); }
  void toggleMultiWindowConfigShowFullLengthAreas() { flip(&DebugCubitState::multiWindowConfigShowFullLengthAreas); }
  void toggleMultiWindowConfigShowAddToEdgeAreas() { flip(&DebugCubitState::multiWindowConfigShowAddToEdgeAreas); }
  void toggleCuboidGridShowImages() { flip(&DebugCubitState::cuboidGridShowImages); }
  void toggleShowPerformanceOverlay() { flip(&DebugCubitState::showPerformanceOverlay); }
  void toggleMultiWindowConfigShowResizeAreas();
  // Without debug access every switch returns to its default.
  void onDebugAccessChanged(bool hasDebugAccess);

 private:
  void flip(bool DebugCubitState::*field);
};

}  // namespace ostrel_common
