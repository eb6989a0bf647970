// Feeds arbitrary JSON to the classification configuration reader: it either answers or fails
// with one of its typed errors.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "annotation_editor/src/common/utils/figure_classification_configuration_serializer.h"
#include "ostrel_common/models/support/model_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto json = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  try {
    const auto configurations = annotation_editor::FigureClassificationConfigurationSerializer::fromJson(json);
    for (const auto& c : configurations) (void)(c == c);
  } catch (const ostrel_common::FormatException&) {
  } catch (const ostrel_common::IndexError&) {
  } catch (const ostrel_common::StateError&) {
  }
  return 0;
}
