#include "ostrel_api/client/my_swagger.h"

#include "ostrel_api/record_support_json.h"

namespace ostrel_api {

namespace {

ApiCall datasetCall(QByteArray method, const std::string& ownerName, const std::string& slug,
                    const char* tail) {
  ApiCall call;
  call.method = std::move(method);
  call.path = {{"/datasets/", false}, {ownerName, true}, {"/", false}, {slug, true}, {tail, false}};
  return call;
}

}  // namespace

QCoro::Task<ApiResponse<Dataset>> MySwagger::patchDataset_(const std::string& ownerName,
                                                           const std::string& slug,
                                                           Json body) const {
  registerReader<Dataset>();
  ApiCall call = datasetCall("PATCH", ownerName, slug, "/");
  call.body = std::move(body);
  return swagger_.send<Dataset>(std::move(call));
}

QCoro::Task<ApiResponse<Dataset>> MySwagger::updateDatasetVisibility(const std::string& ownerName,
                                                                     const std::string& slug,
                                                                     DatasetVisibility visibility) const {
  Json body = Json::object();
  body["visibility"] = wireValue(visibility);
  return patchDataset_(ownerName, slug, std::move(body));
}

QCoro::Task<ApiResponse<Dataset>> MySwagger::updateDatasetTags(const std::string& ownerName,
                                                               const std::string& slug,
                                                               const std::vector<std::string>& tags) const {
  Json body = Json::object();
  body["tags"] = tags;
  return patchDataset_(ownerName, slug, std::move(body));
}

QCoro::Task<ApiResponse<Dataset>> MySwagger::updateDatasetContentWatermark(const std::string& ownerName,
                                                                           const std::string& slug,
                                                                           bool enabled) const {
  Json body = Json::object();
  body["content_watermark_enabled"] = enabled;
  return patchDataset_(ownerName, slug, std::move(body));
}

QCoro::Task<ApiResponse<Dataset>> MySwagger::updateDatasetIndustry(
    const std::string& ownerName, const std::string& slug,
    const std::optional<Industry>& industry) const {
  Json body = Json::object();
  body["industry_uid"] = industry && industry->uid ? Json(*industry->uid) : Json();
  body["industry"] = industry && industry->id ? Json(*industry->id) : Json();
  return patchDataset_(ownerName, slug, std::move(body));
}

QCoro::Task<ApiResponse<Dataset>> MySwagger::updateDatasetReadme(const std::string& ownerName,
                                                                 const std::string& slug,
                                                                 const std::string& readme) const {
  Json body = Json::object();
  body["readme"] = readme;
  return patchDataset_(ownerName, slug, std::move(body));
}

QCoro::Task<ApiResponse<NoContent>> MySwagger::archiveDataset(const std::string& ownerName,
                                                              const std::string& slug) const {
  return swagger_.send<NoContent>(datasetCall("POST", ownerName, slug, "/archive/"));
}

QCoro::Task<ApiResponse<NoContent>> MySwagger::archiveSlice(const std::string& ownerName,
                                                            const std::string& slug) const {
  ApiCall call;
  call.method = "POST";
  call.path = {{"/slices/", false}, {ownerName, true}, {"/", false}, {slug, true}, {"/archive/", false}};
  return swagger_.send<NoContent>(std::move(call));
}

QCoro::Task<ApiResponse<Json>> MySwagger::getDatasetItemManagementOptions(
    const std::string& datasetItemUid) const {
  ApiCall call;
  call.path = {{"/dataset-items/", false}, {datasetItemUid, true}, {"/manage/options", false}};
  return swagger_.send<Json>(std::move(call));
}

QCoro::Task<ApiResponse<Json>> MySwagger::getDatasetColorPalettes(const std::string& ownerName,
                                                                  const std::string& slug) const {
  return swagger_.send<Json>(datasetCall("GET", ownerName, slug, "/color_palettes/"));
}

QCoro::Task<ApiResponse<Json>> MySwagger::getDatasetAggregatedMetrics(
    const std::string& ownerName, const std::string& slug,
    const std::vector<std::pair<std::string, std::string>>& query) const {
  ApiCall call = datasetCall("GET", ownerName, slug, "/aggregated-metrics/");
  for (const auto& [key, value] : query) {
    call.query.push_back({QString::fromStdString(key), QString::fromStdString(value)});
  }
  return swagger_.send<Json>(std::move(call));
}

QCoro::Task<ApiResponse<Json>> MySwagger::getSessionDefinitionsEnvelope(
    const std::string& taskName, std::optional<bool> hasLidar, const std::string& platform,
    bool includeCount, const std::optional<std::string>& sort) const {
  ApiCall call;
  call.path = {{"/session-definitions/", false}};
  call.query.push_back({"task_name", queryValue(taskName)});
  if (hasLidar) call.query.push_back({"has_lidar", queryValue(*hasLidar)});
  call.query.push_back({"platform", queryValue(platform)});
  if (includeCount) call.query.push_back({"include_count", "true"});
  if (sort) call.query.push_back({"sort", queryValue(*sort)});
  return swagger_.send<Json>(std::move(call));
}

QCoro::Task<ApiResponse<Json>> MySwagger::postAction_(const char* path, const char* key,
                                                      const std::string& uid) const {
  ApiCall call;
  call.method = "POST";
  call.path = {{path, false}};
  call.body = Json::object({{key, uid}});
  return swagger_.send<Json>(std::move(call));
}

QCoro::Task<ApiResponse<Json>> MySwagger::postDatasetItemManagementRemoveObject(
    const std::string& resultUid) const {
  return postAction_("/dataset-items/manage/remove-object-annotation", "result_uid", resultUid);
}

QCoro::Task<ApiResponse<Json>> MySwagger::postDatasetItemManagementRejectAnnotation(
    const std::string& resultUid) const {
  return postAction_("/dataset-items/manage/reject-annotation", "result_uid", resultUid);
}

QCoro::Task<ApiResponse<Json>> MySwagger::postDatasetItemManagementReAnnotateSkipped(
    const std::string& taskUid) const {
  return postAction_("/dataset-items/manage/re-annotate-skipped", "task_uid", taskUid);
}

QCoro::Task<ApiResponse<Json>> MySwagger::postDatasetItemManagementAnnotateMore(
    const std::string& taskUid) const {
  return postAction_("/dataset-items/manage/annotate-more", "task_uid", taskUid);
}

}  // namespace ostrel_api
