#pragma once
// The listeners that run beside the application view for the whole session: telemetry, the
// in-app history and the back/forward keys and mouse buttons.
#include <memory>

class QWidget;

namespace platform {
class Registry;
}

namespace varnook {

// Starts them as children of `appView`, so they end with it.
void startAppListeners(QWidget* appView, const std::shared_ptr<platform::Registry>& registry);

}  // namespace varnook
