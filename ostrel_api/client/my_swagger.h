#pragma once
// Calls written by hand beside the generated service: partial dataset updates, archives,
// colour palettes, aggregated metrics, the session-definition envelope and the item-management
// actions. They go through the same client and interceptors; they carry no metadata tag.
#include <QCoroTask>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ostrel_api/client/generated/swagger.h"

namespace ostrel_api {

class MySwagger {
 public:
  explicit MySwagger(Swagger swagger) : swagger_(std::move(swagger)) {}

  // PATCH "/datasets/{ownerName}/{slug}/" with one setting; answers the dataset.
  QCoro::Task<ApiResponse<Dataset>> updateDatasetVisibility(const std::string& ownerName,
                                                            const std::string& slug,
                                                            DatasetVisibility visibility) const;
  QCoro::Task<ApiResponse<Dataset>> updateDatasetTags(const std::string& ownerName,
                                                      const std::string& slug,
                                                      const std::vector<std::string>& tags) const;
  QCoro::Task<ApiResponse<Dataset>> updateDatasetContentWatermark(const std::string& ownerName,
                                                                  const std::string& slug,
                                                                  bool enabled) const;
  // Without an industry both keys go out as null, which clears it.
  QCoro::Task<ApiResponse<Dataset>> updateDatasetIndustry(const std::string& ownerName,
                                                          const std::string& slug,
                                                          const std::optional<Industry>& industry) const;
  QCoro::Task<ApiResponse<Dataset>> updateDatasetReadme(const std::string& ownerName,
                                                        const std::string& slug,
                                                        const std::string& readme) const;

  // POST without a body; the answer's body is not decoded.
  QCoro::Task<ApiResponse<NoContent>> archiveDataset(const std::string& ownerName,
                                                     const std::string& slug) const;
  QCoro::Task<ApiResponse<NoContent>> archiveSlice(const std::string& ownerName,
                                                   const std::string& slug) const;

  // GET "/dataset-items/{datasetItemUid}/manage/options" (no trailing "/").
  QCoro::Task<ApiResponse<Json>> getDatasetItemManagementOptions(const std::string& datasetItemUid) const;
  // GET "/datasets/{ownerName}/{slug}/color_palettes/".
  QCoro::Task<ApiResponse<Json>> getDatasetColorPalettes(const std::string& ownerName,
                                                         const std::string& slug) const;
  // GET "/datasets/{ownerName}/{slug}/aggregated-metrics/" with the given query, in order.
  QCoro::Task<ApiResponse<Json>> getDatasetAggregatedMetrics(
      const std::string& ownerName, const std::string& slug,
      const std::vector<std::pair<std::string, std::string>>& query = {}) const;
  // GET "/session-definitions/": "task_name", "has_lidar" when given, "platform",
  // "include_count" = "true" when asked, "sort" when given.
  QCoro::Task<ApiResponse<Json>> getSessionDefinitionsEnvelope(const std::string& taskName,
                                                               std::optional<bool> hasLidar,
                                                               const std::string& platform,
                                                               bool includeCount,
                                                               const std::optional<std::string>& sort) const;

  // Item-management actions: POST with a JSON body; the caller looks at the status.
  QCoro::Task<ApiResponse<Json>> postDatasetItemManagementRemoveObject(const std::string& resultUid) const;
  QCoro::Task<ApiResponse<Json>> postDatasetItemManagementRejectAnnotation(const std::string& resultUid) const;
  QCoro::Task<ApiResponse<Json>> postDatasetItemManagementReAnnotateSkipped(const std::string& taskUid) const;
  QCoro::Task<ApiResponse<Json>> postDatasetItemManagementAnnotateMore(const std::string& taskUid) const;

 private:
  QCoro::Task<ApiResponse<Dataset>> patchDataset_(const std::string& ownerName,
                                                  const std::string& slug, Json body) const;
  QCoro::Task<ApiResponse<Json>> postAction_(const char* path, const char* key,
                                             const std::string& uid) const;

  Swagger swagger_;
};

}  // namespace ostrel_api
