// Feeds arbitrary JSON to the mask tool policy reader: it either answers a policy whose modes
// and refusals work, or fails with a format or JSON type error.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "annotation_editor/src/tools/v2_image_segmentation/models/image_segmentation_tool_policy.h"
#include "ostrel_common/models/support/model_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto config = nlohmann::json::parse(data, data + size, nullptr, false);
  if (config.is_discarded()) return 0;
  try {
    const auto policy = annotation_editor::ImageSegmentationToolPolicy::fromConfig(&config);
    (void)policy.initialMode();
    (void)policy.resolveMode();
    for (int tool = 0; tool <= static_cast<int>(annotation_editor::SegmentationTool::segmentUnmasked); ++tool) {
      if (const auto refusal = policy.refusalFor(static_cast<annotation_editor::SegmentationTool>(tool))) {
        (void)refusal->message();
      }
    }
  } catch (const ostrel_common::FormatException&) {
  } catch (const nlohmann::json::type_error&) {
  }
  return 0;
}
