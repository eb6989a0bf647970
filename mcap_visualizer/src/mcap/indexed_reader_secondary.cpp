// A second recording file merged into a reader: the wanted topics' channels, their schemas and
// the chunks that hold them join the primary summary. Offsets of the second file carry a tag
// of 2^48, so cache, in-flight table and anomalies never collide and reads route by offset.
#include <algorithm>

#include "mcap_visualizer/src/mcap/indexed_reader.h"
#include "mcap_visualizer/src/utils/log.h"

namespace mcap_visualizer {

namespace {

template <class Map>
std::uint16_t freeId(std::uint16_t wanted, const Map& inUse) {
  if (!inUse.contains(wanted)) return wanted;
  for (std::uint32_t id = 1; id <= 0xFFFF; ++id) {
    if (!inUse.contains(static_cast<std::uint16_t>(id))) return static_cast<std::uint16_t>(id);
  }
  throw StateError("No free id left for a merged record");
}

}  // namespace

QCoro::Task<McapSummary> McapIndexedReader::withSecondary_(McapSummary primary) {
  auto self = keepAlive();
  if (!secondary_) co_return primary;

  std::shared_ptr<McapFileProvider> opened;
  std::string failure;
  bool failed = false;
  try {
    if (!secondary_->open) throw StateError("Secondary source has no opener");
    opened = co_await secondary_->open();
    if (!opened) throw StateError("Secondary source opened no byte source");
    auto second = std::make_shared<McapIndexedReader>(opened);
    co_await second->initialize();
    const McapSummary& other = second->summary();

    LinkedMap<std::uint16_t, Schema> schemas = primary.schemas;
    LinkedMap<std::uint16_t, Channel> channels = primary.channels;
    std::set<std::string> primaryTopics;
    for (const auto& [id, channel] : primary.channels) primaryTopics.insert(channel.topic);
    std::map<std::uint16_t, std::uint16_t> schemaRemap;
    std::map<std::uint16_t, std::uint16_t> channelRemap;

    for (const auto& [id, channel] : other.channels) {
      if (!secondary_->topics.count(channel.topic) || primaryTopics.count(channel.topic)) continue;
      std::uint16_t schemaId = 0;
      if (const Schema* schema = other.schemas.find(channel.schemaId)) {
        if (auto known = schemaRemap.find(schema->id); known != schemaRemap.end()) {
          schemaId = known->second;
        } else {
          schemaId = freeId(schema->id, schemas);
          schemaRemap.emplace(schema->id, schemaId);
          Schema copy = *schema;
          copy.id = schemaId;
          schemas.set(schemaId, std::move(copy));
        }
      }
      const std::uint16_t channelId = freeId(channel.id, channels);
      Channel copy = channel;
      copy.id = channelId;
      copy.schemaId = schemaId;
      channels.set(channelId, std::move(copy));
      channelRemap.emplace(channel.id, channelId);
    }

    if (channelRemap.empty()) {
      try {
        co_await opened->close();
      } catch (...) {
      }
      co_return primary;
    }

    std::vector<ChunkIndex> chunkIndexes = primary.chunkIndexes;
    std::map<std::int64_t, ChunkIndex> views;
    for (const ChunkIndex& chunk : other.chunkIndexes) {
      const bool wanted = std::any_of(chunk.messageIndexOffsets.begin(), chunk.messageIndexOffsets.end(),
                                      [&](const auto& entry) { return channelRemap.count(entry.first) != 0; });
      if (!wanted) continue;
      const std::int64_t tagged = wrapAdd(chunk.chunkStartOffset, kSecondaryOffsetTag);
      ChunkIndex view = chunk;
      view.chunkStartOffset = tagged;
      view.messageIndexOffsets = {};
      ChunkIndex merged = chunk;
      merged.chunkStartOffset = tagged;
      merged.messageIndexOffsets = {};
      for (const auto& [channelId, offset] : chunk.messageIndexOffsets) {
        const std::int64_t taggedOffset = wrapAdd(offset, kSecondaryOffsetTag);
        view.messageIndexOffsets.set(channelId, taggedOffset);
        if (auto remapped = channelRemap.find(channelId); remapped != channelRemap.end()) {
          merged.messageIndexOffsets.set(remapped->second, taggedOffset);
        }
      }
      views.emplace(tagged, std::move(view));
      chunkIndexes.push_back(std::move(merged));
    }

    secondaryProvider_ = opened;
    secondaryFileSize_ = second->fileSizeBytes();
    secondaryChunkViews_ = std::move(views);
    for (const auto& [from, to] : channelRemap) secondaryChannelRemap_[from] = to;

    McapSummary merged;
    merged.header = primary.header;
    merged.schemas = std::move(schemas);
    merged.channels = std::move(channels);
    merged.statistics = primary.statistics;
    merged.chunkIndexes = std::move(chunkIndexes);
    co_return merged;
  } catch (const std::exception& error) {
    failed = true;
    failure = error.what();
  } catch (...) {
    failed = true;
    failure = "unknown error";
  }
  if (failed) {
    log("[IndexedReader] Secondary source unavailable, playing the primary alone: " + failure);
    secondaryChunkViews_.clear();
    secondaryChannelRemap_.clear();
    secondaryProvider_.reset();
    secondaryFileSize_.reset();
    if (opened) {
      try {
        co_await opened->close();
      } catch (...) {
      }
    }
  }
  co_return primary;
}

}  // namespace mcap_visualizer
