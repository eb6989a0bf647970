#include "olf/ostrel_binary.h"

#include <QUrlQuery>
#include <bit>
#include <cstring>

#include "olf/gzip_member.h"
#include "ostrel_binary/errors.h"

namespace olf {

using ostrel_binary::NativeTypedArray;

namespace {

constexpr std::size_t kHeaderBytes = 5;
constexpr std::int64_t kGzipSlack = 1048576;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool validUtf8(std::span<const std::uint8_t> s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const std::uint8_t c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = cp << 6 | (s[i + k] & 0x3F);
    }
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
      return false;
    }
    i += len;
  }
  return true;
}

// Copies whole little-endian elements of `width` bytes into the array's raw bytes at element `at`.
void storeElements(NativeTypedArray& array, std::size_t at, std::span<const std::uint8_t> bytes) {
  const std::size_t width = array.bytesPerElement();
  const std::size_t count = bytes.size() / width;
  if (at > array.length() || count > array.length() - at) {
    throw ostrel_binary::RangeError("Element copy past the end of the array");
  }
  if (count == 0) return;
  std::uint8_t* out = array.rawBytes().data() + at * width;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, bytes.data(), count * width);
  } else {
    for (std::size_t k = 0; k < count; ++k) {
      for (std::size_t b = 0; b < width; ++b) out[k * width + b] = bytes[k * width + width - 1 - b];
    }
  }
}

}  // namespace

std::string_view memberName(OstrelBinaryExtension extension) {
  switch (extension) {
    case OstrelBinaryExtension::olc: return "olc";
    case OstrelBinaryExtension::oli: return "oli";
    case OstrelBinaryExtension::oll: return "oll";
    case OstrelBinaryExtension::olp: return "olp";
  }
  return "olc";
}

std::string_view memberName(OstrelBinaryType type) {
  switch (type) {
    case OstrelBinaryType::float16LikeArray: return "float16LikeArray";
    case OstrelBinaryType::float32Array: return "float32Array";
    case OstrelBinaryType::float64Array: return "float64Array";
    case OstrelBinaryType::int8Array: return "int8Array";
    case OstrelBinaryType::int16Array: return "int16Array";
    case OstrelBinaryType::int32Array: return "int32Array";
    case OstrelBinaryType::uint32Array: return "uint32Array";
    case OstrelBinaryType::uint16Array: return "uint16Array";
    case OstrelBinaryType::uint8Array: return "uint8Array";
  }
  return "uint8Array";
}

int componentCount(OstrelBinaryExtension extension) {
  return extension == OstrelBinaryExtension::olp ? 3 : 1;
}

int bytesPerElement(OstrelBinaryType type) {
  switch (type) {
    case OstrelBinaryType::float64Array: return 8;
    case OstrelBinaryType::float32Array:
    case OstrelBinaryType::int32Array:
    case OstrelBinaryType::uint32Array: return 4;
    case OstrelBinaryType::float16LikeArray:
    case OstrelBinaryType::int16Array:
    case OstrelBinaryType::uint16Array: return 2;
    case OstrelBinaryType::int8Array:
    case OstrelBinaryType::uint8Array: return 1;
  }
  return 1;
}

OstrelBinaryExtension extensionFromUri(const QUrl& uri) {
  QString path = uri.path();
  const QUrlQuery query(uri);
  if (query.hasQueryItem(QStringLiteral("url"))) {
    const QUrl inner(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), QUrl::StrictMode);
    if (inner.isValid()) path = inner.path();
  }
  if (path.endsWith(QStringLiteral(".gz"))) path.chop(3);
  const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) {
    const QString ext = segment.mid(dot + 1);
    for (auto e : {OstrelBinaryExtension::olc, OstrelBinaryExtension::oli, OstrelBinaryExtension::oll,
                   OstrelBinaryExtension::olp}) {
      if (ext == QLatin1String(memberName(e).data(), qsizetype(memberName(e).size()))) return e;
    }
  }
  throw OstrelBinaryError("Unsupported file extension");
}

// ---- rules ---------------------------------------------------------------------------------

