#include "ostrel_common/models/input_media/input_media.h"

#include <gtest/gtest.h>

#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {
namespace {

class StubProvider : public ImageProvider {
 public:
  QCoro::Task<QImage> load() override { co_return QImage(1, 1, QImage::Format_ARGB32); }
};

TEST(InputMediaTest, NetworkMediaCompareByValue) {
  EXPECT_TRUE(InputMedia::networkImage("https://a/b.png")->equals(*InputMedia::networkImage("https://a/b.png")));
  EXPECT_FALSE(InputMedia::networkImage("https://a/b.png")->equals(*InputMedia::networkImage("https://a/c.png")));

  const QUrl uri("https://host/episode/cam0.mp4");
  EXPECT_TRUE(NetworkVideoInputMedia(uri, {2560, 720}).equals(NetworkVideoInputMedia(uri, {2560, 720})));
  EXPECT_FALSE(NetworkVideoInputMedia(uri, {2560, 720}).equals(NetworkVideoInputMedia(uri)));
  EXPECT_EQ(NetworkVideoInputMedia(uri).size(), (MediaSize{0, 0}));
  // Different kinds over the same address are different media.
  EXPECT_FALSE(NetworkTrajectoryJsonInputMedia(uri).equals(NetworkVideoInputMedia(uri)));
  EXPECT_TRUE(NetworkTrajectoryJsonInputMedia(uri).equals(NetworkTrajectoryJsonInputMedia(uri)));
}

TEST(InputMediaLifetimeTest, RevokeNotifiesOnceAndDisposeReleasesListeners) {
  auto lifetime = InputMediaLifetime::create();
  int calls = 0;
  bool valueSeen = true;
  lifetime->addListener([&] {
    ++calls;
    valueSeen = lifetime->value();
  });
  EXPECT_TRUE(lifetime->value());
  lifetime->revoke();
  lifetime->revoke();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(valueSeen);  // listeners see the new value
  lifetime->dispose();      // already revoked: nobody is notified
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lifetime->addListener([&] { ++calls; }), 0u);

  // Disposing a live lifetime notifies the revocation first.
  auto live = InputMediaLifetime::create();
  int liveCalls = 0;
  live->addListener([&] { ++liveCalls; });
  auto dispose = live->disposeCallback();
  dispose();
  EXPECT_EQ(liveCalls, 1);
  EXPECT_TRUE(live->isDisposed());
  EXPECT_FALSE(live->value());

  // A scheduled dispose that runs after the lifetime is gone does nothing.
  auto gone = InputMediaLifetime::create()->disposeCallback();
  gone();
}

TEST(InputMediaLifetimeTest, ListenerErrorsAndRemovalDuringNotification) {
  auto lifetime = InputMediaLifetime::create();
  int later = 0;
  InputMediaLifetime::ListenerId second = 0;
  lifetime->addListener([&] { lifetime->removeListener(second); });
  second = lifetime->addListener([&] { ++later; });
  lifetime->addListener([] { throw std::runtime_error("listener failed"); });
  lifetime->addListener([&] { ++later; });
  lifetime->revoke();
  // The removed listener is skipped; a throwing listener does not stop the others.
  EXPECT_EQ(later, 1);
}

TEST(GuardedImageInputMediaTest, ProviderIsWithdrawnWithTheLifetime) {
  auto provider = std::make_shared<StubProvider>();
  auto lifetime = InputMediaLifetime::create();
  GuardedImageInputMedia media(MediaSessionToken::create(), provider, lifetime);
  EXPECT_TRUE(media.isAvailable());
  EXPECT_EQ(media.getProvider(), provider);
  lifetime->revoke();
  EXPECT_FALSE(media.isAvailable());
  try {
    media.getProvider();
    FAIL() << "expected StateError";
  } catch (const StateError& e) {
    EXPECT_STREQ(e.what(), "Protected image unavailable");
  }
}

TEST(GuardedImageInputMediaTest, EqualityIsBySessionProviderAndLifetimeIdentity) {
  auto provider = std::make_shared<StubProvider>();
  auto lifetime = InputMediaLifetime::create();
  auto session = MediaSessionToken::create();
  const GuardedImageInputMedia a(session, provider, lifetime);
  const GuardedImageInputMedia b(session, provider, lifetime);
  EXPECT_TRUE(a.equals(b));
  EXPECT_EQ(a.identity().hashCode(), b.identity().hashCode());
  EXPECT_FALSE(a.equals(GuardedImageInputMedia(MediaSessionToken::create(), provider, lifetime)));
  EXPECT_FALSE(a.equals(GuardedImageInputMedia(session, std::make_shared<StubProvider>(), lifetime)));
  EXPECT_FALSE(a.equals(GuardedImageInputMedia(session, provider, InputMediaLifetime::create())));
  EXPECT_FALSE(a.equals(*InputMedia::networkImage("https://a/b.png")));

  EXPECT_EQ(a.toString(), "GuardedImageInputMedia");
  EXPECT_EQ(a.identity().toString(), "GuardedImageIdentity");
  EXPECT_EQ(lifetime->toString(), "InputMediaLifetime");
}

}  // namespace
}  // namespace ostrel_common
