#pragma once
// Whether the main window is in full-screen mode, as the window channel reports it. One instance
// per process; the toolbar reads it when it is built.
#include <qcoro/qcorotask.h>

#include "platform/state/stream.h"

namespace varnook {

class WindowChannel;

class FullscreenChecker {
 public:
  static FullscreenChecker& instance();
  FullscreenChecker() = default;

  bool isFullscreen() const { return isFullscreen_; }
  platform::Stream<bool> fullscreenChanges() const { return controller_.stream(); }

  // Installs the change handler, then asks for the initial state (nothing counts as false).
  // Failures of either call reach the caller.
  QCoro::Task<> initialize(WindowChannel& channel);
  void dispose() { controller_.close(); }

 private:
  void set(bool value);

  bool isFullscreen_ = false;
  platform::StreamController<bool> controller_;
};

}  // namespace varnook
