#include "platform/app_services/app_directories.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

AppDirectories AppDirectories::standard() {
  return AppDirectories(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                        QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                        QStandardPaths::writableLocation(QStandardPaths::TempLocation));
}

AppDirectories AppDirectories::under(const QString& root) {
  const QDir dir(root);
  return AppDirectories(dir.filePath("config"), dir.filePath("data"), dir.filePath("cache"), dir.filePath("temp"));
}

bool AppDirectories::ensureCreated() const {
  bool ok = true;
  for (const QString* path : {&config_, &data_, &cache_, &temp_}) {
    ok = !path->isEmpty() && QDir().mkpath(*path) && ok;
  }
  return ok;
}

}  // namespace platform
