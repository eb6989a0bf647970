#pragma once
// Input values that reach tools.
#include <cstdint>
#include <set>

namespace annotation_editor {

// The pointer button behind a press or a drag.
enum class PointerType { primary, secondary, tertiary };
// From a pressed-buttons bit set: exactly 2 is secondary, exactly 4 tertiary, anything else primary.
constexpr PointerType pointerTypeFromButtons(int buttons) {
  return buttons == 2 ? PointerType::secondary : buttons == 4 ? PointerType::tertiary : PointerType::primary;
}

using LogicalKey = std::uint64_t;
namespace logical_keys {
inline constexpr LogicalKey enter = 0x10000000d;
inline constexpr LogicalKey numpadEnter = 0x20000020d;
inline constexpr LogicalKey escape = 0x10000001b;
inline constexpr LogicalKey keyN = 110;
inline constexpr LogicalKey keyC = 99;
inline constexpr LogicalKey digit7 = 55;
inline constexpr LogicalKey digit8 = 56;
inline constexpr LogicalKey digit9 = 57;
inline constexpr LogicalKey backspace = 0x100000008;
inline constexpr LogicalKey deleteKey = 0x10000007f;
inline constexpr LogicalKey shiftLeft = 0x200000102;
inline constexpr LogicalKey controlLeft = 0x200000100;
}  // namespace logical_keys

struct EditorKeyEvent {
  enum class Kind { down, repeat, up };
  Kind kind = Kind::down;
  LogicalKey logicalKey = 0;
};

using LogicalKeySet = std::set<LogicalKey>;

}  // namespace annotation_editor
