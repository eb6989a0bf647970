#include "varnook/routing/routes/dataset_routes.h"

#include "varnook/routing/known_routes.h"

namespace varnook::routing {

namespace {

std::optional<std::int64_t> intValue(const QueryParameters& query, std::string_view key) {
  const std::string* text = query.get(key);
  if (text == nullptr) return std::nullopt;
  const auto value = common::parseStrictInt(*text);
  if (!value) return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

}  // namespace

DatasetItemDetailsQuery DatasetItemDetailsQuery::fromQuery(const QueryParameters& query) {
  DatasetItemDetailsQuery result;
  result.imageSequence = ImageSequenceContext::tryParse(query.value("imageSequence"));
  result.rrdState = query.value("rrdState");
  result.projectId = query.value("projectId");
  if (const std::string* uids = query.get("annotationUids")) result.annotationUids = common::splitAtCommas(*uids);
  result.issue = query.value("issue");
  result.viewport = common::RectQueryParamSerializer::fromStringFailSafe(query.value("viewport"));
  result.filter = query.value("filter");
  result.search = query.value("search");
  result.page = intValue(query, "page");
  result.semanticRank = intValue(query, "semanticRank");
  result.view = query.value("view");
  result.path = query.value("path");
  result.colorMode = query.value("colorMode");
  if (const std::string* mode = query.get("splitterMode")) result.splitterMode = windowSplitterModeFromName(*mode);
  // Links of the web application write "show_sensor"; the printer writes "showSensor".
  result.showSensor = query.value("show_sensor");
  if (!result.showSensor) result.showSensor = query.value("showSensor");
  result.relatedItemUid = query.value("realtedItemUid");
  if (const std::string* unit = query.get("work_unit_uid"); unit != nullptr && !unit->empty()) {
    result.workUnitUid = common::Uuid::parse(*unit);
  }
  result.videoLayout = query.value("videoLayout");
  result.videoTimestamp = query.value("t");
  result.videoFrame = intValue(query, "videoFrame");
  result.videoZoom = query.value("videoZoom");
  return result;
}

QueryParameters DatasetItemDetailsQuery::toQuery() const {
  QueryParameters query;
  const auto text = [&query](const char* key, const std::optional<std::string>& value) {
    if (value) query.set(key, *value);
  };
  const auto number = [&query](const char* key, const std::optional<std::int64_t>& value) {
    if (value) query.set(key, std::to_string(*value));
  };
  if (imageSequence) query.set("imageSequence", imageSequence->toJsonText());
  text("rrdState", rrdState);
  text("projectId", projectId);
  if (annotationUids) query.set("annotationUids", common::joinWithCommas(*annotationUids));
  text("issue", issue);
  if (viewport) query.set("viewport", common::RectQueryParamSerializer::toQueryParamValueString(*viewport));
  text("filter", filter);
  text("search", search);
  number("page", page);
  number("semanticRank", semanticRank);
  text("view", view);
  text("path", path);
  text("colorMode", colorMode);
  if (splitterMode) query.set("splitterMode", windowSplitterModeName(*splitterMode));
  text("showSensor", showSensor);
  text("realtedItemUid", relatedItemUid);
  if (workUnitUid) query.set("work_unit_uid", workUnitUid->toString());
  text("videoLayout", videoLayout);
  text("t", videoTimestamp);
  text("videoZoom", videoZoom);
  // Kept in the address so a reload lands on the same frame.
  number("videoFrame", videoFrame);
  return query;
}

std::string DatasetItemDetailsPath::fullUrl() const {
  return datasetContentUrl().literal("/items/").segment(itemUid_).query(query_.toQuery()).build();
}

std::string DatasetItemDetailsPath::browserUrl() const {
  if (query_.workUnitUid) return WorkUnitShortLinkPath::urlFor(*query_.workUnitUid);
  return fullUrl();
}

DatasetSequenceDetailPath::DatasetSequenceDetailPath(ProfilePath profilePath, std::string datasetSlug,
                                                     std::string sequenceUid,
                                                     std::optional<DatasetSequenceQueryParams> queryParams)
    : DatasetContentPath(std::move(profilePath), std::move(datasetSlug)),
      sequenceUid_(std::move(sequenceUid)),
      queryParams_(std::move(queryParams)),
      chunkBox_(parseChunkBoxFromQueryParams(queryParams_)) {}

DatasetSequenceDetailPath DatasetSequenceDetailPath::copyWith(
    std::optional<DatasetSequenceQueryParams> queryParams) const {
  return DatasetSequenceDetailPath(profilePath(), datasetSlug(), sequenceUid_,
                                   queryParams ? std::move(queryParams) : queryParams_);
}

std::string DatasetSequenceDetailPath::fullUrl() const {
  auto builder = datasetContentUrl();
  builder.literal("/sequences/").segment(sequenceUid_);
  if (queryParams_) {
    if (auto query = sequenceParamsAsUriQueryParameters(*queryParams_)) builder.query(*query);
  }
  return builder.build();
}

std::string DatasetSequenceDetailPath::browserUrl() const {
  if (const auto unit = workUnitUid()) return WorkUnitShortLinkPath::urlFor(*unit);
  return fullUrl();
}

PageSessionTrackerScreenInfo DatasetSequenceDetailPath::buildScreenInfoForAnalytics(
    std::optional<std::string> pageMode) const {
  if (!pageMode && queryParams_) {
    for (const auto& [param, value] : *queryParams_) {
      if (param == DatasetSequenceQueryParam::pageMode) pageMode = value;
    }
  }
  auto properties = analyticsProps();
  properties.emplace_back("sequenceUid", sequenceUid_);
  properties.emplace_back("pageMode", pageMode.value_or(std::string()));
  return {"Sequence Details", std::move(properties)};
}

}  // namespace varnook::routing
