#pragma once
// Places of one dataset: /@{owner}/datasets/{slug}/...
#include <optional>
#include <string>
#include <vector>

#include "varnook/common/rect_query_param_serializer.h"
#include "varnook/common/uuid_text.h"
#include "varnook/routing/route_path.h"
#include "varnook/routing/routes/route_values.h"

namespace varnook::routing {

// A dataset place at {dataset}/{tail}, screen name "{prefix} · {owner}/{slug}".
#define VARNOOK_DATASET_ROUTE(Name, tail, screenPrefix, analytics)                          \
  class Name : public DatasetContentPath {                                                  \
   public:                                                                                  \
    Name(ProfilePath profilePath, std::string datasetSlug)                                  \
        : DatasetContentPath(std::move(profilePath), std::move(datasetSlug)) {}             \
    std::string fullUrl() const override { return datasetContentUrl().literal(tail).build(); } \
    std::string screenName() const override { return screenPrefix + ownerAndSlug(); }       \
                                                                                            \
   protected:                                                                               \
    std::string analyticsScreenName() const override { return analytics; }                  \
  }

VARNOOK_DATASET_ROUTE(DatasetLabelsPath, "/labels", "Labels · ", "Dataset Labels");
VARNOOK_DATASET_ROUTE(DatasetEmbeddingsPath, "/embeddings", "Embeddings · ", "Dataset Embeddings");
VARNOOK_DATASET_ROUTE(DatasetVersionsPath, "/versions", "Versions · ", "Dataset Versions");
VARNOOK_DATASET_ROUTE(DatasetConnectedProjectsPath, "/projects", "Projects · ", "Dataset Projects");
VARNOOK_DATASET_ROUTE(DatasetSourcesPath, "/sources", "Sources · ", "Dataset Sources");
VARNOOK_DATASET_ROUTE(DatasetMetricsPath, "/metrics", "Metrics · ", "Dataset Metrics");

class DatasetOverviewPath : public DatasetContentPath {
 public:
  DatasetOverviewPath(ProfilePath profilePath, std::string datasetSlug)
      : DatasetContentPath(std::move(profilePath), std::move(datasetSlug)) {}
  std::string fullUrl() const override { return datasetContentUrl().build(); }
  std::string screenName() const override { return ownerAndSlug(); }

 protected:
  std::string analyticsScreenName() const override { return "Dataset Overview"; }
};

class DatasetSettingsPath : public DatasetContentPath {
 public:
  DatasetSettingsPath(ProfilePath profilePath, std::string datasetSlug, DatasetSettingsMenuId section)
      : DatasetContentPath(std::move(profilePath), std::move(datasetSlug)), section_(section) {}
  DatasetSettingsMenuId section() const { return section_; }
  std::string fullUrl() const override {
    return datasetContentUrl().literal("/settings?section=")
        .literal(DatasetSettingsMenuIdMapper::datasetSettingsMenuIdToString(section_))
        .build();
  }
  std::string screenName() const override { return "Settings · " + ownerAndSlug(); }

 protected:
  std::string analyticsScreenName() const override { return "Dataset Settings"; }

 private:
  DatasetSettingsMenuId section_;
};

class DatasetHubImportsPath : public DatasetContentPath {
 public:
  DatasetHubImportsPath(ProfilePath profilePath, std::string datasetSlug,
                        std::optional<std::string> importId = std::nullopt,
                        std::optional<std::string> refused = std::nullopt)
      : DatasetContentPath(std::move(profilePath), std::move(datasetSlug)),
        importId_(std::move(importId)),
        refused_(std::move(refused)) {}
  const std::optional<std::string>& importId() const { return importId_; }
  const std::optional<std::string>& refused() const { return refused_; }
  std::string fullUrl() const override {
    QueryParameters query;
    if (importId_ && !importId_->empty()) query.set("import", *importId_);
    if (refused_ && !refused_->empty()) query.set("refused", *refused_);
    return datasetContentUrl().literal("/hub-imports").query(query).build();
  }
  std::string screenName() const override { return "Hub imports · " + ownerAndSlug(); }

