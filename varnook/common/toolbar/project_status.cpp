#include "varnook/common/toolbar/project_status.h"

#include <utility>

#include "ostrel_telemetry/telemetry.h"

namespace varnook {

ostrel_ui_kit::UIKitStatus projectStatusFromString(const QString& text) {
  using S = ostrel_ui_kit::UIKitStatus;
  static const std::pair<const char*, S> kTexts[] = {
      {"active", S::active},     {"pending-approval", S::pendingApproval}, {"pendingApproval", S::pendingApproval},
      {"paused", S::paused},     {"canceled", S::canceled},                {"archived", S::archived},
      {"completed", S::complete}, {"draft", S::draft},
  };
  for (const auto& [known, status] : kTexts) {
    if (text == QLatin1String(known)) return status;
  }
  ostrel_telemetry::debugPrintAndCaptureMessage("Unable to parse project status: [" + text.toStdString() + "]");
  return S::error;
}

}  // namespace varnook
