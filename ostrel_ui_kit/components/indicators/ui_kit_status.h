#pragma once
// The workflow status of an entity, shown by the status indicators.
namespace ostrel_ui_kit {

enum class UIKitStatus {
  draft,
  pending,
  paused,
  pendingApproval,
  customerReview,
  canceled,
  complete,
  archived,
  active,
  error,
  unattempted,
  none,
};

}  // namespace ostrel_ui_kit
