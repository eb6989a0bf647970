#include "varnook/common/models/user_access.h"

#include <QString>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace varnook::common {

namespace {
bool staffOr(const ostrel_api::User& u, const char* group) {
  return UserExtensions::isStaff(u) || UserExtensions::inGroup(u, group);
}
std::string trimmed(const std::optional<std::string>& s) {
  return s ? QString::fromStdString(*s).trimmed().toStdString() : std::string();
}
}  // namespace

bool UserExtensions::inGroup(const ostrel_api::User& user, const std::string& group) {
  return std::find(user.groups.begin(), user.groups.end(), group) != user.groups.end();
}

bool UserExtensions::hasAccessToCuboidEditor(const ostrel_api::User& u) { return staffOr(u, "JX-cuboid-editor"); }
bool UserExtensions::hasAccessToCuboidGridView(const ostrel_api::User& u) {
  return hasAccessToCuboidEditor(u) || u.type == ostrel_api::UserType::customer;
}
bool UserExtensions::hasAccessToPolylineEditor(const ostrel_api::User& u) { return staffOr(u, "JX-polyline-editor"); }
bool UserExtensions::hasAccessTo3dPolylineEditor(const ostrel_api::User& u) { return staffOr(u, "JX-3d-polyline-editor"); }
bool UserExtensions::hasAccessToPolylineCropEditor(const ostrel_api::User& u) { return staffOr(u, "JX-polyline-crop"); }
bool UserExtensions::hasAccessToSegmsegEditor(const ostrel_api::User& u) { return staffOr(u, "JX-semseg-editor"); }
bool UserExtensions::hasAccessToGroundReconstructionEditor(const ostrel_api::User& u) {
  return staffOr(u, "JX-Ground-Reconstruction-Editor");
}
bool UserExtensions::hasAccessToLidarCalibrationEditor(const ostrel_api::User& u) {
  return isStaff(u) || (inGroup(u, "JX-lidar-calibration-editor") && inGroup(u, "JX-polyline-editor"));
}
bool UserExtensions::hasAccessTo3d2dConversion(const ostrel_api::User& u) { return staffOr(u, "JX-cuboid-sequence-generation"); }
bool UserExtensions::hasAccessToSequenceStatusEditor(const ostrel_api::User& u) {
  return u.type == ostrel_api::UserType::customer || staffOr(u, "JX-sequence-status-edit");
}
bool UserExtensions::isStaffOrJxQcReviewer(const ostrel_api::User& u) { return staffOr(u, "JX-QC-review"); }

ostrel_common::TrainingResults CommonUserJx::trainingResults() const {
  ostrel_common::TrainingResults out;
  if (!user_.coworker_profile) return out;
  const auto& results = user_.coworker_profile->training_results;
  if (!results || !results->is_object()) return out;
  for (const auto& [key, value] : results->items()) out[key] = nlohmann::json::parse(value.dump());
  return out;
}

std::optional<std::string> avatarDisplayName(const std::optional<std::string>& firstName,
                                             const std::optional<std::string>& lastName,
                                             const std::optional<std::string>& fullName,
                                             const std::optional<std::string>& handle,
                                             const std::optional<std::string>& username) {
  const std::string first = trimmed(firstName);
  const std::string last = trimmed(lastName);
  if (!first.empty() && !last.empty()) return first + " " + last;
  if (!first.empty()) return first;
  if (!last.empty()) return last;
  for (const auto* candidate : {&fullName, &handle, &username}) {
    const std::string t = trimmed(*candidate);
    if (!t.empty()) return t;
  }
  return std::nullopt;
}

}  // namespace varnook::common
