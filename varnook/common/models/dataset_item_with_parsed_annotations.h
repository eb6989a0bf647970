#pragma once
// A dataset item with its annotations already read, its semantic-search rank, its validated
// video trim and whether it is a vendor recording; and the summary status of an item's
// annotations shown in item lists.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "ostrel_api/generated/models_01.h"
#include "ostrel_api/generated/models_03.h"
#include "varnook/common/models/annotation.h"

namespace varnook::i18n {
class S;
}

namespace varnook::common {

// The playable window of a video, in nanoseconds from its start.
struct VideoPlaybackBounds {
  std::int64_t durationNs = 0;
  std::int64_t endNs = 0;
  std::int64_t startNs = 0;
  bool operator==(const VideoPlaybackBounds&) const = default;
};

// Absent for an absent (null) value; throws ostrel_common::FormatException
// "Invalid video playback bounds" for anything else that is not a valid trim.
std::optional<VideoPlaybackBounds> parseVideoPlaybackBounds(const nlohmann::ordered_json& value);

struct DatasetItemWithParsedAnnotations {
  // The API's item; its GPU texture URL and hidden flag are never carried.
  ostrel_api::DatasetItem item;
  std::vector<AnnotationPtr> parsedAnnotations;
  std::optional<std::int64_t> semanticRank;
  std::optional<VideoPlaybackBounds> videoPlaybackBounds;
  bool isVendorRecording = false;

  // Skipped classifications and invalid annotations are kept. Throws FormatException for
  // invalid playback bounds or a malformed snippet structure.
  static DatasetItemWithParsedAnnotations fromDatasetItem(const ostrel_api::DatasetItem& item,
                                                          bool isVendorRecording = false,
                                                          std::optional<std::int64_t> semanticRank = std::nullopt);
  // Invalid annotations are left out.
  static DatasetItemWithParsedAnnotations fromDatasetListItem(const ostrel_api::DatasetListItem& item,
                                                              std::optional<std::int64_t> semanticRank = std::nullopt);
};

enum class DatasetItemStatus { partiallyAccepted, pending, unattempted, none };

DatasetItemStatus getDatasetItemStatus(const std::vector<AnnotationPtr>& annotations);
QString datasetItemStatusString(const varnook::i18n::S& texts, DatasetItemStatus status);

}  // namespace varnook::common
