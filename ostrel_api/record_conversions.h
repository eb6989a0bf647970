#pragma once
// Conversions between API records that go through their JSON forms, and the readers that
// depart from a record's own reader.
#include <string>
#include <string_view>
#include <vector>

#include "ostrel_api/generated/models.h"

namespace ostrel_api {

// A featured public dataset as a Dataset: its written map read by the Dataset reader. Keys the
// public form lacks ("sequence_status_workflow", "readme", "sync") come back null; enumeration
// values Dataset does not list come back null.
Dataset datasetFromPublicDataset(const PublicDataset& dataset);

// The public detail answer read as a Dataset: for a sequence dataset "sequence_count" stands in
// for "item_count". Throws ApiDecodeException like the Dataset reader.
Dataset datasetFromPublicDatasetDetailJson(const Json& response);

// A dataset list row as a Dataset: the row's written map read by the Dataset reader.
Dataset datasetFromDatasetList(const DatasetList& row);

// The session definitions of one session catalogue page: each element of "results" read by
// itself, after dropping an "expected_pay" that is not an object and a "remaining_clips" that is
// not a number, and clearing "expected_pay" when "capture_recording_price_required" is true. An
// element that fails to read is reported and left out, so one bad row never fails the page.
std::vector<SessionDefinition> sessionDefinitionsFromCatalogPage(const Json& page);

// The short form of a session definition, sharing its nested records. Each enumeration moves
// through its wire text: task type and name with the non-null readers (a null becomes the
// catch-all), difficulty and pay tier with the nullable ones (a null stays null).
SessionDefinitionList toSessionDefinitionList(const SessionDefinition& definition);

// The REST client's reader of the project catalogue: every key as the record's own reader
// except "tasks", which it leaves unread, so the catalogue's task list is always empty.
ProjectConfig projectConfigFromClientJson(const Json& response);

// The active work session kept on the device: the claim answer and the claimed definition,
// stored as the JSON text of their writers and read back with their readers. Reading throws
// ApiDecodeException for a text that is not such a record (ApiFormatError when it is no JSON).
std::string storedClaimSessionText(const ClaimSession& claim);
ClaimSession claimSessionFromStoredText(std::string_view text);
std::string storedSessionDefinitionText(const SessionDefinition& definition);
SessionDefinition sessionDefinitionFromStoredText(std::string_view text);

}  // namespace ostrel_api