 protected:
  std::string analyticsScreenName() const override { return "Dataset Hub Imports"; }
  // An empty value prints nothing, so it counts as none here too.
  std::vector<PropValue> props() const override {
    auto values = DatasetContentPath::props();
    values.emplace_back(importId_.value_or(std::string()));
    values.emplace_back(refused_.value_or(std::string()));
    return values;
  }

 private:
  std::optional<std::string> importId_, refused_;
};

// The annotation reports of a dataset, under its issues address.
class AnnotationReportListPath : public DatasetContentPath {
 public:
  AnnotationReportListPath(ProfilePath profilePath, std::string datasetSlug)
      : DatasetContentPath(std::move(profilePath), std::move(datasetSlug)) {}
  std::string fullUrl() const override { return datasetContentUrl().literal("/issues").build(); }
  std::string screenName() const override { return "Annotation Reports · " + displayName(); }
  PageKey getGlobalKey() const override { return PageKey(datasetIssuesTabGlobalKey(*this)); }

 protected:
  std::string analyticsScreenName() const override { return "Annotation Reports"; }
};

class DatasetCaptureCampaignPath : public DatasetContentPath {
 public:
  DatasetCaptureCampaignPath(ProfilePath profilePath, std::string datasetSlug)
      : DatasetContentPath(std::move(profilePath), std::move(datasetSlug)) {}
  std::string fullUrl() const override { return datasetContentUrl().literal("/campaign").build(); }
  std::string screenName() const override { return "Campaign · " + ownerAndSlug(); }
  PageKey getGlobalKey() const override {
    return PageKey("DatasetCaptureCampaign: " + displayName() + " -> " + datasetSlug());
  }

 protected:
  std::string analyticsScreenName() const override { return "Capture Campaign"; }
};

class DatasetCaptureSubmissionDetailPath : public DatasetContentPath {
 public:
  DatasetCaptureSubmissionDetailPath(ProfilePath profilePath, std::string datasetSlug,
                                     std::string captureReviewResultUid)
      : DatasetContentPath(std::move(profilePath), std::move(datasetSlug)),
        captureReviewResultUid_(std::move(captureReviewResultUid)) {}
  const std::string& captureReviewResultUid() const { return captureReviewResultUid_; }
  std::string fullUrl() const override {
    return datasetContentUrl().literal("/review/").segment(captureReviewResultUid_).build();
  }
  std::string screenName() const override {
    return shortUid(captureReviewResultUid_) + " · " + datasetSlug();
  }
  PageKey getGlobalKey() const override {
    return PageKey("DatasetCaptureSubmissionDetail: " + displayName() + " -> " + datasetSlug() +
                   " -> " + captureReviewResultUid_);
  }

 protected:
  std::string analyticsScreenName() const override { return "Capture Submission Detail"; }
  std::vector<PropValue> props() const override {
    auto values = DatasetContentPath::props();
    values.emplace_back(captureReviewResultUid_);
    return values;
  }

 private:
  std::string captureReviewResultUid_;
};

// A dataset list page with its query; an empty query is none.
class DatasetListPath : public DatasetContentPath {
 public:
  const std::optional<QueryParameters>& queryParameters() const { return queryParameters_; }

 protected:
  DatasetListPath(ProfilePath profilePath, std::string datasetSlug,
                  std::optional<QueryParameters> queryParameters)
      : DatasetContentPath(std::move(profilePath), std::move(datasetSlug)) {
    if (queryParameters && !queryParameters->empty()) queryParameters_ = std::move(queryParameters);
  }
  // {dataset}{tail} with the query, plus "projectId" when given.
  std::string listUrl(std::string_view tail, const std::optional<std::string>& projectId = std::nullopt) const {
    QueryParameters query = queryParameters_.value_or(QueryParameters{});
    if (projectId) query.set("projectId", *projectId);
    return datasetContentUrl().literal(tail).query(query).build();
  }

