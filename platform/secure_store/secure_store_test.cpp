#include "platform/secure_store/secure_store.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace platform {
namespace {

using platform::testing::run;

// Points every per-user location at a temporary directory for the test's duration.
class ScopedHome {
 public:
  // With `busAddress` empty there is no session bus at all.
  explicit ScopedHome(const QByteArray& busAddress = {}) {
    for (const char* name : kVars) saved_.emplace_back(name, qgetenv(name));
    for (const char* name : kVars) qputenv(name, dir_.path().toUtf8());
    if (busAddress.isEmpty()) qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress);
  }
  ~ScopedHome() {
    for (const auto& [name, value] : saved_) {
      if (value.isNull()) qunsetenv(name);
      else qputenv(name, value);
    }
    if (dbus_.isNull()) qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else qputenv("DBUS_SESSION_BUS_ADDRESS", dbus_);
  }
  QString path() const { return dir_.path(); }

 private:
  static constexpr const char* kVars[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                          "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};
  QTemporaryDir dir_;
  QByteArray dbus_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  std::vector<std::pair<const char*, QByteArray>> saved_;
};

bool fileContains(const QString& path, const QByteArray& needle) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.readAll().contains(needle);
}

class SecureStoreTest : public platform::testing::QtTest {};

TEST_F(SecureStoreTest, WithoutSecretServiceSecretsStayInMemoryAndNeverReachDisk) {
  ScopedHome home;
  const std::string secret = "id-token-3f9a7c-secret";
  {
    KeychainSecureStore store("varnook-tests");
    EXPECT_TRUE(store.isUsingMemoryFallback());
    EXPECT_EQ(run(store.read("idtoken")), std::nullopt);
    run(store.write("idtoken", secret));
    run(store.write("binary", std::string("a\0b", 3)));
    EXPECT_EQ(run(store.read("idtoken")), secret);
    EXPECT_EQ(run(store.read("binary")), std::string("a\0b", 3));
    run(store.remove("idtoken"));
    run(store.remove("never-written"));
    EXPECT_EQ(run(store.read("idtoken")), std::nullopt);
    run(store.write("idtoken", secret));
  }
  // Nothing under the per-user directories, nor in the app's default settings file.
  QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = files.next();
    EXPECT_FALSE(fileContains(file, QByteArray::fromStdString(secret))) << file.toStdString();
  }
  EXPECT_FALSE(fileContains(QSettings().fileName(), QByteArray::fromStdString(secret)));
  // A new store (a new run) does not find the secret.
  KeychainSecureStore next("varnook-tests");
  EXPECT_EQ(run(next.read("idtoken")), std::nullopt);
}

TEST_F(SecureStoreTest, SessionBusWithoutSecretServiceAlsoFallsBackToMemory) {
  if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) GTEST_SKIP() << "dbus-daemon not installed";
  QTemporaryDir busDir;
  QProcess bus;
  bus.start("dbus-daemon", {"--session", "--nofork", "--print-address",
                            "--address=unix:dir=" + busDir.path()});
  ASSERT_TRUE(bus.waitForStarted(5000));
  ASSERT_TRUE(bus.waitForReadyRead(5000));
  const QByteArray address = bus.readLine().trimmed();
  ASSERT_FALSE(address.isEmpty());
  {
    ScopedHome home(address);
    KeychainSecureStore store("varnook-tests");
    EXPECT_FALSE(store.isUsingMemoryFallback());  // a bus exists: the service is probed first
    run(store.write("idtoken", "bus-secret-81c2"));
    EXPECT_TRUE(store.isUsingMemoryFallback());
    EXPECT_EQ(run(store.read("idtoken")), "bus-secret-81c2");
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString file = files.next();
      EXPECT_FALSE(fileContains(file, "bus-secret-81c2")) << file.toStdString();
    }
  }
  bus.terminate();
  bus.waitForFinished(5000);
}

TEST_F(SecureStoreTest, MemoryStoresAreIndependent) {
  MemorySecureStore a, b;
  run(a.write("k", "1"));
  EXPECT_EQ(run(a.read("k")), "1");
  EXPECT_EQ(run(b.read("k")), std::nullopt);
}

TEST_F(SecureStoreTest, ReadingASecretLeavesItStored) {
  MemorySecureStore store;
  run(store.write("k", "secret"));
  EXPECT_EQ(run(store.read("k")), "secret");
  EXPECT_EQ(run(store.read("k")), "secret");
}

}  // namespace
}  // namespace platform
