#pragma once
// The status a project's server status text is shown as.
#include <QString>

#include "ostrel_ui_kit/components/indicators/ui_kit_status.h"

namespace varnook {

// A text outside the known ones is logged and reported, and shows as an error.
ostrel_ui_kit::UIKitStatus projectStatusFromString(const QString& text);

}  // namespace varnook
