// Feeds arbitrary JSON to the classification readers (configuration, stored answers and their
// change flags): each either answers or fails with one of its typed errors.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "annotation_editor/src/common/utils/figure_classification_configuration_serializer.h"
#include "annotation_editor/src/common/utils/figure_classification_result_serializer.h"
#include "ostrel_common/models/support/model_errors.h"

namespace {

using Json = nlohmann::ordered_json;

// Colour (sequence) with a frame-scope child.
const std::vector<ostrel_common::ObjectClassificationPipelineConfiguration>& configuration() {
  static const auto parsed = annotation_editor::FigureClassificationConfigurationSerializer::fromJson(Json::parse(R"({
    "classifications": [
      {"classification_by_uid": "11111111-1111-4111-8111-111111111111", "classification_by_name": "Colour",
       "labels_config": [{"label_uid": "44444444-4444-4444-8444-444444444444", "label_name": "red"}]},
      {"classification_by_uid": "22222222-2222-4222-8222-222222222222", "classification_by_name": "Bulb",
       "labels_config": [{"label_uid": "55555555-5555-4555-8555-555555555555", "label_name": "on"}]}
    ],
    "object_configurations": [{"object_name": "light", "classification_tree": [
      {"classification_by_uid": "11111111-1111-4111-8111-111111111111",
       "children": [{"classification_by_uid": "22222222-2222-4222-8222-222222222222", "scope": "frame"}]}]}]
  })"));
  return parsed;
}

template <typename F>
void typedErrorsOnly(F&& f) {
  try {
    f();
  } catch (const ostrel_common::FormatException&) {
  } catch (const ostrel_common::IndexError&) {
  } catch (const ostrel_common::StateError&) {
  } catch (const ostrel_common::ArgumentError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto json = Json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  using annotation_editor::FigureClassificationConfigurationSerializer;
  using annotation_editor::FigureClassificationResultSerializer;
  typedErrorsOnly([&] {
    const auto configurations = FigureClassificationConfigurationSerializer::fromJson(json);
    for (const auto& c : configurations) (void)(c == c);
  });
  typedErrorsOnly([&] {
    const auto results = FigureClassificationResultSerializer::fromJson(json, &configuration().front());
    (void)FigureClassificationResultSerializer::toJson(results);
  });
  typedErrorsOnly([&] {
    auto copy = json;
    FigureClassificationResultSerializer::addChangeFlags(copy, json);
  });
  return 0;
}
