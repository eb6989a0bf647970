#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/preferences/async_preference_store.h"
#include "platform/preferences/ini_preference_store.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace platform {
namespace {

using Strings = std::vector<std::string>;

using platform::testing::run;

class IniPreferenceStoreTest : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath("preferences.ini"); }
  QTemporaryDir dir_;
};

TEST_F(IniPreferenceStoreTest, EveryTypeRoundTripsThroughTheFile) {
  const std::vector<std::pair<std::string, PreferenceValue>> cases = {
      {"flag", true},
      {"off", false},
      {"min", std::numeric_limits<std::int64_t>::min()},
      {"max", std::numeric_limits<std::int64_t>::max()},
      {"tenth", 0.1},
      {"tiny", 1e-300},
      {"negative zero", -0.0},
      {"infinite", -std::numeric_limits<double>::infinity()},
      {"empty", std::string()},
      {"tricky text", std::string("line1\nline2 = \"quoted\" ; #hash, comma [section] \\ üñí")},
      {"looks typed", std::string("i:42")},
      {"empty list", Strings{}},
      {"list", Strings{"a,b", "", "c\"d", "ü"}},
      // Keys that QSettings would otherwise read as groups or escape.
      {"group/key", std::string("slash")},
      {"back\\slash", std::string("backslash")},
      {"%2F", std::string("escape-looking")},
      {"line.write_token.v1", std::string("{\"token\":\"t\"}")},
      {"ünï = ; # [x] \"q\"", std::string("odd key")},
  };
  {
    IniPreferenceStore store(path());
    for (const auto& [key, value] : cases) EXPECT_TRUE(store.set(key, value)) << key;
  }
  IniPreferenceStore reopened(path());
  for (const auto& [key, value] : cases) {
    auto read = reopened.get(key);
    ASSERT_TRUE(read.has_value()) << key;
    EXPECT_EQ(*read, value) << key;
  }
  EXPECT_TRUE(std::signbit(*reopened.getDouble("negative zero")));
  EXPECT_TRUE(reopened.setDouble("nan", std::nan("")));
  EXPECT_TRUE(std::isnan(*reopened.getDouble("nan")));

  Strings keys = reopened.keys();
  std::sort(keys.begin(), keys.end());
  Strings expected;
  for (const auto& [key, value] : cases) expected.push_back(key);
  expected.push_back("nan");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(keys, expected);
}

TEST_F(IniPreferenceStoreTest, MissingKeysWrongTypesAndRemoval) {
  IniPreferenceStore store(path());
  EXPECT_EQ(store.getString("absent"), std::nullopt);
  EXPECT_FALSE(store.containsKey("absent"));
  EXPECT_TRUE(store.remove("absent"));
  ASSERT_TRUE(store.setString("number as text", "1"));
  ASSERT_TRUE(store.setInt("count", 1));
  EXPECT_THROW(store.getInt("number as text"), PreferenceError);
  EXPECT_THROW(store.getString("count"), PreferenceError);
  EXPECT_THROW(store.getDouble("count"), PreferenceError);
  EXPECT_FALSE(store.set("", true));
  EXPECT_TRUE(store.remove("count"));
  EXPECT_FALSE(IniPreferenceStore(path()).containsKey("count"));
  EXPECT_TRUE(store.clear());
  EXPECT_TRUE(IniPreferenceStore(path()).keys().empty());
}

TEST_F(IniPreferenceStoreTest, SecondInstanceSeesWritesAfterReload) {
  IniPreferenceStore first(path());
  IniPreferenceStore second(path());
  ASSERT_TRUE(first.setString("session", "a"));
  EXPECT_TRUE(second.reload());
  EXPECT_EQ(second.getString("session"), "a");
  ASSERT_TRUE(second.setString("session", "b"));
  EXPECT_EQ(first.getString("session"), "b");
}

