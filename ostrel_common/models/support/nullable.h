#pragma once
// A holder for copy operations that must be able to clear a field: passing a Nullable replaces
// the field with its value (which may be absent); passing no Nullable keeps the field.
#include <optional>
#include <utility>

namespace ostrel_common {

template <class T>
struct Nullable {
  std::optional<T> value;

  Nullable() = default;
  Nullable(std::nullopt_t) {}
  Nullable(T v) : value(std::move(v)) {}
  Nullable(std::optional<T> v) : value(std::move(v)) {}

  bool operator==(const Nullable&) const = default;
};

template <class T>
Nullable<T> asNullable(T value) {
  return Nullable<T>(std::move(value));
}

// Applies an optional Nullable argument to a field: no holder keeps `current`.
template <class T>
std::optional<T> applyNullable(const std::optional<Nullable<T>>& arg, const std::optional<T>& current) {
  return arg ? arg->value : current;
}

}  // namespace ostrel_common
