#pragma once
// The staff and coworker banner drawn around every page: who is signed in, as what, and on which
// build, so screenshots and screen shares always say whose view they show.
#include <QColor>
#include <optional>
#include <string>

#include "ostrel_api/generated/models.h"

namespace varnook::routing {

struct BorderBannerLook {
  std::optional<std::string> message;
  std::optional<QColor> color;  // none: the banner's default colour
  bool operator==(const BorderBannerLook&) const = default;
};

// Nothing for a user who is neither staff nor coworker.
BorderBannerLook borderBannerFor(const ostrel_api::User& user, bool showStaffBanner);

}  // namespace varnook::routing
