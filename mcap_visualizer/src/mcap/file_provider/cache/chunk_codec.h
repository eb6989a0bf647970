#pragma once

namespace mcap_visualizer {

// Codec of ranges stored in the persistent range cache. This target stores nothing, so the
// codec carries no operations.
class ChunkCodec {
 public:
  virtual ~ChunkCodec() = default;
};

class PlainCodec : public ChunkCodec {};

}  // namespace mcap_visualizer
