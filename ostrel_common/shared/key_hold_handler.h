#pragma once
// A step scale for keyboard nudging that grows while a key is held: 1 for the first three
// seconds, 2 up to six seconds, 3 after that, measured with the key events' own time stamps.
#include <QKeyEvent>
#include <cstdint>
#include <map>
#include <optional>

namespace ostrel_common {

struct KeyHoldEvent {
  enum class Kind { down, repeat, up };
  Kind kind = Kind::down;
  int key = 0;                  // the logical key
  std::int64_t timestampMs = 0;  // time since an arbitrary origin

  // Press, auto-repeated press or release of a Qt key event.
  static KeyHoldEvent fromQt(const QKeyEvent& event);
};

class KeyHoldHandler {
 public:
  // 1 on key-down; by held time on a repeat of the remembered key; none otherwise.
  std::optional<double> scaleForEvent(const KeyHoldEvent& event);

 private:
  struct SingleKey {
    std::optional<int> key;
    std::optional<std::int64_t> downAt;
  };
  std::map<int, SingleKey> keys_;
};

}  // namespace ostrel_common
