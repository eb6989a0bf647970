#pragma once
// Test support: a ready canvas state on fake timers whose frames are counted instead of drawn,
// so scheduling can be checked without GL.
#include <functional>
#include <memory>

#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas.h"
#include "platform/async/fake_time.h"

namespace annotation_editor {

struct CountingCanvasFrames {
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  ostrel_common::ContentWatermarkRegistry registry;
  int frames = 0;
  std::function<void()> duringFrame;  // runs inside each frame while one is being drawn

  std::shared_ptr<ReadyToUseReusable3dCanvasControllerState> makeReady(
      std::shared_ptr<Reusable3dCanvasClients> clients, double width, double height) {
    ReadyToUseReusable3dCanvasDependencies deps;
    deps.timers = &timers;
    deps.registry = &registry;
    deps.withWatermark = false;
    deps.frame = [this]() -> QCoro::Task<> {
      ++frames;
      if (duringFrame) duringFrame();
      co_return;
    };
    return std::make_shared<ReadyToUseReusable3dCanvasControllerState>(
        std::move(clients), nullptr, width, height, MissingContentWatermarkIdentityPolicy::notEnforced,
        Reusable3dCanvasGpu{}, std::move(deps));
  }
};

}  // namespace annotation_editor
