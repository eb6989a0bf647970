#pragma once
// Behaviours switched on for particular customers, recognised by profile name, user e-mail or
// image address, and the coordinate precision one of them needs in the polygon editors.
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <variant>

#include "ostrel_common/models/common_user/common_user.h"

namespace ostrel_common {

// The deployment's customer identifiers (organisation handles, account addresses, storage and
// delivery locations).
struct CustomerSpecificConfig {
  std::set<std::string> corvaneProfileNames;
  std::set<std::string> tamberProfileNames;
  std::set<std::string> pembrickProfileNames;
  std::string tamberTeamDomain;  // "@" and the e-mail domain
  std::string tamberBucket;
  std::string tamberCdnHost;
  std::string tamberTestFolder;

  static const CustomerSpecificConfig& current();
};

struct SnapToPixelCoordinatesRounding {
  bool operator==(const SnapToPixelCoordinatesRounding&) const = default;
};
struct RoundToFractionalDigitsCountCoordinatesRounding {
  int fractionalDigitsCount = 4;
  bool operator==(const RoundToFractionalDigitsCountCoordinatesRounding&) const = default;
};
using CoordinatesRounding = std::variant<SnapToPixelCoordinatesRounding, RoundToFractionalDigitsCountCoordinatesRounding>;

// Tamber's images: 4 fractional digits; every other image: whole pixels.
CoordinatesRounding clientSpecificRounding(const std::optional<std::string>& imageAddress);
// The coordinate after the rounding rule (whole pixels, or the digits of the rule).
double applyCoordinatesRounding(const CoordinatesRounding& rounding, double value);

struct CustomerSpecificChecks {
  static bool isCorvaneProfileName(const std::optional<std::string>& name);
  static bool isTamberProfileName(const std::optional<std::string>& name);
  static bool isPembrickProfileName(const std::optional<std::string>& name);
  // The username ends with Tamber's team domain.
  static bool isTamberTeamUser(const std::optional<std::string>& username);
  static bool isTamberImage(const std::optional<std::string>& address);
  // Only for Tamber's images: the signed-in user's setting for seeing not-edited annotations.
  static bool shouldHighlightNonClassifiedBoxesIsTamberIsKnown(const CommonUser* user, bool isTamberImage);
  static bool shouldHighlightNonClassifiedBoxesBasedOnUrl(const CommonUser* user, const std::optional<std::string>& address);
  // A Corvane profile and a signed-in coworker without staff status.
  static bool shouldAutoEnableCloseRangeBarrier(const std::optional<std::string>& profileName, const CommonUser* user);
};

}  // namespace ostrel_common
