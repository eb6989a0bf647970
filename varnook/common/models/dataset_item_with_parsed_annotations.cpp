#include "varnook/common/models/dataset_item_with_parsed_annotations.h"

#include <algorithm>

#include "ostrel_common/models/support/model_errors.h"
#include "varnook/common/serializers/annotation_serializer.h"
#include "varnook/i18n/generated/l10n.h"

namespace varnook::common {

namespace {

constexpr std::int64_t kMaxSafeInteger = 9'007'199'254'740'991;  // 2^53 - 1
constexpr std::int64_t kNsPerMs = 1'000'000;

[[noreturn]] void invalidBounds() { throw ostrel_common::FormatException("Invalid video playback bounds"); }

std::int64_t integerAt(const nlohmann::ordered_json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || !it->is_number_integer()) invalidBounds();
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxSafeInteger)) invalidBounds();
  return it->get<std::int64_t>();
}

}  // namespace

std::optional<VideoPlaybackBounds> parseVideoPlaybackBounds(const nlohmann::ordered_json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_object()) invalidBounds();
  auto origin = value.find("origin_ns");
  if (origin == value.end() || !origin->is_string() || origin->get<std::string>() != "0") invalidBounds();
  const std::int64_t duration = integerAt(value, "duration_ns");
  const std::int64_t start = integerAt(value, "start_offset_ns");
  const std::int64_t end = integerAt(value, "end_offset_ns");
  if (start < 0 || start >= end || duration < end || duration > kMaxSafeInteger) invalidBounds();
  // The window in whole milliseconds (start up, end down) must still hold one.
  const std::int64_t startMs = start / kNsPerMs + (start % kNsPerMs != 0 ? 1 : 0);
  const std::int64_t endMs = end / kNsPerMs;
  if (endMs - startMs < 1) invalidBounds();
  return VideoPlaybackBounds{duration, end, start};
}

DatasetItemWithParsedAnnotations DatasetItemWithParsedAnnotations::fromDatasetItem(const ostrel_api::DatasetItem& item,
                                                                                   bool isVendorRecording,
                                                                                   std::optional<std::int64_t> semanticRank) {
  DatasetItemWithParsedAnnotations out;
  out.item = item;
  out.item.gpu_texture_url.reset();
  out.item.is_hidden.reset();
  if (item.export_snippet) {
    out.parsedAnnotations = AnnotationSerializer::fromExportSnippet(*item.export_snippet, item.url, true);
  }
  out.videoPlaybackBounds = parseVideoPlaybackBounds(*item.playback_bounds);
  out.isVendorRecording = isVendorRecording || out.videoPlaybackBounds.has_value();
  out.semanticRank = semanticRank;
  return out;
}

DatasetItemWithParsedAnnotations DatasetItemWithParsedAnnotations::fromDatasetListItem(
    const ostrel_api::DatasetListItem& item, std::optional<std::int64_t> semanticRank) {
  DatasetItemWithParsedAnnotations out;
  if (item.export_snippet) {
    out.parsedAnnotations = AnnotationSerializer::fromExportSnippet(*item.export_snippet, item.url, false);
    std::erase_if(out.parsedAnnotations, [](const AnnotationPtr& a) { return dynamic_cast<const InvalidAnnotation*>(a.get()); });
  }
  auto& i = out.item;
  i.created_at = item.created_at;
  i.crop_data = item.crop_data;
  i.dataset = item.dataset;
  i.id = item.id;
  i.key = item.key;
  i.metadata = item.metadata;
  i.related_items = item.related_items;
  i.related_sequence_uid = item.related_sequence_uid;
  i.thumbnails = item.thumbnails;
  i.uid = item.uid;
  i.updated_at = item.updated_at;
  i.url = item.url;
  i.video_thumbnail = item.video_thumbnail;
  out.semanticRank = semanticRank;
  return out;
}

DatasetItemStatus getDatasetItemStatus(const std::vector<AnnotationPtr>& annotations) {
  DatasetItemStatus result = DatasetItemStatus::none;
  for (const auto& a : annotations) {
    const auto status = a->status();
    if (status == AnnotationStatus::accepted) return DatasetItemStatus::partiallyAccepted;
    result = status == AnnotationStatus::pending || status == AnnotationStatus::rejected ? DatasetItemStatus::pending
                                                                                        : DatasetItemStatus::unattempted;
  }
  return result;
}

QString datasetItemStatusString(const varnook::i18n::S& texts, DatasetItemStatus status) {
  switch (status) {
    case DatasetItemStatus::partiallyAccepted:
      return texts.datasetItemsPartiallyAccepted();
    case DatasetItemStatus::pending:
      return texts.datasetItemsPending();
    case DatasetItemStatus::unattempted:
      return texts.datasetItemsUnattempted();
    case DatasetItemStatus::none:
      break;
  }
  return {};
}

}  // namespace varnook::common
