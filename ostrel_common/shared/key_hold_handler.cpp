#include "ostrel_common/shared/key_hold_handler.h"

namespace ostrel_common {

KeyHoldEvent KeyHoldEvent::fromQt(const QKeyEvent& event) {
  Kind kind = Kind::up;
  if (event.type() == QEvent::KeyPress) kind = event.isAutoRepeat() ? Kind::repeat : Kind::down;
  return {kind, event.key(), static_cast<std::int64_t>(event.timestamp())};
}

std::optional<double> KeyHoldHandler::scaleForEvent(const KeyHoldEvent& event) {
  SingleKey& single = keys_[event.key];
  switch (event.kind) {
    case KeyHoldEvent::Kind::down:
      single.key = event.key;
      single.downAt = event.timestampMs;
      return 1.0;
    case KeyHoldEvent::Kind::repeat: {
      if (!single.downAt || single.key != event.key) return std::nullopt;
      const std::int64_t held = event.timestampMs - *single.downAt;
      if (held < 3000) return 1.0;
      if (held < 6000) return 2.0;
      return 3.0;
    }
    case KeyHoldEvent::Kind::up:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace ostrel_common
