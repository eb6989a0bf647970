#pragma once
// Where the app keeps its files: per-user config, data and cache directories and the temporary
// directory, from QStandardPaths (named after the application and organisation names).
#include <QString>

namespace platform {

class AppDirectories {
 public:
  AppDirectories(QString config, QString data, QString cache, QString temp)
      : config_(std::move(config)), data_(std::move(data)), cache_(std::move(cache)), temp_(std::move(temp)) {}

  // The standard per-user locations of this application.
  static AppDirectories standard();
  // config/, data/, cache/ and temp/ below `root` (tests, portable installs).
  static AppDirectories under(const QString& root);

  const QString& config() const { return config_; }
  const QString& data() const { return data_; }
  const QString& cache() const { return cache_; }
  const QString& temp() const { return temp_; }

  // Creates the directories that are missing; false when one cannot be created.
  bool ensureCreated() const;

 private:
  QString config_, data_, cache_, temp_;
};

}  // namespace platform
