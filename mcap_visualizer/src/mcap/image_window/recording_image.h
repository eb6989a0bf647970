#pragma once
// Camera and depth images decoded from recording messages, and the conversions of depth
// images to raw 16-bit samples.
#include <cstdint>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

#include "mcap_visualizer/src/mcap/protobuf/dynamic_message.h"
#include "mcap_visualizer/src/utils/bytes.h"

namespace mcap_visualizer {

struct CompressedImageData {
  Bytes data;
  std::string format;  // "png", "jpeg", "ktx2", or a raw encoding such as "mono16", "bgr8"
  std::string frameId;
  std::int64_t logTimeNs = 0;
  std::optional<std::int64_t> timestampNs;  // the message's own stamp
  // Raw images only.
  std::optional<int> width;
  std::optional<int> height;
  std::optional<int> step;
};

// Limits of raw images.
inline constexpr int kRawImageMaxSide = 16'384;
inline constexpr std::int64_t kRawImageMaxPixels = 16'777'216;
inline constexpr std::int64_t kRawImageMaxBytes = 67'108'864;

// A compressed-image message ("data", "format", "frame_id", "timestamp"); none without
// non-empty data.
std::optional<CompressedImageData> decodeCompressedImage(const DynamicMessage& message, std::int64_t logTimeNs);
// A foxglove.RawImage message; none when a field has the wrong kind or the layout does not
// fit the limits above.
std::optional<CompressedImageData> decodeFoxgloveRawImage(const DynamicMessage& message, std::int64_t logTimeNs);
// Bytes per pixel of a raw encoding (already mapped, lower case); none when unknown.
std::optional<int> rawEncodingBytesPerPixel(const std::string& encoding);

// A PNG of one 16-bit grey channel as a "mono16" image (little-endian samples); none otherwise.
std::optional<CompressedImageData> decodePng16DepthToRaw(const CompressedImageData& image);
// A "ktx2" image of vkFormat 70 (R16_UNORM) as a "mono16" image; none when the container is
// rejected or holds another format.
QCoro::Task<std::optional<CompressedImageData>> decodeKtx2DepthToRaw(CompressedImageData image);

}  // namespace mcap_visualizer
