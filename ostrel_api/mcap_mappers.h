#pragma once
// The recording viewer's forms of a manifest topic and a decoded message, and the checks that
// turn the API records into them.
#include <cstdint>
#include <optional>
#include <string>

#include "ostrel_api/generated/models.h"

namespace ostrel_api::mcap_view {

enum class McapSlicePanelType {
  image,
  pointCloud3d,
  plot,
  rawMessages,
  log,
  map,
  gauge,
  stateTransition,
  table,
  unknown,
};

struct McapSliceManifestTopic {
  std::string topicName;
  std::optional<std::string> schemaName;
  std::string messageEncoding;
  McapSlicePanelType panelType = McapSlicePanelType::unknown;

  bool operator==(const McapSliceManifestTopic&) const = default;

  // Throws ApiFormatError: "MCAP slice manifest is missing <field>." for an empty topic name or
  // encoding, "MCAP slice manifest contains an unsupported panel type." for the catch-all.
  static McapSliceManifestTopic fromApi(const ostrel_api::McapSliceManifestTopic& topic);
};

struct McapMessage {
  std::string topic;
  std::int64_t timestampNs = 0;
  std::int64_t sequence = 0;
  JsonValue payload;

  bool operator==(const McapMessage&) const = default;

  // Throws ApiFormatError "MCAP message response contains invalid metadata." for an empty topic
  // or a negative time or sequence number.
  static McapMessage fromApi(const ostrel_api::McapMessage& message);
};

}  // namespace ostrel_api::mcap_view
