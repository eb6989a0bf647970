#pragma once
// The asynchronous key-value preference store: the same typed values and rules as
// SyncPreferenceStore, with every operation a coroutine. It reads the backing store afresh on
// every call (no cache of its own). Writes report success and never throw; reads throw
// PreferenceError for a value of another type.
#include <qcoro/qcorotask.h>

#include <memory>

#include "platform/preferences/preference_store.h"

namespace platform {

class AsyncPreferenceStore {
 public:
  explicit AsyncPreferenceStore(std::shared_ptr<SyncPreferenceStore> backend);

  QCoro::Task<std::optional<PreferenceValue>> get(std::string key) const;
  QCoro::Task<std::optional<bool>> getBool(std::string key) const;
  QCoro::Task<std::optional<std::int64_t>> getInt(std::string key) const;
  QCoro::Task<std::optional<double>> getDouble(std::string key) const;
  QCoro::Task<std::optional<std::string>> getString(std::string key) const;
  QCoro::Task<std::optional<std::vector<std::string>>> getStringList(std::string key) const;
  QCoro::Task<bool> containsKey(std::string key) const;
  QCoro::Task<std::vector<std::string>> keys() const;

  QCoro::Task<bool> set(std::string key, PreferenceValue value);
  QCoro::Task<bool> setBool(std::string key, bool value);
  QCoro::Task<bool> setInt(std::string key, std::int64_t value);
  QCoro::Task<bool> setDouble(std::string key, double value);
  QCoro::Task<bool> setString(std::string key, std::string value);
  QCoro::Task<bool> setStringList(std::string key, std::vector<std::string> value);
  QCoro::Task<bool> remove(std::string key);
  QCoro::Task<bool> clear();

  const std::shared_ptr<SyncPreferenceStore>& backend() const { return backend_; }

 private:
  std::shared_ptr<SyncPreferenceStore> backend_;
};

}  // namespace platform
