#include "ostrel_ui_kit/components/avatar/ui_kit_avatar.h"

#include <QImage>
#include <gtest/gtest.h>

#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

TEST(Avatar, IdentityColourIsAStableHash) {
  EXPECT_EQ(AvatarIdentity::colorFor(QString("abc")), 0xFFBC2929u);
  EXPECT_EQ(AvatarIdentity::colorFor(std::nullopt), 0xFF676B73u);
  EXPECT_EQ(AvatarIdentity::colorFor(QString("")), 0xFF676B73u);
  // U+0416 is hashed as one 16-bit unit: (0x811C9DC5 ^ 0x0416) * 16777619 mod 2^32.
  const quint32 h = (0x811C9DC5u ^ 0x0416u) * 16777619u;
  const QRgb palette[] = {0xFF6B238C, 0xFF1D6C89, 0xFF227016, 0xFFB24E2D, 0xFF705000, 0xFFBC2929};
  EXPECT_EQ(AvatarIdentity::colorFor(QString(QChar(0x0416))), palette[h % 6]);
  EXPECT_EQ(AvatarIdentity::colorFor(QString("jane")), AvatarIdentity::colorFor(QString("jane")));
}

TEST(Avatar, Initials) {
  const std::pair<std::optional<QString>, QString> cases[] = {
      {QString("Ana"), "A"},          {QString("jane_doe-smith"), "JS"}, {QString("  "), ""},
      {std::nullopt, ""},             {QString("ann.lee@x.org"), "AO"},  {QString("e\u0301mile zola"), "E\u0301Z"},
      {QString("ßven"), "SS"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(AvatarIdentity::initialsFor(name), expected) << (name ? name->toStdString() : "<none>");
  }
}

TEST(Avatar, DisplayablePictures) {
  EXPECT_FALSE(isDisplayableUserAvatarUrl(std::nullopt));
  EXPECT_FALSE(isDisplayableUserAvatarUrl(QString("   ")));
  EXPECT_FALSE(isDisplayableUserAvatarUrl(QString("https://CDN.auth0.com/avatars/jd.png")));
  EXPECT_FALSE(isDisplayableUserAvatarUrl(QString("https://cdn.auth0.com%2Favatars/jd.png")));
  EXPECT_TRUE(isDisplayableUserAvatarUrl(QString("https://example.com/me.png")));
  EXPECT_TRUE(isDisplayableUserAvatarUrl(QString("https://example.com/%zz.png")));  // undecodable: tested raw
}

TEST(Avatar, ScopeVersionsMatchingUrls) {
  QWidget owner;
  auto* child = new QWidget(&owner);
  const QString url = "https://cdn.example.com/org/logo.png?size=64";
  EXPECT_EQ(AvatarImageCacheScope::versionedUrlOf(child, url), url);
  auto* scope = AvatarImageCacheScope::install(&owner, "organization-3",
                                               [](const QUrl& u) { return u.path().endsWith("logo.png"); });
  EXPECT_EQ(AvatarImageCacheScope::versionedUrlOf(child, url), url + "&ostrel-avatar-version=organization-3");
  EXPECT_EQ(AvatarImageCacheScope::versionedUrlOf(child, url + "&ostrel-avatar-version=old&a=1&a=2"),
            "https://cdn.example.com/org/logo.png?size=64&a=1&a=2&ostrel-avatar-version=organization-3");
  EXPECT_EQ(AvatarImageCacheScope::versionedUrlOf(child, "https://x.org/me.png"), "https://x.org/me.png");
  scope->update("", nullptr);
  EXPECT_EQ(AvatarImageCacheScope::versionedUrlOf(child, url), url);
}

TEST(Avatar, ShapeAndPictureLoading) {
  UIKitAvatar org({.identity = QString("acme"), .radius = 20, .entity = AvatarEntity::organization});
  EXPECT_EQ(org.size(), QSize(40, 40));
  EXPECT_DOUBLE_EQ(*org.cornerRadius(), 8.8);
  EXPECT_FALSE(UIKitAvatar({.radius = 20}).cornerRadius().has_value());

  std::vector<QUrl> requests;
  setAvatarImageLoader([&](const QUrl& url, QObject*, std::function<void(std::optional<QImage>)> done) {
    requests.push_back(url);
    if (url.path().endsWith("broken.png")) return done(std::nullopt);
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    done(image);
  });
  UIKitAvatar fallback({.identity = QString("u1"), .pictureUrl = QString("https://cdn.auth0.com/avatars/u.png"),
                        .displayName = QString("Jo Ann")});
  EXPECT_TRUE(requests.empty());  // no request for the provider's default picture
  EXPECT_EQ(fallback.initials(), "JA");
  EXPECT_FALSE(fallback.showsPicture());

  UIKitAvatar broken({.pictureUrl = QString("https://x.org/broken.png"), .displayName = QString("Jo")});
  EXPECT_FALSE(broken.showsPicture());
  UIKitAvatar good({.pictureUrl = QString("https://x.org/me.png")});
  EXPECT_TRUE(good.showsPicture());
  EXPECT_EQ(requests.size(), 2u);
  setAvatarImageLoader(nullptr);
}