 private:
  std::optional<QueryParameters> queryParameters_;
};

class DatasetItemsPath : public DatasetListPath {
 public:
  DatasetItemsPath(ProfilePath profilePath, std::string datasetSlug,
                   std::optional<std::string> projectId = std::nullopt,
                   std::optional<QueryParameters> queryParameters = std::nullopt)
      : DatasetListPath(std::move(profilePath), std::move(datasetSlug), std::move(queryParameters)),
        projectId_(std::move(projectId)) {}
  const std::optional<std::string>& projectId() const { return projectId_; }
  std::string fullUrl() const override { return listUrl("/items", projectId_); }
  std::string screenName() const override { return "Items · " + ownerAndSlug(); }

 protected:
  std::string analyticsScreenName() const override { return "Dataset Items"; }

 private:
  std::optional<std::string> projectId_;
};

class DatasetSequencesPath : public DatasetListPath {
 public:
  DatasetSequencesPath(ProfilePath profilePath, std::string datasetSlug,
                       std::optional<std::string> projectId = std::nullopt,
                       std::optional<QueryParameters> queryParameters = std::nullopt)
      : DatasetListPath(std::move(profilePath), std::move(datasetSlug), std::move(queryParameters)),
        projectId_(std::move(projectId)) {}
  const std::optional<std::string>& projectId() const { return projectId_; }
  std::string fullUrl() const override { return listUrl("/sequences", projectId_); }
  std::string screenName() const override { return "Sequences · " + ownerAndSlug(); }
  PageKey getGlobalKey() const override { return PageKey(datasetSequencesTabGlobalKey(*this)); }

 protected:
  std::string analyticsScreenName() const override { return "Dataset Sequences"; }

 private:
  std::optional<std::string> projectId_;
};

// Recording episodes share the sequences address and page.
class DatasetMcapEpisodesPath : public DatasetListPath {
 public:
  DatasetMcapEpisodesPath(ProfilePath profilePath, std::string datasetSlug,
                          std::optional<QueryParameters> queryParameters = std::nullopt)
      : DatasetListPath(std::move(profilePath), std::move(datasetSlug), std::move(queryParameters)) {}
  std::string fullUrl() const override { return listUrl("/sequences"); }
  std::string screenName() const override { return "Episodes · " + ownerAndSlug(); }
  PageKey getGlobalKey() const override { return PageKey(datasetSequencesTabGlobalKey(*this)); }

 protected:
  std::string analyticsScreenName() const override { return "Dataset MCAP Episodes"; }
};

class DatasetSplatEpisodesPath : public DatasetListPath {
 public:
  DatasetSplatEpisodesPath(ProfilePath profilePath, std::string datasetSlug,
                           std::optional<QueryParameters> queryParameters = std::nullopt)
      : DatasetListPath(std::move(profilePath), std::move(datasetSlug), std::move(queryParameters)) {}
  std::string fullUrl() const override { return listUrl("/sequences"); }
  std::string screenName() const override { return "Splat Episodes · " + ownerAndSlug(); }
  PageKey getGlobalKey() const override { return PageKey(datasetSequencesTabGlobalKey(*this)); }

 protected:
  std::string analyticsScreenName() const override { return "Dataset Splat Episodes"; }
};

class DatasetIssuesPath : public DatasetListPath {
 public:
  DatasetIssuesPath(ProfilePath profilePath, std::string datasetSlug,
                    std::optional<QueryParameters> queryParameters = std::nullopt)
      : DatasetListPath(std::move(profilePath), std::move(datasetSlug), std::move(queryParameters)) {}
  std::string fullUrl() const override { return listUrl("/issues"); }
  std::string screenName() const override { return "Issues · " + ownerAndSlug(); }
  PageKey getGlobalKey() const override { return PageKey(datasetIssuesTabGlobalKey(*this)); }

 protected:
  std::string analyticsScreenName() const override { return "Dataset Issues"; }
};

class DatasetCaptureSubmissionsPath : public DatasetListPath {
 public:
  DatasetCaptureSubmissionsPath(ProfilePath profilePath, std::string datasetSlug,
                                std::optional<QueryParameters> queryParameters = std::nullopt)
      : DatasetListPath(std::move(profilePath), std::move(datasetSlug), std::move(queryParameters)) {}
  std::string fullUrl() const override { return listUrl("/review"); }
  std::string screenName() const override { return "Capture Review · " + ownerAndSlug(); }

