#include "mcap_visualizer/src/mcap/image_window/recording_image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cctype>

#include "mcap_ktx2/src/ktx2.h"

namespace mcap_visualizer {
namespace {

const Bytes* nonEmptyBytes(const DynamicMessage& m, const std::string& name) {
  const DynamicValue* v = m[name];
  const Bytes* bytes = v ? v->getIf<Bytes>() : nullptr;
  return bytes && !bytes->empty() ? bytes : nullptr;
}

std::string textOr(const DynamicMessage& m, const std::string& name, std::string fallback = {}) {
  const DynamicValue* v = m[name];
  const std::string* text = v ? v->getIf<std::string>() : nullptr;
  return text ? *text : fallback;
}

std::optional<std::int64_t> intField(const DynamicMessage& m, const std::string& name) {
  const DynamicValue* v = m[name];
  const std::int64_t* i = v ? v->getIf<std::int64_t>() : nullptr;
  return i ? std::optional<std::int64_t>(*i) : std::nullopt;
}

// google.protobuf.Timestamp-shaped "timestamp" {seconds, nanos}, in nanoseconds.
std::optional<std::int64_t> embeddedTimestamp(const DynamicMessage& m) {
  const DynamicValue* v = m["timestamp"];
  const DynamicMessagePtr* stamp = v ? v->getIf<DynamicMessagePtr>() : nullptr;
  if (!stamp || !*stamp) return std::nullopt;
  const std::int64_t seconds = intField(**stamp, "seconds").value_or(0);
  const std::int64_t nanos = intField(**stamp, "nanos").value_or(0);
  std::int64_t ns = 0;
  if (__builtin_mul_overflow(seconds, std::int64_t{1'000'000'000}, &ns) || __builtin_add_overflow(ns, nanos, &ns)) {
    return std::nullopt;
  }
  return ns;
}

}  // namespace

std::optional<int> rawEncodingBytesPerPixel(const std::string& encoding) {
  static const std::pair<const char*, int> kTable[] = {
      {"mono8", 1},        {"mono16", 2},       {"bgr8", 3},         {"rgb8", 3},         {"bgra8", 4},
      {"rgba8", 4},        {"32fc1", 4},        {"16sc1", 2},        {"8sc1", 1},         {"yuv422", 2},
      {"uyvy", 2},         {"yuyv", 2},         {"bayer_rggb8", 1},  {"bayer_bggr8", 1},  {"bayer_gbrg8", 1},
      {"bayer_grbg8", 1},  {"bayer_rggb16", 2}, {"bayer_bggr16", 2}, {"bayer_gbrg16", 2}, {"bayer_grbg16", 2},
      {"bgr16", 6},        {"rgb16", 6},        {"bgra16", 8},       {"rgba16", 8},       {"32fc3", 12},
      {"64fc1", 8},        {"32sc1", 4}};
  for (const auto& [name, bpp] : kTable) {
    if (encoding == name) return bpp;
  }
  return std::nullopt;
}

std::optional<CompressedImageData> decodeCompressedImage(const DynamicMessage& message, std::int64_t logTimeNs) {
  const Bytes* data = nonEmptyBytes(message, "data");
  if (!data) return std::nullopt;
  CompressedImageData image;
  image.data = *data;
  image.format = textOr(message, "format");
  image.frameId = textOr(message, "frame_id");
  image.logTimeNs = logTimeNs;
  image.timestampNs = embeddedTimestamp(message);
  return image;
}

std::optional<CompressedImageData> decodeFoxgloveRawImage(const DynamicMessage& message, std::int64_t logTimeNs) {
  const Bytes* data = nonEmptyBytes(message, "data");
  if (!data) return std::nullopt;
  const auto width = intField(message, "width");
  const auto height = intField(message, "height");
  const DynamicValue* encodingValue = message["encoding"];
  const std::string* encodingText = encodingValue ? encodingValue->getIf<std::string>() : nullptr;
  if (!width || !height || !encodingText) return std::nullopt;
  std::string encoding = *encodingText;
  std::transform(encoding.begin(), encoding.end(), encoding.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (encoding == "8uc1") encoding = "mono8";
  else if (encoding == "8uc3") encoding = "bgr8";
  else if (encoding == "8uc4") encoding = "bgra8";
  else if (encoding == "16uc1") encoding = "mono16";
  const auto bpp = rawEncodingBytesPerPixel(encoding);
  if (!bpp) return std::nullopt;
  if (*width < 1 || *width > kRawImageMaxSide || *height < 1 || *height > kRawImageMaxSide) return std::nullopt;
  if (*width * *height > kRawImageMaxPixels) return std::nullopt;
  const std::int64_t packedStep = *width * *bpp;
  const std::int64_t step = intField(message, "step").value_or(packedStep);
  if (step < packedStep || step > kRawImageMaxBytes) return std::nullopt;
  const std::int64_t size = static_cast<std::int64_t>(data->size());
  if (size < *height * step || size > kRawImageMaxBytes) return std::nullopt;
  CompressedImageData image;
  image.data = *data;
  image.format = encoding;
  image.frameId = textOr(message, "frame_id");
  image.logTimeNs = logTimeNs;
  image.timestampNs = embeddedTimestamp(message);
  image.width = static_cast<int>(*width);
  image.height = static_cast<int>(*height);
  if (step > packedStep) image.step = static_cast<int>(step);
  return image;
}

std::optional<CompressedImageData> decodePng16DepthToRaw(const CompressedImageData& image) {
  static const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (image.data.size() < 8 || !std::equal(kPngSignature, kPngSignature + 8, image.data.begin())) {
    return std::nullopt;
  }
  // Bit depth and colour type from the IHDR chunk: only 16-bit grey without alpha qualifies.
  if (image.data.size() < 26 || image.data[24] != 16 || image.data[25] != 0) return std::nullopt;
  QByteArray encoded = QByteArray::fromRawData(reinterpret_cast<const char*>(image.data.data()),
                                               static_cast<qsizetype>(image.data.size()));
  QBuffer buffer(&encoded);
  QImageReader reader(&buffer, "png");
  QImage decoded;
  if (!reader.read(&decoded) || decoded.format() != QImage::Format_Grayscale16) return std::nullopt;
  const int w = decoded.width();
  const int h = decoded.height();
  std::vector<std::uint8_t> samples(static_cast<std::size_t>(w) * h * 2);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const quint16*>(decoded.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 2;
      samples[at] = static_cast<std::uint8_t>(row[x] & 0xFF);
      samples[at + 1] = static_cast<std::uint8_t>(row[x] >> 8);
    }
  }
  CompressedImageData raw;
  raw.data = Bytes::fromVector(std::move(samples));
  raw.format = "mono16";
  raw.frameId = image.frameId;
  raw.logTimeNs = image.logTimeNs;
  raw.timestampNs = image.timestampNs;
  raw.width = w;
  raw.height = h;
  return raw;
}

QCoro::Task<std::optional<CompressedImageData>> decodeKtx2DepthToRaw(CompressedImageData image) {
  std::string format = image.format;
  std::transform(format.begin(), format.end(), format.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (format != "ktx2" || !mcap_ktx2::isKtx2(image.data.span())) co_return std::nullopt;
  std::optional<mcap_ktx2::Ktx2Image> decoded;
  try {
    decoded = co_await mcap_ktx2::decodeKtx2Async(image.data.toVector());
  } catch (const mcap_ktx2::Ktx2FormatException&) {
    co_return std::nullopt;
  }
  // R16_UNORM: one 16-bit channel of depth.
  if (decoded->header.vkFormat != 70) co_return std::nullopt;
  CompressedImageData raw;
  raw.width = static_cast<int>(std::min<std::uint32_t>(decoded->width(), INT32_MAX));
  raw.height = static_cast<int>(std::min<std::uint32_t>(decoded->height(), INT32_MAX));
  raw.data = Bytes::fromVector(std::move(decoded->bytes));
  raw.format = "mono16";
  raw.frameId = image.frameId;
  raw.logTimeNs = image.logTimeNs;
  raw.timestampNs = image.timestampNs;
  co_return raw;
}

}  // namespace mcap_visualizer
