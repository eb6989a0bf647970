#include "ostrel_common/shared/customer_specific_checks.h"

#include <cmath>

#include "ostrel_common/models/support/precision.h"

namespace ostrel_common {

const CustomerSpecificConfig& CustomerSpecificConfig::current() {
  static const CustomerSpecificConfig config{
      {"corvane-inc", "corvane", "corvane-labs", "corvane-ops", "annotation@corvane-team.com"},
      {"tamber", "tamber-ai", "tamber-fleet", "tamber-qa", "labeling@tamber-team.com"},
      {"pembrick", "pembrick-robotics"},
      "@tamber-team.com",
      "tamber-sensor-data",
      "cdn.tamber-team.com",
      "/classification-test/",
  };
  return config;
}

namespace {
bool in(const std::set<std::string>& names, const std::optional<std::string>& name) { return name && names.contains(*name); }
}  // namespace

bool CustomerSpecificChecks::isCorvaneProfileName(const std::optional<std::string>& name) {
  return in(CustomerSpecificConfig::current().corvaneProfileNames, name);
}
bool CustomerSpecificChecks::isTamberProfileName(const std::optional<std::string>& name) {
  return in(CustomerSpecificConfig::current().tamberProfileNames, name);
}
bool CustomerSpecificChecks::isPembrickProfileName(const std::optional<std::string>& name) {
  return in(CustomerSpecificConfig::current().pembrickProfileNames, name);
}

bool CustomerSpecificChecks::isTamberTeamUser(const std::optional<std::string>& username) {
  const std::string& domain = CustomerSpecificConfig::current().tamberTeamDomain;
  return username && username->size() >= domain.size() &&
         username->compare(username->size() - domain.size(), domain.size(), domain) == 0;
}

bool CustomerSpecificChecks::isTamberImage(const std::optional<std::string>& address) {
  if (!address) return false;
  static const std::regex batch(R"(batch[-_]\d+[-_](sf|lane)[-_]bev)");
  const auto& c = CustomerSpecificConfig::current();
  return std::regex_search(*address, batch) || address->find(c.tamberBucket) != std::string::npos ||
         address->find(c.tamberCdnHost) != std::string::npos || address->find(c.tamberTestFolder) != std::string::npos;
}

bool CustomerSpecificChecks::shouldHighlightNonClassifiedBoxesIsTamberIsKnown(const CommonUser* user, bool isTamber) {
  return isTamber && user && user->shouldSeeNotEditedAnnotations();
}

bool CustomerSpecificChecks::shouldHighlightNonClassifiedBoxesBasedOnUrl(const CommonUser* user,
                                                                         const std::optional<std::string>& address) {
  return shouldHighlightNonClassifiedBoxesIsTamberIsKnown(user, isTamberImage(address));
}

bool CustomerSpecificChecks::shouldAutoEnableCloseRangeBarrier(const std::optional<std::string>& profileName,
                                                               const CommonUser* user) {
  return isCorvaneProfileName(profileName) && user && user->isStaff() != true && user->isCoworker();
}

CoordinatesRounding clientSpecificRounding(const std::optional<std::string>& imageAddress) {
  if (CustomerSpecificChecks::isTamberImage(imageAddress)) return RoundToFractionalDigitsCountCoordinatesRounding{4};
  return SnapToPixelCoordinatesRounding{};
}

double applyCoordinatesRounding(const CoordinatesRounding& rounding, double value) {
  if (const auto* digits = std::get_if<RoundToFractionalDigitsCountCoordinatesRounding>(&rounding)) {
    return toPrecisionWithFactor(std::pow(10.0, digits->fractionalDigitsCount), value);
  }
  return std::round(value);
}

}  // namespace ostrel_common
