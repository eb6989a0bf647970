// Reads arbitrary bytes as the JSON of an item's export snippet and as an object-mask payload.
// The readers may refuse the input only with their typed format error; every annotation read
// must compare equal to itself and every payload read must write a payload that reads back.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_telemetry/telemetry.h"
#include "varnook/common/serializers/annotation_serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnook::common;
  static const bool quiet = [] {
    ostrel_telemetry::setDebugPrintSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  const auto json = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  try {
    for (const auto& a : AnnotationSerializer::fromExportSnippet(json, std::nullopt, size % 2 == 0)) {
      if (!a || !a->equals(*a)) __builtin_trap();
    }
  } catch (const ostrel_common::FormatException&) {
  }
  try {
    const auto mask = ObjectMaskSerializer::dataFromJson(json);
    const auto again = ObjectMaskSerializer::dataFromJson(ObjectMaskSerializer::dataToJson(*mask));
    if (again->mask()->toRle() != mask->mask()->toRle()) __builtin_trap();
  } catch (const ostrel_common::FormatException&) {
  }
  return 0;
}
