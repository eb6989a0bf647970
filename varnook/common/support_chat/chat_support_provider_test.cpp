#include "varnook/common/support_chat/chat_support_provider.h"

#include <gtest/gtest.h>

#include "varnook/authentication/bloc/authentication_bloc.h"
#include "varnook/authentication/testing/auth_fixture.h"
#include "varnook/common/support_chat/ostrel_chat_support.h"

namespace varnook::common {
namespace {

using platform::testing::run;

class ChatSupportProviderTest : public varnook::testing::AuthFixture {
 protected:
  std::shared_ptr<OstrelChatSupport> makeSupport() {
    OstrelChatSupport::Options o;
    o.fetchToken = []() -> QCoro::Task<ostrel_chat_core::SupportTokenGrant> { co_return ostrel_chat_core::SupportTokenGrant{}; };
    o.baseUrl = "https://chat.example";
    return OstrelChatSupport::create(std::move(o));
  }
  // State holder events are handled on the event loop.
  void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
};

TEST_F(ChatSupportProviderTest, FollowsSignInSignOutAndASecondSignInOfTheSameUser) {
  auto bloc = std::make_shared<AuthenticationBloc>(auth, users);
  auto support = makeSupport();
  {
    ChatSupportProvider provider(support, auth, bloc, users);
    EXPECT_FALSE(support->signedInUid());

    answerLogin("platform-token-1", "u1");
    ASSERT_EQ(signIn("provider"), AuthenticationLoginOutcome::authenticated);
    settle();
    EXPECT_EQ(support->signedInUid(), "u1");
    const auto first = support->session();
    ASSERT_TRUE(first);

    run(auth->logOut());
    settle();
    EXPECT_FALSE(support->signedInUid());
    EXPECT_TRUE(first->isClosed());

    answerLogin("platform-token-2", "u1");
    ASSERT_EQ(signIn("provider"), AuthenticationLoginOutcome::authenticated);
    settle();
    EXPECT_EQ(support->signedInUid(), "u1");
    ASSERT_TRUE(support->session());
    EXPECT_NE(support->session(), first);
  }
  EXPECT_TRUE(support->isDisposed());
  EXPECT_FALSE(support->session());
  bloc->close();
}

}  // namespace
}  // namespace varnook::common
