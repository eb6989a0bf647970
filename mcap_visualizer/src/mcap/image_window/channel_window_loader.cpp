#include "mcap_visualizer/src/mcap/image_window/channel_window_loader.h"

#include <algorithm>
#include <set>

#include "mcap_visualizer/src/utils/log.h"

namespace mcap_visualizer {

McapChannelWindowLoader::McapChannelWindowLoader(std::shared_ptr<McapFileProvider> provider)
    : provider_(provider), reader_(std::make_shared<McapIndexedReader>(std::move(provider))) {}

QCoro::Task<void> McapChannelWindowLoader::open() {
  if (opened_) co_return;
  if (opening_) {
    // Another open is running: wait for it rather than start the reader twice.
    SharedResult<bool> pending = *opening_;
    co_await pending.wait();
    co_return;
  }
  SharedResult<bool> pending;
  opening_ = pending;
  try {
    co_await doOpen();
  } catch (...) {
    opening_.reset();
    pending.fail(std::current_exception());
    throw;
  }
  opening_.reset();
  pending.complete(true);
}

QCoro::Task<void> McapChannelWindowLoader::doOpen() {
  std::shared_ptr<McapIndexedReader> reader = reader_;
  co_await reader->initialize();
  std::string channelFailure;
  try {
    co_await reader->loadChannelsFromChunks();
  } catch (const std::exception& e) {
    channelFailure = e.what();
  }
  if (!channelFailure.empty()) log("[ChannelWindow] channels not found in chunks: " + channelFailure);
  registerSchemas();
  opened_ = true;
}

void McapChannelWindowLoader::registerSchemas() {
  for (const auto& [id, schema] : reader_->summary().schemas) {
    if (decoder_.types.count(id) || !triedSchemas_.insert(id).second) continue;
    if (schema.encoding != "protobuf") continue;
    try {
      decoder_.types[id] = DynamicMessageType::fromFileDescriptorSet(schema.data, schema.name);
    } catch (const std::exception& e) {
      log("[ChannelWindow] schema " + schema.name + " not registered: " + e.what());
    }
  }
}

std::optional<std::uint16_t> McapChannelWindowLoader::channelFor(const std::string& topic) const {
  if (!opened_) return std::nullopt;
  for (const auto& [id, channel] : reader_->summary().channels) {
    if (channel.topic == topic) return id;
  }
  return std::nullopt;
}

std::vector<ChunkIndex> McapChannelWindowLoader::chunksFor(std::uint16_t channelId, std::int64_t startNs,
                                                           std::int64_t endNs) const {
  std::vector<ChunkIndex> out;
  if (!reader_->isInitialized()) return out;
  for (ChunkIndex& chunk : reader_->sortedChunkIndexes()) {
    if (chunk.messageEndTime < startNs || chunk.messageStartTime > endNs) continue;
    if (!chunk.messageIndexOffsets.empty() && !chunk.messageIndexOffsets.contains(channelId)) continue;
    out.push_back(std::move(chunk));
  }
  return out;
}

QCoro::Task<std::vector<CompressedImageData>> McapChannelWindowLoader::loadImages(std::string topic,
                                                                                  std::int64_t startNs,
                                                                                  std::int64_t endNs) {
  std::vector<CompressedImageData> images;
  const std::optional<std::uint16_t> channelId = channelFor(topic);
  if (!channelId) co_return images;
  std::shared_ptr<McapIndexedReader> reader = reader_;
  const Channel* channel = reader->summary().channels.find(*channelId);
  const Schema* schema = channel ? reader->summary().schemas.find(channel->schemaId) : nullptr;
  if (!schema) co_return images;
  const std::uint16_t schemaId = schema->id;
  if (!decoder_.types.count(schemaId)) registerSchemas();  // learned from a chunk since open
  const bool rawImage = schema->name == "foxglove.RawImage";

  const std::set<std::uint16_t> wanted{*channelId};
  for (const ChunkIndex& chunk : chunksFor(*channelId, startNs, endNs)) {
    const std::vector<Message> messages = co_await reader->loadChunkChannelMessages(chunk, wanted);
    for (const Message& message : messages) {
      if (message.channelId != *channelId || message.logTime < startNs || message.logTime > endNs) continue;
      const std::optional<DynamicMessage> decoded = decoder_.decode(message, schemaId);
      if (!decoded) continue;
      std::optional<CompressedImageData> image = rawImage ? decodeFoxgloveRawImage(*decoded, message.logTime)
                                                          : decodeCompressedImage(*decoded, message.logTime);
      if (!image) continue;
      if (image->format == "png") {
        if (auto raw = decodePng16DepthToRaw(*image)) image = std::move(raw);
      } else if (image->format == "ktx2") {
        std::optional<CompressedImageData> raw = co_await decodeKtx2DepthToRaw(*image);
        if (raw) image = std::move(raw);
      }
      images.push_back(std::move(*image));
    }
  }
  std::stable_sort(images.begin(), images.end(),
                   [](const CompressedImageData& a, const CompressedImageData& b) { return a.logTimeNs < b.logTimeNs; });
  co_return images;
}

QCoro::Task<void> McapChannelWindowLoader::close() {
  std::shared_ptr<McapFileProvider> provider = provider_;
  co_await provider->close();
}

}  // namespace mcap_visualizer