namespace rules {

void checkVersion(int version, OstrelBinaryExtension extension, std::string_view source) {
  if (version == 1 || version == 2) return;
  if (version == 3) {
    if (extension == OstrelBinaryExtension::olp) return;
    throw OstrelBinaryError("Version 3 is fixed-point .olp geometry, but " + inQuotes(source) + " is ." +
                            std::string(memberName(extension)) +
                            ". Refusing to decode it as a v1 payload.");
  }
  throw OstrelBinaryError("Unsupported file version: " + std::to_string(version) + " in " + inQuotes(source));
}

void checkGeometryRawType(int version, OstrelBinaryExtension extension, OstrelBinaryType type,
                          std::string_view source) {
  if (version == 3 && extension == OstrelBinaryExtension::olp && type != OstrelBinaryType::int16Array) {
    throw OstrelBinaryError("Version 3 .olp geometry in " + inQuotes(source) +
                                " requires OstrelBinaryType.int16Array and decodedCoordinates(); "
                                "refusing legacy " +
                                std::string(memberName(type)) + " interpretation.",
                            "geometry-raw-type-mismatch");
  }
}

Metadata parseMetadata(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return Metadata::object();
  if (!validUtf8(bytes)) throw OstrelBinaryError("Invalid UTF-8 in OLF metadata");
  // A byte-order mark is text, not JSON whitespace.
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    throw OstrelBinaryError("Invalid JSON in OLF metadata: unexpected byte-order mark");
  }
  Metadata parsed;
  try {
    parsed = Metadata::parse(bytes.begin(), bytes.end());
  } catch (const nlohmann::json::exception& e) {
    throw OstrelBinaryError(std::string("Invalid JSON in OLF metadata: ") + e.what());
  }
  if (!parsed.is_object()) throw OstrelBinaryError("OLF metadata is not a JSON object");
  return parsed;
}

void checkGeometryCodecAgreement(const Metadata& metadata, int version,
                                 OstrelBinaryExtension extension) {
  if (extension != OstrelBinaryExtension::olp) return;
  std::string codec = "fp16";
  if (auto it = metadata.find("_geom_codec"); it != metadata.end()) {
    codec = it->is_string() ? it->get<std::string>() : it->dump();
  }
  if (codec != "fp16" && codec != "int16") {
    throw OstrelBinaryError("Unknown .olp geometry codec " + codec, "codec-unsupported");
  }
  if ((version == 3) != (codec == "int16")) {
    throw OstrelBinaryError("Geometry codec and wire version disagree", "codec-version-disagreement");
  }
}

bool usesInterleavedLabelPayload(const Metadata& metadata, int version,
                                 OstrelBinaryExtension extension) {
  if (extension != OstrelBinaryExtension::oll) return false;
  const auto it = metadata.find("_format_version");
  if (it == metadata.end()) return version == 2;
  return it->is_number_integer() && it->get<std::int64_t>() == 2;
}

std::optional<std::int64_t> totalPoints(const Metadata& metadata) {
  const auto it = metadata.find("_total_points");
  if (it == metadata.end()) return std::nullopt;
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    // Anything this large fails the point cap; keep it representable.
    return std::int64_t(std::min<std::uint64_t>(v, std::uint64_t(INT64_MAX)));
  }
  if (it->is_number_integer() && it->get<std::int64_t>() >= 0) return it->get<std::int64_t>();
  throw OstrelBinaryError("Invalid _total_points in OLF metadata");
}

void checkPointCap(std::int64_t points) {
  if (points > kMaxPointCount) {
    throw ostrel_binary::StateError("Frame exceeds max point count (" + std::to_string(points) +
                                    " > 200000000)");
  }
}

std::unique_ptr<NativeTypedArray> allocateArray(OstrelBinaryType type, std::size_t count,
                                                bool forOverwrite) {
  using namespace ostrel_binary;
  auto make = [&]<typename A>() -> std::unique_ptr<NativeTypedArray> {
    if (forOverwrite) return std::make_unique<A>(count, typename A::Uninitialized{});
    return std::make_unique<A>(count);
  };
  switch (type) {
    case OstrelBinaryType::float16LikeArray: return make.template operator()<Float16LikeArray>();
    case OstrelBinaryType::float32Array: return make.template operator()<Float32Array>();
    case OstrelBinaryType::float64Array: return make.template operator()<Float64Array>();
    case OstrelBinaryType::int8Array: return make.template operator()<Int8Array>();
    case OstrelBinaryType::int16Array: return make.template operator()<Int16Array>();
    case OstrelBinaryType::int32Array: return make.template operator()<Int32Array>();
    case OstrelBinaryType::uint32Array: return make.template operator()<Uint32Array>();
    case OstrelBinaryType::uint16Array: return make.template operator()<Uint16Array>();
    case OstrelBinaryType::uint8Array: return make.template operator()<Uint8Array>();
  }
  return make.template operator()<Uint8Array>();
}

void storeLittleEndian(NativeTypedArray& array, std::size_t at, std::span<const std::uint8_t> bytes) {
  storeElements(array, at, bytes);
}

}  // namespace rules

// ---- OstrelBinary ---------------------------------------------------------------------------

