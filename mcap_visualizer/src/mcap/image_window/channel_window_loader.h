#pragma once
// The images of one camera topic of a recording between two log times, decoded and in time
// order, without the playback machinery.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "mcap_visualizer/src/mcap/file_provider/file_provider.h"
#include "mcap_visualizer/src/mcap/image_window/recording_image.h"
#include "mcap_visualizer/src/mcap/indexed_reader.h"
#include "mcap_visualizer/src/mcap/protobuf/protobuf_decoder.h"
#include "mcap_visualizer/src/mcap/shared_result.h"

namespace mcap_visualizer {

class McapChannelWindowLoader {
 public:
  explicit McapChannelWindowLoader(std::shared_ptr<McapFileProvider> provider);

  // Reads the recording's summary and registers its protobuf message types. A second call
  // does nothing; failures of the reader reach the caller.
  QCoro::Task<void> open();
  bool isOpen() const { return opened_; }

  // The first channel of the topic; none before open.
  std::optional<std::uint16_t> channelFor(const std::string& topic) const;
  // Chunks that may hold the channel's messages between the times, in start-time order.
  std::vector<ChunkIndex> chunksFor(std::uint16_t channelId, std::int64_t startNs, std::int64_t endNs) const;
  // Decoded images of the topic with start <= log time <= end, sorted by log time.
  QCoro::Task<std::vector<CompressedImageData>> loadImages(std::string topic, std::int64_t startNs,
                                                           std::int64_t endNs);
  // Closes the byte source; the loader is not usable afterwards.
  QCoro::Task<void> close();

  const ProtobufDecoder& decoder() const { return decoder_; }

 private:
  QCoro::Task<void> doOpen();
  // Registers the protobuf schemas known so far; each schema is tried once.
  void registerSchemas();

  std::shared_ptr<McapFileProvider> provider_;
  std::shared_ptr<McapIndexedReader> reader_;
  ProtobufDecoder decoder_;
  std::set<std::uint16_t> triedSchemas_;
  bool opened_ = false;
  std::optional<SharedResult<bool>> opening_;
};

}  // namespace mcap_visualizer
