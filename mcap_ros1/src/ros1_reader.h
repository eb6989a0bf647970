#pragma once
// Readers over ROS 1 serialised messages: little-endian, unaligned, length-prefixed strings and
// arrays.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace mcap_ros1 {

// Malformed ROS 1 content, with a fixed message.
class Ros1FormatException : public std::runtime_error {
 public:
  explicit Ros1FormatException(const std::string& message) : std::runtime_error(message) {}
};

// Unchecked-content cursor: reads past the end fail with a range error (std::out_of_range).
class Ros1Reader {
 public:
  // `bytes` stays owned by the caller and must outlive the reader.
  explicit Ros1Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t length() const { return bytes_.size(); }
  std::size_t remaining() const { return bytes_.size() - position_; }
  std::size_t position() const { return position_; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

  std::uint8_t readUint8();
  std::uint32_t readUint32();
  // Absolute; the end itself is allowed.
  void seek(std::int64_t offset);

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

struct Ros1Header {
  std::string frameId;
  std::uint64_t stampNs = 0;  // seconds * 1e9 + nanoseconds; fits for every u32 pair
};

// The reader of image messages: every violation is a Ros1FormatException.
class CheckedRos1ImageReader {
 public:
  static constexpr std::uint32_t kMaxFrameIdLength = 4096;
  static constexpr std::uint32_t kMaxTerminalBytes = 33'554'432;

  explicit CheckedRos1ImageReader(std::span<const std::uint8_t> bytes) : bytes_(bytes), reader_(bytes) {}

  std::uint32_t readUint32();
  std::string readString(std::uint32_t maxLength);
  Ros1Header readHeader();
  // The last field of a message: a non-empty byte array that ends exactly at the message's end.
  std::span<const std::uint8_t> readTerminalBytes();

  const Ros1Reader& reader() const { return reader_; }

 private:
  std::span<const std::uint8_t> bytes_;
  Ros1Reader reader_;
};

// Strict UTF-8 as the recording formats decode strings: malformed input fails with a
// Ros1FormatException; a leading byte-order mark is kept as U+FEFF.
std::string decodeRos1Utf8(std::span<const std::uint8_t> bytes);

}  // namespace mcap_ros1
