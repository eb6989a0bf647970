#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include "platform/app_services/app_directories.h"
#include "platform/app_services/clipboard.h"
#include "platform/app_services/package_info.h"
#include "platform/app_services/single_instance_guard.h"
#include "platform/app_services/url_launcher.h"
#include "platform/testing/qt_test_env.h"

namespace platform {
namespace {

using platform::testing::pumpEvents;
using platform::testing::waitUntil;

TEST(UrlLauncherTest, OpensOnlyWebAndMailAddresses) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"https://ostrel.example/docs?a=1", true},
      {"HTTP://ostrel.example", true},
      {"mailto:support@ostrel.example", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"varnook://login?id_token=x", false},
      {"ftp://ostrel.example/file", false},
      {"https://", false},
      {"mailto:", false},
      {"", false},
  };
  RecordingUrlLauncher launcher;
  std::vector<QUrl> expected;
  for (const auto& [text, allowed] : cases) {
    const QUrl url(QString::fromUtf8(text));
    EXPECT_EQ(launcher.launch(url), allowed) << text;
    if (allowed) expected.push_back(url);
  }
  EXPECT_EQ(launcher.opened(), expected);
  launcher.setResult(false);
  EXPECT_FALSE(launcher.launch(QUrl("https://ostrel.example")));
}

TEST(AppServicesTest, DirectoriesPackageInfoAndClipboard) {
  QTemporaryDir root;
  const auto dirs = AppDirectories::under(root.path());
  EXPECT_TRUE(dirs.ensureCreated());
  for (const QString& path : {dirs.config(), dirs.data(), dirs.cache(), dirs.temp()}) {
    EXPECT_TRUE(QDir(path).exists()) << path.toStdString();
  }
  const auto standard = AppDirectories::standard();
  EXPECT_TRUE(standard.config().contains("varnook-tests")) << standard.config().toStdString();
  EXPECT_NE(standard.cache(), standard.data());

  const auto& info = PackageInfo::current();
  EXPECT_EQ(info.appName, "varnook");
  EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(QString::fromStdString(info.version)).hasMatch());
  EXPECT_TRUE(QRegularExpression("^\\d+$").match(QString::fromStdString(info.buildNumber)).hasMatch());

  SystemClipboard clipboard;
  clipboard.setText("copied text");
  EXPECT_EQ(clipboard.text(), "copied text");
}

TEST(SingleInstanceGuardTest, ParsesOnlyOwnSchemeWithinTheCap) {
  const QString longLink = "varnook://login?id_token=" + QString(100, 'a');
  const std::vector<std::pair<QString, bool>> cases = {
      {"varnook://login?id_token=abc.def", true},
      {"VARNOOK://login?id_token=abc", true},
      {"https://login?id_token=abc", false},
      {"varnookx://login", false},
      {"varnook", false},
      {"", false},
      {"varnook://bad host/%zz", false},
      {longLink, false},
  };
  for (const auto& [text, ok] : cases) {
    EXPECT_EQ(SingleInstanceGuard::parseAppLink(text, "varnook", 100).has_value(), ok) << text.toStdString();
  }
  EXPECT_EQ(SingleInstanceGuard::defaultServerName("varnook"), SingleInstanceGuard::defaultServerName("varnook"));
  EXPECT_NE(SingleInstanceGuard::defaultServerName("varnook"), SingleInstanceGuard::defaultServerName("other"));
}

class SingleInstanceGuardLinkTest : public platform::testing::QtTest {
 protected:
  SingleInstanceGuard::Options options() const { return {name_, "varnook", 256, 1000}; }
  const QString name_ = "varnook-test-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
};

TEST_F(SingleInstanceGuardLinkTest, SecondLaunchForwardsItsLinkAndTheFirstDeliversIt) {
  SingleInstanceGuard first(options());
  ASSERT_EQ(first.start({"varnook", "varnook://login?id_token=first"}), SingleInstanceGuard::Role::primary);
  ASSERT_TRUE(first.isListening());
  ASSERT_TRUE(first.initialLink());
  EXPECT_EQ(first.initialLink()->host(), "login");

  std::vector<QUrl> links;
  int activations = 0;
  auto linkSub = first.links().listen([&](const QUrl& url) { links.push_back(url); });
  auto activationSub = first.activations().listen([&](const auto&) { ++activations; });

  {
    SingleInstanceGuard second(options());
    EXPECT_EQ(second.start({"varnook", "--flag", "varnook://login?id_token=abc%20def"}),
              SingleInstanceGuard::Role::secondary);
    EXPECT_FALSE(second.initialLink());
  }
  ASSERT_TRUE(waitUntil([&] { return links.size() == 1; }));
  EXPECT_EQ(links[0].host(), "login");
  EXPECT_EQ(links[0].query(QUrl::FullyDecoded), "id_token=abc def");

  // A re-launch without a link, or with a link of another scheme, only activates.
  SingleInstanceGuard third(options());
  EXPECT_EQ(third.start({"varnook"}), SingleInstanceGuard::Role::secondary);
  SingleInstanceGuard fourth(options());
  EXPECT_EQ(fourth.start({"varnook", "file:///etc/passwd"}), SingleInstanceGuard::Role::secondary);
  ASSERT_TRUE(waitUntil([&] { return activations == 2; }));
  EXPECT_EQ(links.size(), 1u);
}

TEST_F(SingleInstanceGuardLinkTest, HostileSendersAreRefused) {
  SingleInstanceGuard guard(options());
  ASSERT_EQ(guard.start({"varnook"}), SingleInstanceGuard::Role::primary);
  std::vector<QUrl> links;
  int activations = 0;
  auto linkSub = guard.links().listen([&](const QUrl& url) { links.push_back(url); });
  auto activationSub = guard.activations().listen([&](const auto&) { ++activations; });

  auto send = [&](const QByteArray& bytes) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(name_);
    EXPECT_TRUE(socket->waitForConnected(1000));
    socket->write(bytes);
    socket->waitForBytesWritten(1000);
    return socket;
  };
  auto foreign = send("other://login?id_token=x\n");
  auto oversized = send(QByteArray(1000, 'v'));  // no newline, far over the cap
  auto garbage = send(QByteArray("\xff\xfe\x00varnook://\n", 14));
  ASSERT_TRUE(waitUntil([&] { return oversized->state() == QLocalSocket::UnconnectedState; }));
  auto good = send("varnook://login?id_token=ok\n");
  ASSERT_TRUE(waitUntil([&] { return !links.empty(); }));
  pumpEvents(20);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].query(), "id_token=ok");
  EXPECT_EQ(activations, 0);
}

TEST_F(SingleInstanceGuardLinkTest, StaleSocketFileOfACrashedInstanceIsReplaced) {
  QFile stale(QDir(QDir::tempPath()).filePath(name_));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  SingleInstanceGuard guard(options());
  EXPECT_EQ(guard.start({"varnook"}), SingleInstanceGuard::Role::primary);
  EXPECT_TRUE(guard.isListening());
  SingleInstanceGuard next(options());
  EXPECT_EQ(next.start({"varnook"}), SingleInstanceGuard::Role::secondary);
}

}  // namespace
}  // namespace platform
