#include "ostrel_api/record_conversions.h"

#include <nlohmann/json.hpp>

#include "ostrel_telemetry/telemetry.h"

namespace ostrel_api {
namespace {

Json parseStored(std::string_view text, const char* what) {
  Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) throw ApiFormatError(std::string("stored ") + what + " is not JSON text");
  return json;
}

template <class E>
Json wireJson(const std::optional<E>& member) {
  const char* text = member ? wireText(*member) : nullptr;
  return text != nullptr ? Json(text) : Json();
}

}  // namespace

SessionDefinitionList toSessionDefinitionList(const SessionDefinition& d) {
  // A list row needs both: without them the row could not be shown or claimed.
  if (!d.task_name) throw ApiTypeError("session definition has no task_name");
  if (!d.task_type) throw ApiTypeError("session definition has no task_type");
  SessionDefinitionList out;
  out.uid = d.uid;
  out.task_name = sessionDefinitionListTaskNameFromJson(wireJson(d.task_name));
  out.task_type = sessionDefinitionListTaskTypeFromJson(wireJson(d.task_type));
  out.session_task_count = d.session_task_count;
  out.is_review_task = d.is_review_task;
  out.priority = d.priority;
  out.industry = d.industry;
  out.subject = d.subject;
  out.classification_by = d.classification_by;
  out.modifiers = d.modifiers;
  out.scope = d.scope;
  out.tool_config = d.tool_config;
  out.image_url = d.image_url;
  out.is_favorite = d.is_favorite;
  out.is_featured = d.is_featured;
  out.difficulty = sessionDefinitionListDifficultyNullableFromJson(wireJson(d.difficulty));
  out.pay_tier = sessionDefinitionListPayTierNullableFromJson(wireJson(d.pay_tier));
  out.estimated_duration_seconds = d.estimated_duration_seconds;
  out.surge_multiplier = d.surge_multiplier;
  out.expected_pay = d.expected_pay;
  // The row's tool, data type, remaining clips and project stay empty: the list answer does not
  // carry them for a definition, and a copied value would look authoritative.
  return out;
}

Dataset datasetFromPublicDataset(const PublicDataset& dataset) { return Dataset::fromJson(dataset.toJson()); }

Dataset datasetFromPublicDatasetDetailJson(const Json& response) {
  if (!response.is_object()) return Dataset::fromJson(response);  // the reader's own type error
  const auto sequence = response.find("is_sequence");
  if (sequence == response.end() || !sequence->is_boolean() || !sequence->get<bool>()) {
    return Dataset::fromJson(response);
  }
  Json map = response;
  const auto count = response.find("sequence_count");
  map["item_count"] = count == response.end() ? Json() : *count;
  return Dataset::fromJson(map);
}

Dataset datasetFromDatasetList(const DatasetList& row) { return Dataset::fromJson(row.toJson()); }

std::vector<SessionDefinition> sessionDefinitionsFromCatalogPage(const Json& page) {
  std::vector<SessionDefinition> out;
  if (!page.is_object()) return out;
  const auto results = page.find("results");
  if (results == page.end() || !results->is_array()) return out;
  out.reserve(results->size());
  for (const Json& element : *results) {
    try {
      if (!element.is_object()) {
        out.push_back(SessionDefinition::fromJson(element));  // throws the reader's type error
        continue;
      }
      Json row = element;
      const auto pay = row.find("expected_pay");
      if (pay != row.end() && !pay->is_object()) row.erase("expected_pay");
      const auto clips = row.find("remaining_clips");
      if (clips != row.end() && !clips->is_number()) row.erase("remaining_clips");
      const auto priced = row.find("capture_recording_price_required");
      if (priced != row.end() && priced->is_boolean() && priced->get<bool>()) row["expected_pay"] = nullptr;
      out.push_back(SessionDefinition::fromJson(row));
    } catch (const ApiDecodeException& error) {
      ostrel_telemetry::debugPrint(std::string("[SessionCatalog] skipped a session definition: ") + error.what());
    }
  }
  return out;
}

ProjectConfig projectConfigFromClientJson(const Json& response) {
  if (!response.is_object() || !response.contains("tasks")) return ProjectConfig::fromJson(response);
  Json map = response;
  map.erase("tasks");
  return ProjectConfig::fromJson(map);
}

std::string storedClaimSessionText(const ClaimSession& claim) {
  return claim.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
}

ClaimSession claimSessionFromStoredText(std::string_view text) {
  return ClaimSession::fromJson(parseStored(text, "claim"));
}

std::string storedSessionDefinitionText(const SessionDefinition& definition) {
  return definition.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
}

SessionDefinition sessionDefinitionFromStoredText(std::string_view text) {
  return SessionDefinition::fromJson(parseStored(text, "session definition"));
}

}  // namespace ostrel_api
