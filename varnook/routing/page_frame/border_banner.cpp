#include "varnook/routing/page_frame/border_banner.h"

#include "ostrel_api/client/extensions/api_extensions.h"

namespace varnook::routing {

namespace {
// UTF-8 aware: the first `count` characters, never a split sequence.
std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t i = 0, taken = 0;
  while (i < text.size() && taken < count) {
    const auto c = static_cast<unsigned char>(text[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++taken;
  }
  return text.substr(0, std::min(i, text.size()));
}
}  // namespace

BorderBannerLook borderBannerFor(const ostrel_api::User& user, bool showStaffBanner) {
  const bool staff = user.is_staff.value_or(false);
  const bool coworker = user.type == ostrel_api::UserType::coworker;
  if (!staff && !coworker) return {};
  std::string staffMessage;
  if (showStaffBanner) {
    const auto who = ostrel_api::fullName(user).value_or("") + " \u2022 " + firstCharacters(user.uid.value_or(""), 6);
    if (staff) {
      staffMessage = std::string("Staff ") + (coworker ? "Coworker" : "Customer") + ": " + who;
    } else {
      staffMessage = "Coworker: " + who;
    }
  }
  BorderBannerLook look;
  look.message = staffMessage + " [" + "Native" + " | " + "No GPU" + "]";
  if (staff && coworker) {
    look.color = QColor::fromRgba(0xFF50CC3D);
  } else if (coworker) {
    look.color = QColor::fromRgba(0xFFA422E1);
  }
  return look;
}

}  // namespace varnook::routing
