#include "varnook/common/owner/owner_avatar.h"

#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/animators/ui_kit_animators.h"
#include "ostrel_ui_kit/components/avatar/ui_kit_avatar.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "platform/providers/registry.h"
#include "varnook/authentication/testing/auth_fixture.h"
#include "varnook/common/owner/profile_user_wrapper.h"
#include "varnook/common/table_cells/table_cells.h"
#include "varnook/common/views/page_status_views.h"
#include "varnook/common/views/user_profile_loader.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes/dataset_routes.h"
#include "varnook/users/profile/user_cubit.h"

namespace varnook::common {
namespace {

using ostrel_api::OwnerSummary;
using ostrel_api::OwnerSummaryEntityType;
using P = OwnerAvatarResolution::Picture;
using platform::testing::FakeResponse;
using platform::testing::waitUntil;

// The views here carry no meta-object of their own, so findChild cannot tell them apart.
template <class T>
T* findView(const QWidget& root) {
  for (auto* w : root.findChildren<QWidget*>()) {
    if (auto* t = dynamic_cast<T*>(w)) return t;
  }
  return nullptr;
}

OwnerSummary summary(OwnerSummaryEntityType type, std::string routeName, std::string displayName = "Shown") {
  return {.uid = "uid-" + routeName,
          .entity_type = type,
          .route_name = std::move(routeName),
          .display_name = std::move(displayName),
          .avatar_url = "https://img/a.png"};
}

TEST(OwnerAvatarResolution, PicksWhatTheCallerReallyKnowsAboutThisOwner) {
  const OwnerIdentity acme{OwnerIdentityKind::organization, "org-1", "Acme", "Acme Inc", std::nullopt};
  struct Case {
    const char* name;
    std::optional<OwnerSummary> summary;
    std::optional<OwnerIdentity> identity;
    bool profileFree;
    P picture;
    const char* displayName;
    const char* tooltip;
  };
  const Case cases[] = {
      {"ann", summary(OwnerSummaryEntityType::user, "ann"), std::nullopt, false, P::identityUser, "Shown", "@ann"},
      {"@ACME ", summary(OwnerSummaryEntityType::organization, "acme"), std::nullopt, false,
       P::identityOrganization, "Shown", "@acme"},
      // Someone else's summary: a blank avatar, no profile request, even with a matching identity.
      {"ann", summary(OwnerSummaryEntityType::organization, "other"), std::nullopt, false, P::blank, "ann", "@ann"},
      {"acme", summary(OwnerSummaryEntityType::organization, "other"), acme, false, P::identityOrganization, "acme",
       "@Acme"},
      // An entity type the client does not know counts as no identity.
      {"ann", summary(OwnerSummaryEntityType::swaggerGeneratedUnknown, "ann"), std::nullopt, false, P::blank, "ann",
       "@ann"},
      // A given identity counts only for its own owner and never lends its display name.
      {"@acme", std::nullopt, acme, false, P::identityOrganization, "@acme", "@Acme"},
      {"bob", std::nullopt, acme, false, P::loadProfile, "bob", "@bob"},
      {"bob", std::nullopt, std::nullopt, true, P::ownerNameInitials, "bob", "@bob"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = resolveOwnerAvatar(QString::fromUtf8(c.name), c.summary, c.identity, c.profileFree);
    EXPECT_EQ(r.picture, c.picture);
    EXPECT_EQ(r.displayName, QString::fromUtf8(c.displayName));
    EXPECT_EQ(r.tooltip(), QString::fromUtf8(c.tooltip));
  }
}

class OwnerAvatarServerTest : public varnook::testing::AuthFixture {
 protected:
  std::shared_ptr<UserCubitProvider> profiles =
      std::make_shared<UserCubitProvider>(nullptr, users, std::make_shared<UserRepository>(swagger));
};

TEST_F(OwnerAvatarServerTest, AvatarsOfOneHandleShareOneProfileRequestAndShowItsPicture) {
  server.on("GET", "/api/v1/users/%40bob/",
            FakeResponse::json(200, varnook::testing::userJson("u-bob", R"(,"picture":"https://img/b.png")")));
  int taps = 0;
  OwnerAvatar first({.ownerName = "bob", .onTap = [&] { ++taps; }, .profiles = profiles});
  OwnerAvatar second({.ownerName = "bob", .profiles = profiles});
  auto* loader = findView<UserProfileLoader>(first);
  ASSERT_NE(loader, nullptr);
  // Initials of the handle while loading, then the loaded user's colour.
  ASSERT_NE(loader->findChild<ostrel_ui_kit::UIKitAvatar*>(), nullptr);
  EXPECT_EQ(loader->findChild<ostrel_ui_kit::UIKitAvatar*>()->initials(), "B");
  const bool loadedInTime =
      waitUntil([&] { return std::holds_alternative<UserStateLoaded>(loader->cubit()->state()); });
  ASSERT_TRUE(loadedInTime);
  platform::testing::pumpEvents(0);
  EXPECT_EQ(server.requestCount(), 1u);
  const auto* shown = loader->findChild<ostrel_ui_kit::UIKitAvatar*>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->fallbackColor(), ostrel_ui_kit::AvatarIdentity::colorFor(QStringLiteral("u-bob")));
  EXPECT_TRUE(first.animator()->hasAction());
  EXPECT_FALSE(second.animator()->hasAction());

  // Profile-free and summary avatars never ask.
  OwnerAvatar free({.ownerName = "carl", .profileFree = true, .profiles = profiles});
  OwnerAvatar blank({.ownerName = "dan",
                     .ownerSummary = summary(OwnerSummaryEntityType::organization, "acme"),
                     .profiles = profiles});
  platform::testing::pumpEvents(20);
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(profiles->cachedCount(), 1u);
}

TEST_F(OwnerAvatarServerTest, OwnerCellIsEmptyWithoutAName) {
  OwnerCell empty({.rowId = "r1", .ownerSummary = summary(OwnerSummaryEntityType::user, "ann")});
  EXPECT_TRUE(empty.isEmpty());
  std::unique_ptr<OwnerCell> cell(OwnerCell::authFree({.rowId = "r2", .ownerName = "ann"}));
  EXPECT_FALSE(cell->isEmpty());
  EXPECT_NE(cell->findChild<QWidget*>("jx-table-owner-avatar-r2"), nullptr);
  EXPECT_NE(cell->findChild<QWidget*>("jx-table-owner-name-r2"), nullptr);
  EXPECT_EQ(findView<OwnerAvatar>(*cell)->resolution().picture, P::ownerNameInitials);
}

TEST_F(OwnerAvatarServerTest, ProfileWrapperShowsNotFoundForRefusalsAndRetryOtherwise) {
  auto registry = platform::Registry::createRoot();
  registry->provide<UserCubitProvider>(profiles);
  struct Case {
    const char* handle;
    int status;
    bool notFound;
  };
  // 403 twice (authenticated and public): refused for good.
  server.on("GET", "/api/v1/users/public/zed/", FakeResponse::json(403, "{}"));
  const Case cases[] = {{"zed", 403, true}, {"eve", 404, true}, {"kim", 500, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    server.on("GET", std::string("/api/v1/users/%40") + c.handle + "/", FakeResponse::json(c.status, "{}"));
    ProfileUserWrapper wrapper(registry, routing::DatasetOverviewPath(routing::ProfilePath(c.handle), "cars"),
                               [](const ostrel_api::User&) { return new QWidget(); });
    auto* loader = findView<UserProfileLoader>(wrapper);
    EXPECT_NE(loader->findChild<JxProgressIndicator*>(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<UserStateFailed>(loader->cubit()->state()); }));
    EXPECT_EQ(loader->findChild<UniversalNotFoundView*>() != nullptr, c.notFound);
    auto* retry = loader->findChild<RetryableErrorView*>();
    EXPECT_EQ(retry != nullptr, !c.notFound);
    if (retry) {
      EXPECT_EQ(retry->retryButton()->objectName(), "jx-retryable-error-retry-button");
    }
  }
  EXPECT_THROW(profileHandleOf(routing::HomePath()), std::logic_error);
}

}  // namespace
}  // namespace varnook::common
