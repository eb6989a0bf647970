#include "ostrel_api/mcap_mappers.h"

namespace ostrel_api::mcap_view {
namespace {

const std::string& requiredText(const std::string& value, const char* field) {
  // Nothing is trimmed: a text of blanks is present.
  if (value.empty()) throw ApiFormatError(std::string("MCAP slice manifest is missing ") + field + ".");
  return value;
}

McapSlicePanelType panelTypeOf(McapSliceManifestTopicPanelType type) {
  using Api = McapSliceManifestTopicPanelType;
  switch (type) {
    case Api::image: return McapSlicePanelType::image;
    case Api::pointcloud3d: return McapSlicePanelType::pointCloud3d;
    case Api::plot: return McapSlicePanelType::plot;
    case Api::rawmessages: return McapSlicePanelType::rawMessages;
    case Api::log: return McapSlicePanelType::log;
    case Api::map: return McapSlicePanelType::map;
    case Api::gauge: return McapSlicePanelType::gauge;
    case Api::statetransition: return McapSlicePanelType::stateTransition;
    case Api::table: return McapSlicePanelType::table;
    case Api::unknown: return McapSlicePanelType::unknown;
    case Api::swaggerGeneratedUnknown: break;
  }
  throw ApiFormatError("MCAP slice manifest contains an unsupported panel type.");
}

}  // namespace

McapSliceManifestTopic McapSliceManifestTopic::fromApi(const ostrel_api::McapSliceManifestTopic& topic) {
  McapSliceManifestTopic out;
  out.topicName = requiredText(topic.topic_name, "topic_name");
  out.schemaName = topic.schema_name;
  out.messageEncoding = requiredText(topic.message_encoding, "message_encoding");
  out.panelType = panelTypeOf(topic.panel_type);
  return out;
}

McapMessage McapMessage::fromApi(const ostrel_api::McapMessage& message) {
  if (message.topic.empty() || message.timestamp_ns < 0 || message.publish_time_ns < 0 || message.sequence < 0) {
    throw ApiFormatError("MCAP message response contains invalid metadata.");
  }
  return McapMessage{message.topic, message.timestamp_ns, message.sequence, message.data};
}

}  // namespace ostrel_api::mcap_view
