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

}  // namespace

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
