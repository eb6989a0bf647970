#pragma once
// A JSON value held by a record as it came: shared and never changed, compared and hashed
// deeply with object keys in any order.
#include <cstddef>
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace ostrel_api {

using Json = nlohmann::ordered_json;

// Deep equality: lists in order, objects regardless of key order, numbers by value.
bool jsonDeepEquals(const Json& a, const Json& b);
// Consistent with jsonDeepEquals.
std::size_t jsonDeepHash(const Json& value);

class JsonValue {
 public:
  JsonValue() = default;  // JSON null
  explicit JsonValue(Json value);
  explicit JsonValue(std::shared_ptr<const Json> value);

  bool isNull() const;
  explicit operator bool() const { return !isNull(); }
  // The held value; a static null for a null JsonValue.
  const Json& get() const;
  const Json& operator*() const { return get(); }
  const Json* operator->() const { return &get(); }
  const std::shared_ptr<const Json>& shared() const { return value_; }

  bool operator==(const JsonValue& other) const;

 private:
  std::shared_ptr<const Json> value_;
};

std::size_t hashOf(const JsonValue& value);

}  // namespace ostrel_api
