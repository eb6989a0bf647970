#include "varnook/utils/fullscreen_checker.h"

#include "varnook/utils/window_channel.h"

namespace varnook {

FullscreenChecker& FullscreenChecker::instance() {
  static FullscreenChecker checker;
  return checker;
}

QCoro::Task<> FullscreenChecker::initialize(WindowChannel& channel) {
  channel.setMethodCallHandler([this](const std::string& method, const QVariant& argument) {
    if (method == "onFullscreenChanged" && argument.typeId() == QMetaType::Bool) set(argument.toBool());
  });
  const auto answer = co_await channel.invokeMethod("getFullscreenState");
  set(answer && answer->typeId() == QMetaType::Bool && answer->toBool());
}

void FullscreenChecker::set(bool value) {
  isFullscreen_ = value;
  controller_.add(value);
}

}  // namespace varnook
