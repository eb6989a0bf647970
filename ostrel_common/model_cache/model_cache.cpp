#include "ostrel_common/model_cache/model_cache.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

namespace {

// One plain path segment: no separators, no "." or "..".
bool isPlainName(const QString& name) {
  return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
         !name.contains(QChar(0));
}

}  // namespace

ModelCache& ModelCache::instance() {
  static ModelCache cache(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/ostrel_models");
  return cache;
}

void ModelCache::clearOtherVersions(const QString& currentVersion, const QString& familyPrefix) const {
  try {
    if (root_.isEmpty()) throw std::runtime_error("no application-support directory");
    QDir dir(root_);
    if (!dir.exists()) return;
    const auto entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
      const QString name = entry.fileName();
      if (name == currentVersion || !name.startsWith(familyPrefix)) continue;
      if (!QDir(entry.absoluteFilePath()).removeRecursively()) {
        ostrel_telemetry::debugPrint(("ModelCache: failed to delete old version dir " + name + ": not removed").toStdString());
      }
    }
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrint(std::string("ModelCache: clearOtherVersions sweep failed: ") + e.what());
  }
}

std::int64_t ModelCache::sizeOnDisk() const {
  std::int64_t total = 0;
  QDirIterator it(root_, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    total += it.fileInfo().size();
  }
  return total;
}

QString ModelCache::path(const QString& versionDir, const QString& fileName) const {
  if (!isPlainName(versionDir) || !isPlainName(fileName)) return {};
  const QString p = root_ + "/" + versionDir + "/" + fileName;
  return QFileInfo::exists(p) ? p : QString();
}

QString ModelCache::store(const QString& versionDir, const QString& fileName, const QByteArray& bytes) const {
  if (!isPlainName(versionDir) || !isPlainName(fileName)) throw std::invalid_argument("Invalid model cache name");
  const QString dirPath = root_ + "/" + versionDir;
  const QString target = dirPath + "/" + fileName;
  const std::int64_t replaced = QFileInfo(target).exists() ? QFileInfo(target).size() : 0;
  if (sizeOnDisk() - replaced + bytes.size() > limitBytes_) {
    throw ModelCacheFullException("The model cache has no room for " + fileName.toStdString());
  }
  if (!QDir().mkpath(dirPath)) throw std::runtime_error("Cannot create the model directory");
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw std::runtime_error("Cannot write the model file: " + file.errorString().toStdString());
  }
  return target;
}

}  // namespace ostrel_common
