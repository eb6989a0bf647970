#pragma once
// Point payload files ("OLF"): a version byte, a 32-bit little-endian metadata length L, L bytes
// of JSON metadata and the element array of the points. One OstrelBinary is one decoded (or
// to-be-written) file.
#include <QByteArray>
#include <QCoroTask>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "olf/detail/shared_slot.h"
#include "ostrel_binary/native_array.h"
#include "platform/state/stream.h"

namespace olf {

// File kinds; the member name is the file extension without its dot.
enum class OstrelBinaryExtension { olc, oli, oll, olp };
// Element types of the payload.
enum class OstrelBinaryType {
  float16LikeArray,
  float32Array,
  float64Array,
  int8Array,
  int16Array,
  int32Array,
  uint32Array,
  uint16Array,
  uint8Array,
};

std::string_view memberName(OstrelBinaryExtension extension);
std::string_view memberName(OstrelBinaryType type);
// Components per point: 3 for positions, 1 otherwise.
int componentCount(OstrelBinaryExtension extension);
int bytesPerElement(OstrelBinaryType type);

// The kind of a file addressed by a URI: the path of the "url" query parameter when present,
// else the URI's path; a trailing ".gz" is ignored. Throws OstrelBinaryError
// "Unsupported file extension".
OstrelBinaryExtension extensionFromUri(const QUrl& uri);

class OstrelBinaryError : public std::runtime_error {
 public:
  explicit OstrelBinaryError(const std::string& message, std::optional<std::string> code = {})
      : std::runtime_error(message), code_(std::move(code)) {}
  const std::optional<std::string>& code() const { return code_; }
  std::string message() const { return what(); }

 private:
  std::optional<std::string> code_;
};

class OstrelBinaryHttpError : public OstrelBinaryError {
 public:
  OstrelBinaryHttpError(int statusCode, const std::string& message)
      : OstrelBinaryError(message), statusCode_(statusCode) {}
  int statusCode() const { return statusCode_; }

 private:
  int statusCode_;
};

using Metadata = nlohmann::ordered_json;
using ByteArray = std::shared_ptr<ostrel_binary::NativeTypedArray>;

constexpr std::uint32_t kMaxMetadataBytes = 10'000'000;
constexpr std::int64_t kMaxPointCount = 200'000'000;

class OstrelBinary {
 public:
  // Reads a whole file from bytes; failures are thrown at once. The results are complete and the
  // stream is empty.
  static OstrelBinary fromBytes(std::span<const std::uint8_t> bytes, OstrelBinaryExtension extension,
                                OstrelBinaryType type);
  // The plain form or a single gzip member.
  static OstrelBinary fromEncodedBytes(std::span<const std::uint8_t> bytes,
                                       OstrelBinaryExtension extension, OstrelBinaryType type);
  // Largest gzip-wrapped input accepted for a kind and type.
  static std::int64_t maxEncodedFileBytes(OstrelBinaryExtension extension, OstrelBinaryType type);
  // Largest plain file accepted for a kind and type.
  static std::int64_t maxEnvelopeBytes(OstrelBinaryExtension extension, OstrelBinaryType type);

  // ---- Writing (label payloads) ----
  // A payload of one category byte per point. The metadata is copied; `_total_points` is added
  // when absent (the array's length). The stream yields the file in pieces of at most
  // kStreamPieceBytes, one per turn of the event loop; its version byte is `_format_version`
  // when present (an integer 0-255, else the stream reports an error), otherwise 1.
  static OstrelBinary create(std::shared_ptr<ostrel_binary::Uint8Array> data, Metadata metadata);
  // A version-2 label payload: per point the category byte and the instance id's low and high
  // bytes; the metadata gets `_total_points`, `_format_version` 2 and `instance_map`.
  static OstrelBinary createV2Labels(Metadata metadata, const ostrel_binary::Uint8Array& categories,
                                     const ostrel_binary::Uint16Array& instanceIds,
                                     const std::map<std::string, std::string>& instanceMap);
  // Splits a version-2 label payload into categories and instance ids; bytes after the first 3N
  // are ignored.
  static std::pair<ostrel_binary::Uint8Array, ostrel_binary::Uint16Array> parseV2InterleavedData(
      const ostrel_binary::Uint8Array& bytes, std::int64_t pointCount);
  static constexpr std::size_t kStreamPieceBytes = 10240;

  // The element array (nullable); its receiver owns it.
  detail::SharedSlot<ByteArray>::Awaiter byteArray() const { return byteArray_.operator co_await(); }
  detail::SharedSlot<Metadata>::Awaiter metadata() const { return metadata_.operator co_await(); }
  // The metadata length L in bytes.
  std::int64_t metadataSize() const { return metadataSize_; }
  // The file's bytes as pieces (empty for files read from bytes).
  platform::Stream<QByteArray> stream() const;
  // 5 + metadataSize + the element array's byte length (0 without an array).
  QCoro::Task<std::int64_t> size() const;

  // Synchronous access once complete (rethrows a failure; std::logic_error while pending).
  bool isByteArrayDone() const { return byteArray_.isDone(); }
  bool isMetadataDone() const { return metadata_.isDone(); }
  const ByteArray& byteArrayNow() const { return byteArray_.get(); }
  const Metadata& metadataNow() const { return metadata_.get(); }

  // Builders for the writer and the streaming loader.
  OstrelBinary() = default;
  void setMetadataSize(std::int64_t size) { metadataSize_ = size; }
  detail::SharedSlot<ByteArray>& byteArraySlot() { return byteArray_; }
  detail::SharedSlot<Metadata>& metadataSlot() { return metadata_; }
  using StreamFactory = std::function<platform::Stream<QByteArray>()>;
  void setStreamFactory(StreamFactory factory);

 private:
  detail::SharedSlot<ByteArray> byteArray_;
  detail::SharedSlot<Metadata> metadata_;
  std::int64_t metadataSize_ = 0;
  std::shared_ptr<StreamFactory> streamFactory_;
};

// Rules shared by the readers (exposed for the streaming loader).
namespace rules {
void checkVersion(int version, OstrelBinaryExtension extension, std::string_view source);
void checkGeometryRawType(int version, OstrelBinaryExtension extension, OstrelBinaryType type,
                          std::string_view source);
// UTF-8 decoding and JSON parsing of the metadata bytes; empty bytes give an empty object.
Metadata parseMetadata(std::span<const std::uint8_t> bytes);
void checkGeometryCodecAgreement(const Metadata& metadata, int version,
                                 OstrelBinaryExtension extension);
bool usesInterleavedLabelPayload(const Metadata& metadata, int version,
                                 OstrelBinaryExtension extension);
// `_total_points` when present and a non-negative integer; none when absent; throws
// "Invalid _total_points in OLF metadata" otherwise.
std::optional<std::int64_t> totalPoints(const Metadata& metadata);
// Throws the state error of the point cap.
void checkPointCap(std::int64_t points);
// A zero-filled array of `count` elements of `type` (uninitialised when `forOverwrite`).
std::unique_ptr<ostrel_binary::NativeTypedArray> allocateArray(OstrelBinaryType type,
                                                               std::size_t count,
                                                               bool forOverwrite = false);
// Copies whole little-endian elements into `array` at element `at`.
void storeLittleEndian(ostrel_binary::NativeTypedArray& array, std::size_t at,
                       std::span<const std::uint8_t> bytes);
}  // namespace rules

}  // namespace olf
