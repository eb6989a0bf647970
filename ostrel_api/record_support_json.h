#pragma once
// Template definitions of record_support.h that need the complete JSON type. Included by the
// code that reads and writes records (the generated sources), not by users of the records.
#include <nlohmann/json.hpp>

#include "ostrel_api/record_support.h"

namespace ostrel_api {

// The member's wire text as JSON; null for the catch-all.
template <class E>
  requires std::is_enum_v<E>
Json wireValue(E value) {
  return detail::enumWire(enumInfo(E{}), static_cast<int>(value));
}

namespace detail {

template <class E>
Json writeEnumList(const std::vector<E>& values) {
  Json out = makeArray(values.size());
  for (E value : values) arrayPush(out, wireValue(value));
  return out;
}

template <class E>
  requires std::is_enum_v<E>
Json toJsonValue(E value) {
  return wireValue(value);
}
template <class T>
Json toJsonValue(const std::optional<T>& value) {
  return value ? toJsonValue(*value) : Json();
}
template <class T>
Json toJsonValue(const std::vector<T>& value) {
  Json out = makeArray(value.size());
  for (const auto& element : value) arrayPush(out, toJsonValue(element));
  return out;
}
template <class T>
Json toJsonValue(const Ref<T>& value) {
  return value ? value->toJson() : Json();
}

}  // namespace detail
}  // namespace ostrel_api
