#pragma once
// The synchronous key-value preference store: small typed values persisted on disk.
//
// Values are bool, 64-bit integer, double, string or string list. Reads give std::nullopt for
// a missing key and throw PreferenceError when the key holds another type (or an unreadable
// value). Writes never throw: they return whether the value reached the backing storage (false
// e.g. when the file's directory cannot be written). Keys are any non-empty text.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using PreferenceValue = std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>>;

// A stored value of another type than asked for, or one that cannot be read.
class PreferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SyncPreferenceStore {
 public:
  virtual ~SyncPreferenceStore() = default;

  // Re-reads the backing storage (other instances of the app may have written it).
  virtual bool reload() = 0;
  virtual std::optional<PreferenceValue> get(std::string_view key) const = 0;
  virtual bool set(std::string_view key, PreferenceValue value) = 0;
  // True also when the key was absent.
  virtual bool remove(std::string_view key) = 0;
  virtual bool clear() = 0;
  virtual std::vector<std::string> keys() const = 0;

  bool containsKey(std::string_view key) const { return get(key).has_value(); }

  std::optional<bool> getBool(std::string_view key) const { return getAs<bool>(key); }
  std::optional<std::int64_t> getInt(std::string_view key) const { return getAs<std::int64_t>(key); }
  std::optional<double> getDouble(std::string_view key) const { return getAs<double>(key); }
  std::optional<std::string> getString(std::string_view key) const { return getAs<std::string>(key); }
  std::optional<std::vector<std::string>> getStringList(std::string_view key) const {
    return getAs<std::vector<std::string>>(key);
  }

  bool setBool(std::string_view key, bool value) { return set(key, value); }
  bool setInt(std::string_view key, std::int64_t value) { return set(key, value); }
  bool setDouble(std::string_view key, double value) { return set(key, value); }
  bool setString(std::string_view key, std::string value) { return set(key, std::move(value)); }
  bool setStringList(std::string_view key, std::vector<std::string> value) {
    return set(key, std::move(value));
  }

 private:
  template <typename T>
  std::optional<T> getAs(std::string_view key) const {
    auto value = get(key);
    if (!value) return std::nullopt;
    if (auto* typed = std::get_if<T>(&*value)) return std::move(*typed);
    throw PreferenceError("preference \"" + std::string(key) + "\" holds a value of another type");
  }
};

// Kept in memory only. For tests of callers: writes and reads can be made to fail.
class MemoryPreferenceStore final : public SyncPreferenceStore {
 public:
  bool reload() override { return !failWrites_; }
  std::optional<PreferenceValue> get(std::string_view key) const override;
  bool set(std::string_view key, PreferenceValue value) override;
  bool remove(std::string_view key) override;
  bool clear() override;
  std::vector<std::string> keys() const override;

  // Every later write (set, remove, clear, reload) reports failure and changes nothing.
  void setFailWrites(bool fail) { failWrites_ = fail; }
  // Every later read throws PreferenceError.
  void setFailReads(bool fail) { failReads_ = fail; }

 private:
  std::map<std::string, PreferenceValue, std::less<>> values_;
  bool failWrites_ = false;
  bool failReads_ = false;
};

}  // namespace platform
