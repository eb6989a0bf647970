#pragma once
// Reads the server's JSON forms of 2D annotations (an item's export snippet, the REST client's
// annotation nodes, object-mask payloads) into the annotation model, and writes object-mask
// payloads. One bad annotation never fails a whole item: it is logged and dropped, or stands as
// the invalid annotation.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "varnook/common/models/annotation.h"

namespace ostrel_api {
struct DatasetItemAnnotationNode;
}

namespace varnook::common {

struct AnnotationSerializer {
  // The annotations of all result groups, in order, children under their parents. A snippet
  // that is not a map gives nothing (logged). A "results" that is not a list, a group that is not
  // a map or a "projects" that is not a list throws ostrel_common::FormatException.
  static std::vector<AnnotationPtr> fromExportSnippet(const nlohmann::ordered_json& snippet,
                                                      const std::optional<std::string>& imageUrl,
                                                      bool includeSkipped = false);
  // Never throws: a node that cannot be read is the invalid annotation.
  static AnnotationPtr fromAnnotationNode(const ostrel_api::DatasetItemAnnotationNode& node);
};

struct EdgeSerializer {
  // Throws ostrel_common::FormatException "Unable to parse to Edge. Invalid JSON" without "x" or "yy".
  static Edge fromJson(const nlohmann::ordered_json& map);
};

struct CuboidDataSerializer {
  // Throws ostrel_common::FormatException "Unable to parse to CuboidData. Invalid JSON" unless all
  // four edges are there.
  static std::shared_ptr<const CuboidData> fromJson(const nlohmann::ordered_json& map);
};

struct BoxDataSerializer {
  static std::shared_ptr<const BoxData> fromJson(const nlohmann::ordered_json& map);
};

struct ObjectMaskSerializer {
  // Throws ostrel_common::FormatException for a missing or mistyped "rle", "image_width",
  // "image_height", "tracking_uid" or "uncertainty".
  static std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData> dataFromJson(const nlohmann::ordered_json& map);
  // "rle", "image_width", "image_height", then the optional keys that are set.
  static nlohmann::ordered_json dataToJson(const ostrel_common::ObjectMaskAnnotationData& data);
  // The 1 by 1 empty stand-in of a mask whose pixels are still to be fetched from its URL.
  static std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData> placeholderData();
};

}  // namespace varnook::common