 protected:
  std::string analyticsScreenName() const override { return "Capture Submissions"; }
};

// The item detail page's view state, carried in its address.
struct DatasetItemDetailsQuery {
  std::optional<ImageSequenceContext> imageSequence;
  std::optional<std::string> rrdState;
  std::optional<std::string> projectId;
  std::optional<std::vector<std::string>> annotationUids;
  std::optional<std::string> issue;
  std::optional<common::QueryRect> viewport;
  std::optional<std::string> filter;
  std::optional<std::string> search;
  std::optional<std::int64_t> page;
  std::optional<std::int64_t> semanticRank;
  std::optional<std::string> view;
  std::optional<std::string> path;
  std::optional<std::string> colorMode;
  std::optional<WindowSplitterMode> splitterMode;
  std::optional<std::string> showSensor;
  std::optional<std::string> relatedItemUid;  // "realtedItemUid" in addresses
  std::optional<common::Uuid> workUnitUid;
  std::optional<std::string> videoLayout;
  std::optional<std::string> videoTimestamp;  // "t", minutes:seconds[.fraction]
  std::optional<std::int64_t> videoFrame;
  std::optional<std::string> videoZoom;

  // Reads every value fail-safe: malformed values are absent.
  static DatasetItemDetailsQuery fromQuery(const QueryParameters& query);
  QueryParameters toQuery() const;
};

class DatasetItemDetailsPath : public DatasetContentPath {
 public:
  DatasetItemDetailsPath(ProfilePath profilePath, std::string datasetSlug, std::string itemUid,
                         DatasetItemDetailsQuery query = {})
      : DatasetContentPath(std::move(profilePath), std::move(datasetSlug)),
        itemUid_(std::move(itemUid)),
        query_(std::move(query)) {}
  const std::string& itemUid() const { return itemUid_; }
  const DatasetItemDetailsQuery& query() const { return query_; }
  std::string fullUrl() const override;
  // While acting for a work unit, the work unit's short link.
  std::string browserUrl() const override;
  std::string screenName() const override { return "Item " + shortUid(itemUid_) + " · " + ownerAndSlug(); }
  PageSessionTrackerScreenInfo::Properties analyticsProps() const override {
    auto properties = DatasetContentPath::analyticsProps();
    properties.emplace_back("itemUid", itemUid_);
    return properties;
  }

 protected:
  std::string analyticsScreenName() const override { return "Dataset Item Details"; }

 private:
  std::string itemUid_;
  DatasetItemDetailsQuery query_;
};

class DatasetSequenceDetailPath : public DatasetContentPath {
 public:
  // The chunk box is read from the parameters once, here.
  DatasetSequenceDetailPath(ProfilePath profilePath, std::string datasetSlug, std::string sequenceUid,
                            std::optional<DatasetSequenceQueryParams> queryParams = std::nullopt);
  const std::string& sequenceUid() const { return sequenceUid_; }
  const std::optional<DatasetSequenceQueryParams>& queryParams() const { return queryParams_; }
  const std::optional<ChunkBox>& chunkBox() const { return chunkBox_; }
  std::optional<common::Uuid> workUnitUid() const { return parseWorkUnitUidFromQueryParams(queryParams_); }
  DatasetSequenceDetailPath copyWith(std::optional<DatasetSequenceQueryParams> queryParams) const;

  std::string fullUrl() const override;
  std::string browserUrl() const override;
  std::string screenName() const override { return "Sequence " + shortUid(sequenceUid_) + " · " + ownerAndSlug(); }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override { return buildScreenInfoForAnalytics(); }
  // "Sequence Details" with the dataset's properties, the uid and the page mode (the given one,
  // else the one in the parameters, else the empty text).
  PageSessionTrackerScreenInfo buildScreenInfoForAnalytics(
      std::optional<std::string> pageMode = std::nullopt) const;
  PageKey getGlobalKey() const override {
    return PageKey(datasetSequenceDetailGlobalKey(*this, sequenceUid_));
  }

