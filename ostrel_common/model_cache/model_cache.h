#pragma once
// Downloaded model files, one directory per model version under "ostrel_models" in the
// application-support directory. Files are written whole or not at all, the cache keeps under
// its size limit, and a family's older versions can be swept away.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace ostrel_common {

class ModelCacheFullException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ModelCache {
 public:
  static constexpr std::int64_t kDefaultLimitBytes = 2LL * 1024 * 1024 * 1024;

  // The shared cache under the platform's application-support directory.
  static ModelCache& instance();
  // A cache rooted at `root` ("…/ostrel_models"), for tests and tools.
  explicit ModelCache(QString root, std::int64_t limitBytes = kDefaultLimitBytes)
      : root_(std::move(root)), limitBytes_(limitBytes) {}

  const QString& root() const { return root_; }
  // Deletes every directory of the family (name starting with `familyPrefix`) but the current
  // version's. Never throws: failures go to the debug log.
  void clearOtherVersions(const QString& currentVersion, const QString& familyPrefix) const;

  // Writes the file through a temporary file that is renamed into place, so a process killed
  // mid-write leaves the old file or none, never a torn one. Throws ModelCacheFullException when
  // the cache would grow past its limit, std::runtime_error when writing fails, and
  // std::invalid_argument for names that would leave the version directory.
  QString store(const QString& versionDir, const QString& fileName, const QByteArray& bytes) const;
  // The stored file's path, or an empty text.
  QString path(const QString& versionDir, const QString& fileName) const;
  std::int64_t sizeOnDisk() const;

 private:
  QString root_;
  std::int64_t limitBytes_;
};

}  // namespace ostrel_common
