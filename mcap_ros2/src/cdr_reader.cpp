#include "mcap_ros2/src/cdr_reader.h"

#include <string>

#include "ostrel_binary/errors.h"

namespace mcap_ros2 {

CdrEncapsulationKind cdrEncapsulationKindFromInt(std::uint8_t value) {
  return value <= 3 ? static_cast<CdrEncapsulationKind>(value) : CdrEncapsulationKind::cdrLe;
}

CdrReader::CdrReader(std::span<const std::uint8_t> bytes)
    : bytes_(bytes), littleEndian_(bytes.size() >= 2 && (bytes[1] & 1) != 0) {}

void CdrReader::align4() {
  // A position a caller moved past the end stays there; the read then fails.
  if (position_ <= bytes_.size() && position_ % 4 != 0) position_ += 4 - position_ % 4;
}

std::uint32_t CdrReader::readUint32() {
  align4();
  if (position_ > bytes_.size() || bytes_.size() - position_ < 4) {
    throw ostrel_binary::RangeError("CDR read of 4 bytes at " + std::to_string(position_) +
                                    " is outside a message of " + std::to_string(bytes_.size()) +
                                    " bytes");
  }
  const std::uint8_t* p = bytes_.data() + position_;
  const std::uint32_t value =
      littleEndian_ ? (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                       std::uint32_t{p[3]} << 24)
                    : (std::uint32_t{p[3]} | std::uint32_t{p[2]} << 8 | std::uint32_t{p[1]} << 16 |
                       std::uint32_t{p[0]} << 24);
  position_ += 4;
  return value;
}

std::int32_t CdrReader::readInt32() { return static_cast<std::int32_t>(readUint32()); }

void CdrReader::seek(std::int64_t delta) {
  // Computed in 128 bits wide enough for any delta: a hostile delta never wraps into range.
  const __int128 target = static_cast<__int128>(position_) + delta;
  const auto text = [](__int128 v) {
    const bool negative = v < 0;
    unsigned __int128 u = negative ? static_cast<unsigned __int128>(-(v + 1)) + 1
                                   : static_cast<unsigned __int128>(v);
    std::string digits;
    do {
      digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
      u /= 10;
    } while (u != 0);
    return negative ? "-" + digits : digits;
  };
  if (target < 4 || target > static_cast<__int128>(bytes_.size())) {
    throw ostrel_binary::RangeError("seek(" + std::to_string(delta) + ") would go to " +
                                    text(target) + ", which is outside [4, " +
                                    std::to_string(bytes_.size()) + "]");
  }
  position_ = static_cast<std::size_t>(target);
}

}  // namespace mcap_ros2