platform::Stream<QByteArray> OstrelBinary::stream() const {
  if (!streamFactory_ || !*streamFactory_) return {};
  return (*streamFactory_)();
}

void OstrelBinary::setStreamFactory(StreamFactory factory) {
  streamFactory_ = std::make_shared<StreamFactory>(std::move(factory));
}

QCoro::Task<std::int64_t> OstrelBinary::size() const {
  // Read everything from `this` before suspending: the object may be gone when the array arrives.
  const std::int64_t metadataSize = metadataSize_;
  auto pending = byteArray();
  const ByteArray array = co_await pending;
  co_return std::int64_t(kHeaderBytes) + metadataSize + (array ? std::int64_t(array->byteLength()) : 0);
}

std::int64_t OstrelBinary::maxEnvelopeBytes(OstrelBinaryExtension extension, OstrelBinaryType type) {
  const std::int64_t labelFactor = extension == OstrelBinaryExtension::oll ? 3 : 1;
  return componentCount(extension) * kMaxPointCount * bytesPerElement(type) * labelFactor +
         std::int64_t(kMaxMetadataBytes) + std::int64_t(kHeaderBytes);
}

std::int64_t OstrelBinary::maxEncodedFileBytes(OstrelBinaryExtension extension, OstrelBinaryType type) {
  return maxEnvelopeBytes(extension, type) + kGzipSlack;
}

OstrelBinary OstrelBinary::fromBytes(std::span<const std::uint8_t> bytes, OstrelBinaryExtension extension,
                                     OstrelBinaryType type) {
  constexpr std::string_view source = "bytes";
  if (bytes.size() < kHeaderBytes) throw OstrelBinaryError("File too small to be a valid Ostrel Binary file");
  const int version = bytes[0];
  rules::checkVersion(version, extension, source);
  rules::checkGeometryRawType(version, extension, type, source);
  const std::uint32_t length = std::uint32_t(bytes[1]) | std::uint32_t(bytes[2]) << 8 |
                               std::uint32_t(bytes[3]) << 16 | std::uint32_t(bytes[4]) << 24;
  if (length > kMaxMetadataBytes) throw OstrelBinaryError("OLF metadata exceeds the 10000000-byte limit");
  if (bytes.size() < kHeaderBytes + length) {
    throw OstrelBinaryError("File truncated: expected at least " + std::to_string(kHeaderBytes + length) +
                            " bytes for header and metadata");
  }
  Metadata metadata = rules::parseMetadata(bytes.subspan(kHeaderBytes, length));
  rules::checkGeometryCodecAgreement(metadata, version, extension);

  const std::span<const std::uint8_t> payload = bytes.subspan(kHeaderBytes + length);
  const std::uint64_t w = std::uint64_t(bytesPerElement(type));
  const std::uint64_t c = std::uint64_t(componentCount(extension));
  const std::optional<std::int64_t> declared = rules::totalPoints(metadata);
  const std::uint64_t points = declared ? std::uint64_t(*declared) : (payload.size() / w) / c;
  rules::checkPointCap(std::int64_t(points));
  const bool interleaved = rules::usesInterleavedLabelPayload(metadata, version, extension);
  const std::uint64_t elements = interleaved ? 3 * points : points * c;
  const std::uint64_t expectedBytes = elements * w;
  if (payload.size() != expectedBytes) {
    throw OstrelBinaryError("OLF payload has " + std::to_string(payload.size()) + " bytes; expected " +
                            std::to_string(expectedBytes) + " from its declared point count");
  }

  ByteArray array = rules::allocateArray(type, std::size_t(elements), /*forOverwrite=*/true);
  rules::storeLittleEndian(*array, 0, payload);
  OstrelBinary result;
  result.metadataSize_ = length;
  result.byteArray_.complete(std::move(array));
  result.metadata_.complete(std::move(metadata));
  return result;
}

OstrelBinary OstrelBinary::fromEncodedBytes(std::span<const std::uint8_t> bytes,
                                            OstrelBinaryExtension extension, OstrelBinaryType type) {
  const bool gzip = bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
  const std::int64_t limit = gzip ? maxEncodedFileBytes(extension, type) : maxEnvelopeBytes(extension, type);
  if (std::int64_t(bytes.size()) > limit) throw OstrelBinaryError("OLF input exceeds the channel envelope limit");
  if (!gzip) return fromBytes(bytes, extension, type);
  const std::vector<std::uint8_t> plain = decodeSingleGzipMember(bytes, maxEnvelopeBytes(extension, type));
  return fromBytes(plain, extension, type);
}

}  // namespace olf
