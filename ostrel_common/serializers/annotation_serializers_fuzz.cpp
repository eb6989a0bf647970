// Annotation JSON from the server: polygon data in either form and run-length masks. Any input
// must end in a model or a typed error.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/serializers/annotation_serializers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto json = nlohmann::ordered_json::parse(data + 1, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  try {
    if (data[0] % 2 == 0) {
      const auto polyline = ostrel_common::PolygonDataSerializer::fromJson(
          json, std::string("https://x/batch_1_sf_bev/a.png"));
      if (!polyline) __builtin_trap();
    } else {
      ostrel_common::SegmentationMaskRleSerializer::fromJson(json);
    }
  } catch (const ostrel_common::ArgumentError&) {
  } catch (const ostrel_common::FormatException&) {
  } catch (const ostrel_common::IndexError&) {
  }
  return 0;
}
