#include "ostrel_api/json_value.h"

#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace ostrel_api {
namespace {

bool isNumber(const Json& v) { return v.is_number(); }

bool numbersEqual(const Json& a, const Json& b) {
  // Exact for two integers (values above 2^53 included); by value otherwise.
  if (a.is_number_integer() && b.is_number_integer()) {
    if (a.is_number_unsigned() != b.is_number_unsigned()) {
      const Json& s = a.is_number_unsigned() ? b : a;
      const Json& u = a.is_number_unsigned() ? a : b;
      const auto sv = s.get<std::int64_t>();
      return sv >= 0 && static_cast<std::uint64_t>(sv) == u.get<std::uint64_t>();
    }
    if (a.is_number_unsigned()) return a.get<std::uint64_t>() == b.get<std::uint64_t>();
    return a.get<std::int64_t>() == b.get<std::int64_t>();
  }
  return a.get<double>() == b.get<double>();
}

}  // namespace

bool jsonDeepEquals(const Json& a, const Json& b) {
  if (&a == &b) return true;
  if (isNumber(a) && isNumber(b)) return numbersEqual(a, b);
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::null:
      return true;
    case Json::value_t::boolean:
      return a.get<bool>() == b.get<bool>();
    case Json::value_t::string:
      return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    case Json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!jsonDeepEquals(a[i], b[i])) return false;
      }
      return true;
    }
    case Json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (const auto& [key, value] : a.items()) {
        const auto it = b.find(key);
        if (it == b.end() || !jsonDeepEquals(value, *it)) return false;
      }
      return true;
    }
    case Json::value_t::binary:
      return a == b;
    default:
      return false;
  }
}

std::size_t jsonDeepHash(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      return 0x9e3779b9u;
    case Json::value_t::boolean:
      return value.get<bool>() ? 1231 : 1237;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: {
      // Hash by double value so that 3 and 3.0 (deep-equal) hash alike; equal integers above
      // 2^53 still map to equal doubles.
      const double d = value.get<double>();
      return std::hash<double>()(d == 0.0 ? 0.0 : d);
    }
    case Json::value_t::string:
      return std::hash<std::string>()(value.get_ref<const std::string&>());
    case Json::value_t::array: {
      std::size_t h = 17;
      for (const auto& element : value) h = h * 31 + jsonDeepHash(element);
      return h;
    }
    case Json::value_t::object: {
      // Order-free: a sum of per-entry hashes.
      std::size_t h = 0x51ed270bu;
      for (const auto& [key, element] : value.items()) {
        std::size_t e = std::hash<std::string>()(key);
        e ^= jsonDeepHash(element) + 0x9e3779b97f4a7c15ULL + (e << 6) + (e >> 2);
        h += e;
      }
      return h;
    }
    case Json::value_t::binary:
      return value.get_binary().size();
  }
  return 0;
}

JsonValue::JsonValue(Json value) {
  if (!value.is_null()) value_ = std::make_shared<const Json>(std::move(value));
}

JsonValue::JsonValue(std::shared_ptr<const Json> value) {
  if (value && !value->is_null()) value_ = std::move(value);
}

bool JsonValue::isNull() const { return value_ == nullptr; }

const Json& JsonValue::get() const {
  static const Json kNull;
  return value_ ? *value_ : kNull;
}

bool JsonValue::operator==(const JsonValue& other) const {
  if (value_ == other.value_) return true;
  if (!value_ || !other.value_) return false;
  return jsonDeepEquals(*value_, *other.value_);
}

std::size_t hashOf(const JsonValue& value) { return value.isNull() ? 0x9e3779b9u : jsonDeepHash(*value); }

}  // namespace ostrel_api