TEST_F(IniPreferenceStoreTest, ReloadSeesWhatAnotherProcessWrote) {
  IniPreferenceStore store(path());
  ASSERT_TRUE(store.setString("owner", "me"));
  EXPECT_EQ(store.getString("owner"), "me");
  {  // another process rewrites the file behind our back
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\nowner=s:someone else\nadded=i:7\n");
  }
  EXPECT_TRUE(store.reload());
  EXPECT_EQ(store.getString("owner"), "someone else");
  EXPECT_EQ(store.getInt("added"), 7);
}

TEST_F(IniPreferenceStoreTest, HandEditedOrCorruptValuesGiveTypedErrors) {
  QFile file(path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[General]\n"
             "untagged=hello\n"
             "badint=i:12x\n"
             "badbool=b:yes\n"
             "badlist=l:[1,2]\n"
             "notjson=l:[\n"
             "commalist=a, b\n"
             "good=s:fine\n");
  file.close();
  IniPreferenceStore store(path());
  for (const char* key : {"untagged", "badint", "badbool", "badlist", "notjson", "commalist"}) {
    EXPECT_THROW(store.get(key), PreferenceError) << key;
  }
  EXPECT_EQ(store.getString("good"), "fine");
}

TEST_F(IniPreferenceStoreTest, WritesReportFailureWhenTheFileCannotBeWritten) {
  // The parent of the store's file is a regular file: fails even for root.
  QFile blocker(dir_.filePath("not-a-dir"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  std::vector<QString> unwritable = {dir_.filePath("not-a-dir/preferences.ini")};
  if (::geteuid() != 0) {  // root ignores directory permissions
    const QString readOnly = dir_.filePath("read-only");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    unwritable.push_back(readOnly + "/preferences.ini");
  }
  for (const QString& file : unwritable) {
    IniPreferenceStore store(file);
    EXPECT_FALSE(store.setString("key", "value")) << file.toStdString();
    EXPECT_FALSE(store.setBool("other", true)) << file.toStdString();
  }
  // A writable store beside them still works.
  IniPreferenceStore fine(path());
  EXPECT_TRUE(fine.setString("key", "value"));
  QFile::setPermissions(dir_.filePath("read-only"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(MemoryPreferenceStoreTest, InjectedFailures) {
  MemoryPreferenceStore store;
  ASSERT_TRUE(store.setStringList("list", {"x"}));
  store.setFailWrites(true);
  EXPECT_FALSE(store.setStringList("list", {"y"}));
  EXPECT_FALSE(store.remove("list"));
  EXPECT_EQ(store.getStringList("list"), Strings{"x"});
  store.setFailReads(true);
  EXPECT_THROW(store.getStringList("list"), PreferenceError);
}

TEST_F(IniPreferenceStoreTest, AsyncStoreSharesTheFileAndReportsFailures) {
  auto backend = std::make_shared<IniPreferenceStore>(path());
  AsyncPreferenceStore store(backend);
  EXPECT_TRUE(run(store.setStringList("ledger", {"k1", "k2"})));
  EXPECT_TRUE(run(store.setInt("n", 3)));
  EXPECT_EQ(run(store.getStringList("ledger")), (Strings{"k1", "k2"}));
  EXPECT_EQ(IniPreferenceStore(path()).getInt("n"), 3);
  EXPECT_TRUE(run(store.containsKey("n")));
  EXPECT_EQ(run(store.keys()).size(), 2u);
  EXPECT_THROW(run(store.getBool("n")), PreferenceError);
  EXPECT_TRUE(run(store.remove("n")));
  EXPECT_EQ(run(store.getInt("n")), std::nullopt);

  auto failing = std::make_shared<MemoryPreferenceStore>();
  failing->setFailWrites(true);
  AsyncPreferenceStore broken(failing);
  EXPECT_FALSE(run(broken.setString("k", "v")));
  EXPECT_FALSE(run(broken.clear()));
}

}  // namespace
}  // namespace platform
