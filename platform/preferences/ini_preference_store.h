#pragma once
// The preference stores of the app over QSettings: one INI file, by default "preferences.ini"
// in the app's config directory. Every operation works on the file's current contents, so
// several running instances of the app see each other's writes after reload().
//
// Each value is stored with its type ("b:true", "i:42", "d:0.5", "s:text", "l:[\"a\"]") so a
// string "1" and an integer 1 stay apart across restarts.
#include <QString>

#include "platform/preferences/preference_store.h"

namespace platform {

class IniPreferenceStore final : public SyncPreferenceStore {
 public:
  explicit IniPreferenceStore(QString filePath);

  // <config dir>/preferences.ini (the directory is created when missing).
  static QString defaultFilePath();

  bool reload() override;
  std::optional<PreferenceValue> get(std::string_view key) const override;
  bool set(std::string_view key, PreferenceValue value) override;
  bool remove(std::string_view key) override;
  bool clear() override;
  std::vector<std::string> keys() const override;

  const QString& filePath() const { return filePath_; }

 private:
  QString filePath_;
};

}  // namespace platform
