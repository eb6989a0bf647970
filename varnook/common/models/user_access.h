#pragma once
// Feature access by staff status and user-group membership, the application's user for the
// shared packages, and the name shown beside a user's picture.
#include <optional>
#include <string>

#include "ostrel_api/generated/models_06.h"
#include "ostrel_common/models/common_user/common_user.h"

namespace varnook::common {

struct UserExtensions {
  static bool hasAccessToCuboidEditor(const ostrel_api::User& user);
  static bool hasAccessToCuboidGridView(const ostrel_api::User& user);
  static bool hasAccessToPolylineEditor(const ostrel_api::User& user);
  static bool hasAccessTo3dPolylineEditor(const ostrel_api::User& user);
  static bool hasAccessToPolylineCropEditor(const ostrel_api::User& user);
  static bool hasAccessToSegmsegEditor(const ostrel_api::User& user);
  static bool hasAccessToGroundReconstructionEditor(const ostrel_api::User& user);
  static bool hasAccessToLidarCalibrationEditor(const ostrel_api::User& user);
  static bool hasAccessTo3d2dConversion(const ostrel_api::User& user);
  static bool hasAccessToSequenceStatusEditor(const ostrel_api::User& user);
  static bool isStaffOrJxQcReviewer(const ostrel_api::User& user);

  static bool isStaff(const ostrel_api::User& user) { return user.is_staff.value_or(false); }
  // Exact, case-sensitive membership.
  static bool inGroup(const ostrel_api::User& user, const std::string& group);
};

class CommonUserJx : public ostrel_common::CommonUser {
 public:
  explicit CommonUserJx(ostrel_api::User user) : user_(std::move(user)) {}
  const ostrel_api::User& user() const { return user_; }
  std::string uid() const override { return user_.uid.value_or(""); }
  // The coworker profile's training results when they are a map; empty otherwise.
  ostrel_common::TrainingResults trainingResults() const override;
  bool shouldSeeNotEditedAnnotations() const override { return UserExtensions::isStaffOrJxQcReviewer(user_); }
  std::optional<bool> isStaff() const override { return user_.is_staff; }
  bool isCoworker() const override { return user_.type == ostrel_api::UserType::coworker; }
  bool operator==(const CommonUserJx& other) const { return user_ == other.user_; }

 private:
  ostrel_api::User user_;
};

// "First Last", or whichever of the two is there, else the first of full name, handle and user
// name that is not blank (trimmed); none when nothing is.
std::optional<std::string> avatarDisplayName(const std::optional<std::string>& firstName,
                                             const std::optional<std::string>& lastName,
                                             const std::optional<std::string>& fullName,
                                             const std::optional<std::string>& handle,
                                             const std::optional<std::string>& username);

}  // namespace varnook::common
