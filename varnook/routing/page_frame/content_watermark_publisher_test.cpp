#include "varnook/routing/page_frame/content_watermark_publisher.h"

#include <gtest/gtest.h>

#include "ostrel_common/content_watermark/content_watermark.h"
#include "varnook/routing/testing/routes_fixture.h"
#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook {
namespace {

class ContentWatermarkPublisherTest : public routing::RegistryRoutesFixture {
 protected:
  void TearDown() override {
    currentUser->close();
    RegistryRoutesFixture::TearDown();
  }
  std::shared_ptr<CurrentUserBloc> currentUser = std::make_shared<CurrentUserBloc>(users);
};

TEST_F(ContentWatermarkPublisherTest, PublishesTheSignedInViewerAndReleasesWhenGone) {
  auto& registry = ostrel_common::ContentWatermarkRegistry::instance();
  auto publisher = std::make_unique<ContentWatermarkPublisher>(currentUser, auth, nullptr);
  EXPECT_EQ(registry.identity().value(), std::nullopt) << "nobody signed in yet";
  signInNow();
  ASSERT_TRUE(registry.identity().value().has_value());
  EXPECT_EQ(registry.identity().value()->actorLabel,
            ostrel_common::contentWatermarkActorLabel(std::nullopt, QString(kUid)))
      << "the uid stands in for a missing e-mail address";
  const QString session = registry.identity().value()->sessionId;
  EXPECT_FALSE(session.isEmpty());
  EXPECT_TRUE(registry.utcNow().isValid());

  {
    ContentWatermarkPublisher other(currentUser, auth, nullptr);
    EXPECT_NE(registry.identity().value()->sessionId, session) << "each publisher draws its own nonce";
    publisher.reset();
    EXPECT_TRUE(registry.identity().value().has_value()) << "only the current publisher's release clears it";
  }
  EXPECT_EQ(registry.identity().value(), std::nullopt) << "the current publisher's release does";
}

}  // namespace
}  // namespace varnook
