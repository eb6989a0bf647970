#pragma once
// The load state of anything fetched, computed or submitted asynchronously: the value once
// known, whether a run is going on, an optional transfer fraction and the last failure.
//
//   emit({.list = AsyncResource<List>::loading()});
//   try { emit({.list = AsyncResource<List>::loaded(co_await repository.list())}); }
//   catch (...) { emit({.list = AsyncResource<List>::failed(std::current_exception())}); }
#include <exception>
#include <optional>
#include <utility>

#include "ostrel_common/models/support/nullable.h"

namespace ostrel_common {

// Failures compare as the same object, or as equal REST errors (equal status, body and codes).
bool sameFailure(const std::exception_ptr& a, const std::exception_ptr& b);

template <class T>
struct AsyncResource {
  std::optional<T> data;
  bool inProgress = false;
  // Fraction done (0 to 1) while a transfer reports its bytes; none means indeterminate.
  std::optional<double> progress;
  // The failure of the last attempt; see sameFailure for its equality.
  std::exception_ptr error;

  bool operator==(const AsyncResource& o) const {
    return data == o.data && inProgress == o.inProgress && progress == o.progress && sameFailure(error, o.error);
  }

  static AsyncResource idle() { return {}; }
  static AsyncResource loading() { return AsyncResource{std::nullopt, true, std::nullopt, nullptr}; }
  static AsyncResource loaded(T value) {
    return AsyncResource{std::optional<T>(std::move(value)), false, std::nullopt, nullptr};
  }
  static AsyncResource failed(std::exception_ptr error) {
    return AsyncResource{std::nullopt, false, std::nullopt, std::move(error)};
  }

  // Nothing asked for yet: no value, not running, no error.
  bool isIdle() const { return !data && !inProgress && !error; }
  bool hasError() const { return static_cast<bool>(error); }
  bool hasData() const { return data.has_value(); }

  // Fields not given are kept; a given Nullable with no value clears `data`. `progress` is
  // always carried over.
  struct CopyWithArgs {
    std::optional<Nullable<T>> data;
    std::optional<bool> inProgress;
    std::optional<std::exception_ptr> error;  // a null exception_ptr clears the error
  };
  AsyncResource copyWith(CopyWithArgs args) const {
    AsyncResource out = *this;
    if (args.data) out.data = std::move(args.data->value);
    if (args.inProgress) out.inProgress = *args.inProgress;
    if (args.error) out.error = std::move(*args.error);
    return out;
  }
};

}  // namespace ostrel_common
