#include "platform/preferences/preference_store.h"

namespace platform {

std::optional<PreferenceValue> MemoryPreferenceStore::get(std::string_view key) const {
  if (failReads_) throw PreferenceError("preferences cannot be read");
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool MemoryPreferenceStore::set(std::string_view key, PreferenceValue value) {
  if (failWrites_ || key.empty()) return false;
  values_.insert_or_assign(std::string(key), std::move(value));
  return true;
}

bool MemoryPreferenceStore::remove(std::string_view key) {
  if (failWrites_) return false;
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  return true;
}

bool MemoryPreferenceStore::clear() {
  if (failWrites_) return false;
  values_.clear();
  return true;
}

std::vector<std::string> MemoryPreferenceStore::keys() const {
  if (failReads_) throw PreferenceError("preferences cannot be read");
  std::vector<std::string> result;
  for (const auto& [key, value] : values_) result.push_back(key);
  return result;
}

}  // namespace platform
