#pragma once
// Cursor over one CDR-serialised ROS 2 message: a 4-byte encapsulation header, then the payload
// with natural alignment counted from the start of the message.
#include <cstddef>
#include <cstdint>
#include <span>

namespace mcap_ros2 {

enum class CdrEncapsulationKind : std::uint8_t { cdrBe = 0, cdrLe = 1, plCdrBe = 2, plCdrLe = 3 };

// The kind with this identifier byte; cdrLe for any other byte.
CdrEncapsulationKind cdrEncapsulationKindFromInt(std::uint8_t value);

class CdrReader {
 public:
  // `bytes` stays owned by the caller and must outlive the reader.
  explicit CdrReader(std::span<const std::uint8_t> bytes);

  std::size_t length() const { return bytes_.size(); }
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  // Byte order follows only bit 0 of the representation identifier's low byte.
  bool littleEndian() const { return littleEndian_; }

  // Callers that read their own fields move the position themselves.
  std::size_t position() const { return position_; }
  void setPosition(std::size_t position) { position_ = position; }

  // Aligned to 4, in the message's byte order; range error past the end.
  std::uint32_t readUint32();
  std::int32_t readInt32();
  // Relative move; the target must stay within [4, length].
  void seek(std::int64_t delta);

 private:
  void align4();

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 4;
  bool littleEndian_ = false;
};

}  // namespace mcap_ros2
