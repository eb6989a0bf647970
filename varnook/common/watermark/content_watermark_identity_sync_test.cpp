#include "varnook/common/watermark/content_watermark_identity_sync.h"

#include <gtest/gtest.h>

#include "ostrel_common/content_watermark/content_watermark.h"
#include "platform/async/fake_time.h"
#include "varnook/authentication/testing/auth_fixture.h"
#include "varnook/users/current_user/current_user_bloc.h"
#include "varnook/utils/server_time.h"

namespace varnook {
namespace {

using ostrel_common::ContentWatermarkRegistry;
using platform::testing::FakeResponse;
using platform::testing::run;

class ContentWatermarkIdentitySyncTest : public testing::AuthFixture {
 protected:
  std::shared_ptr<CurrentUserBloc> userBloc = std::make_shared<CurrentUserBloc>(users);
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  std::shared_ptr<ServerTime> serverTime = std::make_shared<ServerTime>(swagger, clock, timers);

  void TearDown() override {
    userBloc->close();
    serverTime->dispose();
    AuthFixture::TearDown();
  }
  std::optional<ostrel_common::ContentWatermarkIdentity> shown() const {
    return ContentWatermarkRegistry::instance().identity().value();
  }
  void signInWithEmail(const std::string& email) {
    server.on("POST", "/api/v1/users/login/",
              FakeResponse::json(200, R"({"id_token":"tok","user":)" +
                                          testing::userJson("u-1", R"(,"email":")" + email + R"(")") + "}"));
    ASSERT_EQ(signIn("provider"), AuthenticationLoginOutcome::authenticated);
    platform::testing::pumpEvents(0);
  }
};

TEST_F(ContentWatermarkIdentitySyncTest, FollowsTheViewerAndTheCredentialGeneration) {
  auto sync = std::make_unique<ContentWatermarkIdentitySync>(auth, users, userBloc, serverTime, nullptr, "n0nce1");
  EXPECT_EQ(shown(), std::nullopt);

  signInWithEmail("  Ann@Example.COM ");
  ASSERT_TRUE(shown());
  EXPECT_EQ(shown()->actorLabel, "ann@example.com");
  const int generation = auth->credentialGeneration().value();
  EXPECT_EQ(shown()->sessionId, QString("n0nce1-%1").arg(generation));

  run(auth->logOut());
  platform::testing::pumpEvents(0);
  EXPECT_EQ(shown(), std::nullopt);

  // Same user again: a new session id with the same nonce.
  signInWithEmail("a@b@c");
  ASSERT_TRUE(shown());
  EXPECT_EQ(shown()->actorLabel, "u-1");  // not an address: the uid
  EXPECT_EQ(shown()->sessionId, QString("n0nce1-%1").arg(auth->credentialGeneration().value()));
  EXPECT_GT(auth->credentialGeneration().value(), generation);

  // Before any time sync the watermark runs on the local clock in UTC.
  const auto now = ContentWatermarkRegistry::instance().utcNow();
  EXPECT_EQ(now.timeSpec(), Qt::UTC);
  EXPECT_LE(qAbs(now.secsTo(QDateTime::currentDateTimeUtc())), 5);

  // An older sync going away leaves a newer one's identity in place.
  auto newer = std::make_unique<ContentWatermarkIdentitySync>(auth, users, userBloc, serverTime, nullptr, "second");
  sync.reset();
  ASSERT_TRUE(shown());
  EXPECT_TRUE(shown()->sessionId.startsWith("second-"));
  newer.reset();
  EXPECT_EQ(shown(), std::nullopt);
}

TEST_F(ContentWatermarkIdentitySyncTest, WatermarkTimeIsTheServerClockOnceSynced) {
  server.on("GET", "/api/v1/time-sync/", FakeResponse::json(200, R"({"server_unix_ms": 1000000})"));
  run(serverTime->syncTime());
  ContentWatermarkIdentitySync sync(auth, users, userBloc, serverTime);
  EXPECT_NEAR(static_cast<double>(ContentWatermarkRegistry::instance().utcNow().toMSecsSinceEpoch()), 1000000, 1000);
}

}  // namespace
}  // namespace varnook
