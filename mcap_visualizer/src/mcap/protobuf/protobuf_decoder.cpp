#include "mcap_visualizer/src/mcap/protobuf/protobuf_decoder.h"

#include "mcap_visualizer/src/protobuf/protobuf_reader.h"

namespace mcap_visualizer {

std::optional<DynamicMessage> ProtobufDecoder::decode(const Message& message, std::int64_t schemaId) const {
  auto it = types.find(schemaId);
  if (it == types.end() || !it->second) return std::nullopt;
  try {
    return it->second->decode(message.data);
  } catch (const ProtobufIntegerPrecisionException&) {
    return std::nullopt;
  } catch (const ProtobufPackedFieldException&) {
    return std::nullopt;
  }
}

}  // namespace mcap_visualizer
