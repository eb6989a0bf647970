#pragma once
// Cursor over protobuf wire-format bytes. Strings and byte fields are windows into the
// caller's buffer; only text decoding allocates.
#include <cstdint>
#include <string>

#include "mcap_visualizer/src/utils/bytes.h"
#include "mcap_visualizer/src/utils/format_errors.h"

namespace mcap_visualizer {

enum class WireType : std::uint8_t {
  varint = 0,
  fixed64 = 1,
  lengthDelimited = 2,
  startGroup = 3,
  endGroup = 4,
  fixed32 = 5,
};

// The member whose number is n; any other n fails with ArgumentError "Unknown wire type: n".
WireType wireTypeFromInt(std::int64_t n);

class ProtobufPackedFieldException : public FormatException {
 public:
  ProtobufPackedFieldException() : FormatException("Invalid protobuf packed field framing") {}
};

class ProtobufIntegerPrecisionException : public FormatException {
 public:
  ProtobufIntegerPrecisionException()
      : FormatException("Protobuf sint64 is not exactly representable as an int on this runtime") {}
};

class ProtobufReader {
 public:
  explicit ProtobufReader(Bytes view) : view_(std::move(view)) {}

  // Read position; may stand past the end after skipping a field that claims more bytes than
  // remain, in which case every further read fails with a range error.
  std::uint64_t position() const { return pos_; }
  std::size_t length() const { return view_.size(); }
  bool isAtEnd() const { return pos_ >= view_.size(); }
  const Bytes& view() const { return view_; }

  // Plain varints of any length: the value modulo 2^64 (groups from bit 64 up are dropped).
  std::int64_t readVarint32();
  std::int64_t readVarint64();
  // Strict varints (at most 10 bytes).
  std::int32_t readInt32();
  std::int32_t readSignedVarint32();
  std::int64_t readSignedVarint64();

  std::uint32_t readFixed32();
  std::int32_t readSfixed32();
  std::int64_t readFixed64();
  std::int64_t readSfixed64();
  double readFloat();
  double readDouble();

  Bytes readRawBytes(std::uint64_t n);
  Bytes readBytes();
  std::string readString();
  Bytes readPackedBytes();

  void skipField(WireType wireType);

 private:
  struct Words {
    std::uint32_t low;
    std::uint32_t high;
  };
  Words readVarintWords();
  std::int64_t readPlainVarint();
  void need(std::uint64_t n) const;
  void advance(std::int64_t n);
  void skipScalar(WireType wireType);

  Bytes view_;
  std::uint64_t pos_ = 0;
};

}  // namespace mcap_visualizer
