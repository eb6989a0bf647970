#include <QTimer>

#include "olf/ostrel_binary.h"
#include "ostrel_binary/errors.h"

namespace olf {
namespace {

// Produces the file's pieces, one per turn of the event loop, into its own broadcast stream.
struct PieceProducer : std::enable_shared_from_this<PieceProducer> {
  platform::StreamController<QByteArray> controller;
  QByteArray header;
  std::shared_ptr<ostrel_binary::Uint8Array> payload;
  std::size_t headerAt = 0;
  std::size_t payloadAt = 0;

  void step() {
    constexpr std::size_t piece = OstrelBinary::kStreamPieceBytes;
    if (headerAt < std::size_t(header.size())) {
      const std::size_t n = std::min(piece, std::size_t(header.size()) - headerAt);
      controller.add(header.mid(qsizetype(headerAt), qsizetype(n)));
      headerAt += n;
    } else if (payload && payloadAt < payload->length()) {
      const std::size_t n = std::min(piece, payload->length() - payloadAt);
      controller.add(QByteArray(reinterpret_cast<const char*>(payload->data() + payloadAt), qsizetype(n)));
      payloadAt += n;
    } else {
      controller.close();
      return;
    }
    QTimer::singleShot(0, [self = shared_from_this()] { self->step(); });
  }
};

}  // namespace

OstrelBinary OstrelBinary::create(std::shared_ptr<ostrel_binary::Uint8Array> data, Metadata metadata) {
  if (!metadata.is_object()) throw OstrelBinaryError("OLF metadata must be a JSON object");
  if (!metadata.contains("_total_points")) metadata["_total_points"] = data ? data->length() : 0;
  std::string text;
  try {
    text = metadata.dump();
  } catch (const nlohmann::json::exception& e) {
    throw OstrelBinaryError(std::string("OLF metadata cannot be encoded as JSON: ") + e.what());
  }

  OstrelBinary result;
  result.metadataSize_ = std::int64_t(text.size());
  result.setStreamFactory([data, metadata, text]() -> platform::Stream<QByteArray> {
    auto producer = std::make_shared<PieceProducer>();
    producer->payload = data;
    platform::Stream<QByteArray> stream = producer->controller.stream();
    // Started on the next turn so that the caller can listen first.
    QTimer::singleShot(0, [producer, metadata, text] {
      int version = 1;
      if (const auto it = metadata.find("_format_version"); it != metadata.end()) {
        if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 255) {
          producer->controller.addError(std::make_exception_ptr(
              OstrelBinaryError("OLF _format_version must be an integer from 0 to 255, got " + it->dump())));
          producer->controller.close();
          return;
        }
        version = int(it->get<std::int64_t>());
      }
      const std::uint32_t l = std::uint32_t(text.size());
      producer->header.reserve(qsizetype(5 + text.size()));
      producer->header.append(char(version));
      for (int i = 0; i < 4; ++i) producer->header.append(char(std::uint8_t(l >> (8 * i))));
      producer->header.append(text.data(), qsizetype(text.size()));
      producer->step();
    });
    return stream;
  });
  result.byteArray_.complete(std::move(data));
  result.metadata_.complete(std::move(metadata));
  return result;
}

OstrelBinary OstrelBinary::createV2Labels(Metadata metadata, const ostrel_binary::Uint8Array& categories,
                                          const ostrel_binary::Uint16Array& instanceIds,
                                          const std::map<std::string, std::string>& instanceMap) {
  if (categories.length() != instanceIds.length()) {
    throw OstrelBinaryError("Categories and instance IDs must have the same length: " +
                            std::to_string(categories.length()) + " vs " + std::to_string(instanceIds.length()));
  }
  if (!metadata.is_object()) throw OstrelBinaryError("OLF metadata must be a JSON object");
  const std::size_t n = categories.length();
  auto interleaved = std::make_shared<ostrel_binary::Uint8Array>(3 * n, ostrel_binary::Uint8Array::Uninitialized{});
  std::uint8_t* out = interleaved->data();
  for (std::size_t i = 0; i < n; ++i) {
    out[3 * i] = categories[i];
    out[3 * i + 1] = std::uint8_t(instanceIds[i] & 0xFF);
    out[3 * i + 2] = std::uint8_t(instanceIds[i] >> 8);
  }
  metadata["_total_points"] = n;
  metadata["_format_version"] = 2;
  Metadata map = Metadata::object();
  for (const auto& [id, identifier] : instanceMap) map[id] = identifier;
  metadata["instance_map"] = std::move(map);
  return create(std::move(interleaved), std::move(metadata));
}

std::pair<ostrel_binary::Uint8Array, ostrel_binary::Uint16Array> OstrelBinary::parseV2InterleavedData(
    const ostrel_binary::Uint8Array& bytes, std::int64_t pointCount) {
  if (pointCount < 0) throw ostrel_binary::ArgumentError("pointCount", "must be non-negative");
  const std::uint64_t needed = 3 * std::uint64_t(pointCount);
  if (bytes.length() < needed) {
    throw OstrelBinaryError("V2 interleaved data too short: expected " + std::to_string(needed) +
                            " bytes, got " + std::to_string(bytes.length()));
  }
  const std::size_t n = std::size_t(pointCount);
  ostrel_binary::Uint8Array categories(n, ostrel_binary::Uint8Array::Uninitialized{});
  ostrel_binary::Uint16Array ids(n, ostrel_binary::Uint16Array::Uninitialized{});
  const std::uint8_t* in = bytes.data();
  for (std::size_t i = 0; i < n; ++i) {
    categories[i] = in[3 * i];
    ids[i] = std::uint16_t(in[3 * i + 1] | in[3 * i + 2] << 8);
  }
  return {std::move(categories), std::move(ids)};
}

}  // namespace olf
