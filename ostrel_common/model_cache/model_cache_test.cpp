#include "ostrel_common/model_cache/model_cache.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/testing/debug_print_capture.h"

namespace ostrel_common {
namespace {

void touchDir(const QString& path) { QDir().mkpath(path); }
void touchFile(const QString& path, const QByteArray& bytes = "x") {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(ModelCacheTest, SweepDeletesOnlyOtherVersionsOfTheFamily) {
  QTemporaryDir tmp;
  const QString root = tmp.path() + "/ostrel_models";
  for (const char* d : {"efficientsam-v0", "efficientsam-v1", "mobilesam-v1", "sam2-tiny-v0", "sam2"}) touchDir(root + "/" + d);
  touchFile(root + "/efficientsam-notes");
  touchFile(root + "/efficientsam-v0/model.onnx");
  ModelCache cache(root);
  cache.clearOtherVersions("efficientsam-v1", "efficientsam-");
  cache.clearOtherVersions("sam2-tiny-v1", "sam2-");
  QStringList left = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
  EXPECT_EQ(left, (QStringList{"efficientsam-notes", "efficientsam-v1", "mobilesam-v1", "sam2"}));

  platform::testing::DebugPrintCapture capture;
  ModelCache(tmp.path() + "/missing").clearOtherVersions("a-v1", "a-");
  EXPECT_TRUE(capture.lines().empty());
}

TEST(ModelCacheTest, StoresWholeFilesWithinTheLimitAndOnlyInsideTheCache) {
  QTemporaryDir tmp;
  ModelCache cache(tmp.path() + "/ostrel_models", 100);
  const QString stored = cache.store("sam2-tiny-v1", "encoder.onnx", QByteArray(60, 'a'));
  EXPECT_EQ(cache.path("sam2-tiny-v1", "encoder.onnx"), stored);
  // Replacing a file counts only the difference.
  cache.store("sam2-tiny-v1", "encoder.onnx", QByteArray(90, 'b'));
  EXPECT_THROW(cache.store("sam2-tiny-v1", "decoder.onnx", QByteArray(20, 'c')), ModelCacheFullException);
  EXPECT_EQ(cache.sizeOnDisk(), 90);
  EXPECT_TRUE(cache.path("sam2-tiny-v1", "decoder.onnx").isEmpty());
  // No temporary files stay behind.
  EXPECT_EQ(QDir(tmp.path() + "/ostrel_models/sam2-tiny-v1").entryList(QDir::Files), QStringList{"encoder.onnx"});
  EXPECT_THROW(cache.store("..", "x", "1"), std::invalid_argument);
  EXPECT_THROW(cache.store("v1", "../../escape", "1"), std::invalid_argument);
  EXPECT_TRUE(cache.path("..", "ostrel_models").isEmpty());
}

}  // namespace
}  // namespace ostrel_common
