#include <gtest/gtest.h>

#include "varnook/common/models/owner_identity.h"
#include "varnook/common/models/user_access.h"

namespace varnook::common {
namespace {

ostrel_api::User user(std::optional<ostrel_api::UserType> type, std::vector<std::string> groups, std::optional<bool> staff = {}) {
  ostrel_api::User u;
  u.uid = "u1";
  u.type = type;
  u.groups = std::move(groups);
  u.is_staff = staff;
  return u;
}

TEST(UserExtensions, GroupsAndStaff) {
  using UE = UserExtensions;
  const auto coworker = ostrel_api::UserType::coworker;
  EXPECT_FALSE(UE::hasAccessToLidarCalibrationEditor(user(coworker, {"JX-lidar-calibration-editor"})));
  EXPECT_TRUE(UE::hasAccessToLidarCalibrationEditor(user(coworker, {"JX-lidar-calibration-editor", "JX-polyline-editor"})));
  const auto customer = user(ostrel_api::UserType::customer, {});
  EXPECT_TRUE(UE::hasAccessToCuboidGridView(customer));
  EXPECT_TRUE(UE::hasAccessToSequenceStatusEditor(customer));
  EXPECT_FALSE(UE::hasAccessToCuboidEditor(customer));
  EXPECT_FALSE(UE::hasAccessToCuboidEditor(user(coworker, {"jx-cuboid-editor"})));
  EXPECT_TRUE(UE::hasAccessToCuboidEditor(user(coworker, {"JX-cuboid-editor"})));
  EXPECT_FALSE(UE::hasAccessToSegmsegEditor(user(coworker, {}, std::nullopt)));
  EXPECT_TRUE(UE::hasAccessToGroundReconstructionEditor(user(coworker, {}, true)));
  EXPECT_TRUE(UE::hasAccessToGroundReconstructionEditor(user(coworker, {"JX-Ground-Reconstruction-Editor"})));
  EXPECT_TRUE(CommonUserJx(user(coworker, {"JX-QC-review"})).shouldSeeNotEditedAnnotations());
  EXPECT_TRUE(CommonUserJx(user(coworker, {})).trainingResults().empty());
}

TEST(AvatarDisplayName, PicksTheFirstUsableName) {
  EXPECT_EQ(avatarDisplayName("  Ann ", std::nullopt, "Full", "h", "u"), "Ann");
  EXPECT_EQ(avatarDisplayName("Ann", "Lee", std::nullopt, std::nullopt, std::nullopt), "Ann Lee");
  EXPECT_EQ(avatarDisplayName("", " ", std::nullopt, "   ", "ann_l"), "ann_l");
  EXPECT_EQ(avatarDisplayName(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt), std::nullopt);
}

TEST(OwnerIdentity, SummariesAndNameMatching) {
  ostrel_api::OwnerSummary summary;
  summary.uid = "o1";
  summary.entity_type = ostrel_api::OwnerSummaryEntityType::organization;
  summary.route_name = "Acme";
  summary.display_name = "Acme Inc.";
  const auto identity = OwnerIdentity::fromSummary(summary);
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->kind, OwnerIdentityKind::organization);
  EXPECT_EQ(identity->displayName, "Acme Inc.");
  summary.entity_type = ostrel_api::OwnerSummaryEntityType::swaggerGeneratedUnknown;
  EXPECT_FALSE(OwnerIdentity::fromSummary(summary));
  EXPECT_FALSE(OwnerIdentity::fromSummary(std::nullopt));

  EXPECT_TRUE(identity->matches("  @ACME "));
  EXPECT_FALSE(identity->matches("@@acme"));
  EXPECT_FALSE(identity->matches("ac me"));
  EXPECT_EQ(identity->forOwnerName("acme"), identity);
  OwnerIdentity empty;
  EXPECT_FALSE(empty.forOwnerName(std::nullopt));
  EXPECT_TRUE(empty.forOwnerName(""));
}

}  // namespace
}  // namespace varnook::common
