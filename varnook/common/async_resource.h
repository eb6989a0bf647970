#pragma once
// Load state of a value: the value once known, whether a load runs, and the last error.
// Errors compare by identity.
#include <exception>
#include <optional>
#include <utility>
#include <variant>

namespace varnook {

template <class T>
struct AsyncResource {
  std::optional<T> data;
  bool inProgress = false;
  std::exception_ptr error;

  static AsyncResource idle() { return {}; }
  static AsyncResource loading() { return {std::nullopt, true, nullptr}; }
  static AsyncResource success(T value) { return {std::move(value), false, nullptr}; }
  static AsyncResource failure(std::exception_ptr e) { return {std::nullopt, false, std::move(e)}; }

  bool hasData() const { return data.has_value(); }
  bool hasError() const { return static_cast<bool>(error); }
  bool operator==(const AsyncResource&) const = default;
};

// A resource whose operation has no value of its own.
using AsyncOperation = AsyncResource<std::monostate>;

}  // namespace varnook
