#include "varnook/notifications/notification_age.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace varnook {

namespace {
std::string rounded(double value, const char* unit) {
  return std::to_string(static_cast<long long>(std::round(value))) + unit;
}
}  // namespace

std::string notificationAgeText(std::chrono::milliseconds age) {
  const double seconds = std::max<double>(0, static_cast<double>(age.count()) / 1000.0);
  const double minutes = seconds / 60;
  const double hours = minutes / 60;
  const double days = hours / 24;
  std::string words;
  if (seconds < 45) {
    words = "a moment";
  } else if (seconds < 90) {
    words = "a minute";
  } else if (minutes < 45) {
    words = rounded(minutes, " minutes");
  } else if (minutes < 90) {
    words = "about an hour";
  } else if (hours < 24) {
    words = rounded(hours, " hours");
  } else if (hours < 48) {
    words = "a day";
  } else if (days < 30) {
    words = rounded(days, " days");
  } else if (days < 60) {
    words = "about a month";
  } else if (days < 365) {
    words = rounded(days / 30, " months");
  } else if (days < 730) {
    words = "about a year";
  } else {
    words = rounded(days / 365, " years");
  }
  std::string text = words + " ago";
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace varnook
