#pragma once
// The protobuf message types of one recording, by schema id.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "mcap_visualizer/src/mcap/protobuf/dynamic_message.h"
#include "mcap_visualizer/src/mcap/records.h"

namespace mcap_visualizer {

using ProtobufTypes = std::map<std::int64_t, std::shared_ptr<const DynamicMessageType>>;

class ProtobufDecoder {
 public:
  explicit ProtobufDecoder(ProtobufTypes types = {}) : types(std::move(types)) {}

  // None when no type is registered for the schema, or the data has a broken packed run or an
  // integer the platform cannot hold. Other decoding errors reach the caller.
  std::optional<DynamicMessage> decode(const Message& message, std::int64_t schemaId) const;

  // Filled by the owner as schemas become known.
  ProtobufTypes types;
};

}  // namespace mcap_visualizer
