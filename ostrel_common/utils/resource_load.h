#pragma once
// The load pattern of list holders: one AsyncResource field of a state holder's state goes to
// loading (without value or error), then to the loaded value or the failure.
#include <exception>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

#include "ostrel_common/utils/async_resource.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

// Does nothing while the resource is already loading or the holder is closed. Answers that
// arrive after the holder was closed or destroyed are dropped. Never throws: a failure is
// printed and kept in the resource. `fetch` is called once and returns a QCoro::Task<T>; it is
// kept in this coroutine's frame, so a capturing lambda may be passed.
template <class Holder, class State, class T, class Fetch>
QCoro::Task<> loadIntoResource(Holder& holder, AsyncResource<T> State::*field, Fetch fetch) {
  if (holder.isClosed() || (holder.state().*field).inProgress) co_return;
  const auto alive = holder.aliveToken();
  const auto emitResource = [&holder, field](AsyncResource<T> resource) {
    auto next = holder.state();
    next.*field = std::move(resource);
    holder.emit(std::move(next));
  };
  emitResource(AsyncResource<T>::loading());
  try {
    T value = co_await fetch();
    if (!alive || holder.isClosed()) co_return;
    emitResource(AsyncResource<T>::loaded(std::move(value)));
  } catch (...) {
    ostrel_telemetry::debugPrintException(std::current_exception());
    if (!alive || holder.isClosed()) co_return;
    emitResource(AsyncResource<T>::failed(std::current_exception()));
  }
}

}  // namespace ostrel_common