 private:
  std::string sequenceUid_;
  std::optional<DatasetSequenceQueryParams> queryParams_;
  std::optional<ChunkBox> chunkBox_;
};

class DatasetMcapEpisodeDetailPath : public DatasetContentPath {
 public:
  DatasetMcapEpisodeDetailPath(ProfilePath profilePath, std::string datasetSlug, std::string episodeUid,
                               std::optional<std::string> layout = std::nullopt,
                               std::optional<std::string> layoutTemplate = std::nullopt)
      : DatasetContentPath(std::move(profilePath), std::move(datasetSlug)),
        episodeUid_(std::move(episodeUid)),
        layout_(std::move(layout)),
        layoutTemplate_(std::move(layoutTemplate)) {}
  const std::string& episodeUid() const { return episodeUid_; }
  const std::optional<std::string>& layout() const { return layout_; }
  const std::optional<std::string>& layoutTemplate() const { return layoutTemplate_; }
  std::string fullUrl() const override {
    QueryParameters query;
    if (layout_) query.set("layout", *layout_);
    if (layoutTemplate_) query.set("layoutTemplate", *layoutTemplate_);
    return datasetContentUrl().literal("/sequences/").segment(episodeUid_).query(query).build();
  }
  std::string screenName() const override { return "Episode " + shortUid(episodeUid_) + " · " + ownerAndSlug(); }
  PageKey getGlobalKey() const override {
    return PageKey(datasetSequenceDetailGlobalKey(*this, episodeUid_));
  }
  PageSessionTrackerScreenInfo::Properties analyticsProps() const override {
    auto properties = DatasetContentPath::analyticsProps();
    properties.emplace_back("episodeUid", episodeUid_);
    return properties;
  }

 protected:
  std::string analyticsScreenName() const override { return "MCAP Episode Viewer"; }

 private:
  std::string episodeUid_;
  std::optional<std::string> layout_, layoutTemplate_;
};

// A splat episode, shown under the sequence detail address.
class DatasetSplatEpisodeDetailPath : public DatasetContentPath {
 public:
  DatasetSplatEpisodeDetailPath(ProfilePath profilePath, std::string datasetSlug, std::string episodeUid)
      : DatasetContentPath(std::move(profilePath), std::move(datasetSlug)), episodeUid_(std::move(episodeUid)) {}
  const std::string& episodeUid() const { return episodeUid_; }
  std::string fullUrl() const override {
    return datasetContentUrl().literal("/sequences/").segment(episodeUid_).build();
  }
  std::string screenName() const override {
    return "Splat " + shortUid(episodeUid_) + " · " + ownerAndSlug();
  }
  PageKey getGlobalKey() const override {
    return PageKey(datasetSequenceDetailGlobalKey(*this, episodeUid_));
  }
  PageSessionTrackerScreenInfo::Properties analyticsProps() const override {
    auto properties = DatasetContentPath::analyticsProps();
    properties.emplace_back("episodeUid", episodeUid_);
    return properties;
  }

 protected:
  std::string analyticsScreenName() const override { return "Splat Sequence Viewer"; }

 private:
  std::string episodeUid_;
};

// The read-only public viewer of a dataset: /view/{owner}/{slug}.
class PublicDatasetViewerPath : public DatasetContentPath {
 public:
  PublicDatasetViewerPath(ProfilePath profilePath, std::string datasetSlug)
      : DatasetContentPath(std::move(profilePath), std::move(datasetSlug)) {}
  std::string fullUrl() const override {
    return AddressBuilder("/view/").segment(profileName()).literal("/").segment(datasetSlug()).build();
  }
  std::string screenName() const override { return "Public Dataset Viewer"; }
  PageSessionTrackerScreenInfo::Properties analyticsProps() const override {
    return {{"owner", profileName()}, {"slug", datasetSlug()}};
  }
};

}  // namespace varnook::routing
