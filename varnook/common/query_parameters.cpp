#include "varnook/common/query_parameters.h"

#include <algorithm>
#include <functional>

namespace varnook::common {

QueryParameters::QueryParameters(std::initializer_list<std::pair<std::string, std::string>> single) {
  for (const auto& [key, value] : single) set(key, value);
}

QueryParameters::Entry* QueryParameters::find(std::string_view key) {
  for (auto& entry : entries_) {
    if (entry.first == key) return &entry;
  }
  return nullptr;
}

const QueryParameters::Entry* QueryParameters::find(std::string_view key) const {
  for (const auto& entry : entries_) {
    if (entry.first == key) return &entry;
  }
  return nullptr;
}

void QueryParameters::set(std::string key, std::string value) {
  if (Entry* entry = find(key)) {
    entry->second.assign(1, std::move(value));
  } else {
    entries_.emplace_back(std::move(key), std::vector<std::string>{std::move(value)});
  }
}

void QueryParameters::setAll(std::string key, std::vector<std::string> values) {
  if (values.empty()) {
    remove(key);
    return;
  }
  if (Entry* entry = find(key)) {
    entry->second = std::move(values);
  } else {
    entries_.emplace_back(std::move(key), std::move(values));
  }
}

void QueryParameters::add(std::string key, std::string value) {
  if (Entry* entry = find(key)) {
    entry->second.push_back(std::move(value));
  } else {
    entries_.emplace_back(std::move(key), std::vector<std::string>{std::move(value)});
  }
}

void QueryParameters::remove(std::string_view key) {
  std::erase_if(entries_, [key](const Entry& entry) { return entry.first == key; });
}

const std::string* QueryParameters::get(std::string_view key) const {
  const Entry* entry = find(key);
  if (entry == nullptr || entry->second.empty()) return nullptr;
  return &entry->second.back();
}

std::optional<std::string> QueryParameters::value(std::string_view key) const {
  const std::string* found = get(key);
  if (found == nullptr) return std::nullopt;
  return *found;
}

QueryParameters QueryParameters::lastValues() const {
  QueryParameters result;
  result.entries_.reserve(entries_.size());
  for (const auto& [key, values] : entries_) {
    if (!values.empty()) result.entries_.emplace_back(key, std::vector<std::string>{values.back()});
  }
  return result;
}

bool QueryParameters::operator==(const QueryParameters& other) const {
  if (entries_.size() != other.entries_.size()) return false;
  for (const auto& [key, values] : entries_) {
    const Entry* theirs = other.find(key);
    if (theirs == nullptr || theirs->second != values) return false;
  }
  return true;
}

std::size_t QueryParameters::hash() const {
  // Order-insensitive to agree with operator==.
  std::size_t result = entries_.size();
  for (const auto& [key, values] : entries_) {
    std::size_t entryHash = std::hash<std::string>{}(key);
    for (const auto& value : values) entryHash = entryHash * 31 + std::hash<std::string>{}(value);
    result += entryHash * 0x9e3779b97f4a7c15ULL;
  }
  return result;
}

QueryParameters getPreparedQueryParametersAll(const QueryParameters& all) {
  QueryParameters result;
  for (const auto& [key, values] : all.entries()) result.setAll(key, values);
  return result;
}

std::string joinWithCommas(const std::vector<std::string>& values) {
  std::string joined;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) joined.push_back(',');
    joined += values[i];
  }
  return joined;
}

std::vector<std::string> splitAtCommas(std::string_view text) {
  std::vector<std::string> pieces;
  while (true) {
    const std::size_t comma = text.find(',');
    pieces.emplace_back(text.substr(0, comma));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return pieces;
}

}  // namespace varnook::common
