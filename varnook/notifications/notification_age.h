#pragma once
// The age of an in-app toast as its card shows it: English words in capitals ("5 MINUTES AGO").
#include <chrono>
#include <string>

namespace varnook {

// Redrawn this often so the ages shown stay current.
inline constexpr std::chrono::seconds kNotificationAgeRefresh{60};

// A negative age (a time ahead of the clock) counts as none.
std::string notificationAgeText(std::chrono::milliseconds age);

}  // namespace varnook
