#pragma once
// Query values of an address: keys in the order they first appear, each with all its values.
// Addresses read this way print back in the same order.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnook::common {

class QueryParameters {
 public:
  using Entry = std::pair<std::string, std::vector<std::string>>;

  QueryParameters() = default;
  // One value per key, in the given order (a repeated key keeps its first place, last value).
  QueryParameters(std::initializer_list<std::pair<std::string, std::string>> single);

  // Replaces every value of the key (keeps its place, or appends it).
  void set(std::string key, std::string value);
  // Replaces every value of the key with the list; an empty list removes the key.
  void setAll(std::string key, std::vector<std::string> values);
  // Adds one more value under the key.
  void add(std::string key, std::string value);
  void remove(std::string_view key);

  // The last value of the key, the form most pages read.
  const std::string* get(std::string_view key) const;
  std::optional<std::string> value(std::string_view key) const;
  bool contains(std::string_view key) const { return get(key) != nullptr; }

  // The same keys with only their last value each.
  QueryParameters lastValues() const;

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const std::vector<Entry>& entries() const { return entries_; }

  // Order-insensitive, like the maps pages compare; the printed address keeps the order.
  bool operator==(const QueryParameters& other) const;
  std::size_t hash() const;

 private:
  Entry* find(std::string_view key);
  const Entry* find(std::string_view key) const;
  std::vector<Entry> entries_;
};

// A name with one value keeps that value; a name with several keeps the list. With every value
// held as a list already, that is the map itself without names that have no value.
QueryParameters getPreparedQueryParametersAll(const QueryParameters& all);

// List values written in one query value: "a,b,c".
std::string joinWithCommas(const std::vector<std::string>& values);
// Every piece between commas, empty pieces included ("" gives one empty piece).
std::vector<std::string> splitAtCommas(std::string_view text);

}  // namespace varnook::common
