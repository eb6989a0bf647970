#include "ostrel_common/models/input_media/input_media.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

std::shared_ptr<const NetworkImageInputMedia> InputMedia::networkImage(std::string url) {
  return std::make_shared<const NetworkImageInputMedia>(std::move(url));
}

bool NetworkImageInputMedia::equals(const InputMedia& other) const {
  auto* o = dynamic_cast<const NetworkImageInputMedia*>(&other);
  return o != nullptr && o->url_ == url_;
}

bool NetworkVideoInputMedia::equals(const InputMedia& other) const {
  auto* o = dynamic_cast<const NetworkVideoInputMedia*>(&other);
  return o != nullptr && o->uri_ == uri_ && o->size_ == size_;
}

bool NetworkTrajectoryJsonInputMedia::equals(const InputMedia& other) const {
  auto* o = dynamic_cast<const NetworkTrajectoryJsonInputMedia*>(&other);
  return o != nullptr && o->uri_ == uri_;
}

std::shared_ptr<InputMediaLifetime> InputMediaLifetime::create() {
  return std::make_shared<InputMediaLifetime>(Private{});
}

InputMediaLifetime::ListenerId InputMediaLifetime::addListener(Listener listener) {
  if (disposed_ || !listener) return 0;
  const ListenerId id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void InputMediaLifetime::removeListener(ListenerId id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void InputMediaLifetime::revoke() {
  if (!alive_) return;
  alive_ = false;
  // A listener may add or remove listeners, or dispose this lifetime, while it is notified.
  const auto snapshot = listeners_;
  for (const auto& [id, listener] : snapshot) {
    const bool stillListening =
        std::any_of(listeners_.begin(), listeners_.end(), [id = id](const auto& entry) { return entry.first == id; });
    if (!stillListening) continue;
    try {
      listener();
    } catch (const std::exception& e) {
      ostrel_telemetry::debugPrintException(e);
    } catch (...) {
      ostrel_telemetry::debugPrintException(std::current_exception());
    }
  }
}

void InputMediaLifetime::dispose() {
  if (disposed_) return;
  revoke();
  disposed_ = true;
  listeners_.clear();
}

std::function<void()> InputMediaLifetime::disposeCallback() {
  return [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->dispose();
  };
}

std::size_t GuardedImageIdentity::hashCode() const {
  std::size_t h = std::hash<const void*>()(owner_.get());
  h = h * 31 + std::hash<const void*>()(provider_.get());
  h = h * 31 + std::hash<const void*>()(lifetime_.get());
  return h;
}

bool GuardedImageInputMedia::isAvailable() const { return lifetime() && lifetime()->value(); }

const std::shared_ptr<ImageProvider>& GuardedImageInputMedia::getProvider() const {
  if (!isAvailable()) throw StateError("Protected image unavailable");
  return identity_.provider();
}

bool GuardedImageInputMedia::equals(const InputMedia& other) const {
  auto* o = dynamic_cast<const GuardedImageInputMedia*>(&other);
  return o != nullptr && o->identity_ == identity_;
}

}  // namespace ostrel_common
