#pragma once
// Places under a profile (/@{handle}/...) and under an organization, with the project, draft
// project and slice places below them.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "varnook/common/rect_query_param_serializer.h"
#include "varnook/common/uuid_text.h"
#include "varnook/routing/route_path.h"
#include "varnook/routing/routes/route_values.h"

namespace varnook::routing {

// --- organization places ----------------------------------------------------------------------

class OrganizationOverviewPath : public OrganizationContentPath {
 public:
  explicit OrganizationOverviewPath(std::string organizationSlug)
      : OrganizationContentPath(std::move(organizationSlug)) {}
  std::string fullUrl() const override { return orgContentUrl().build(); }
  std::string screenName() const override { return "Organization Overview"; }
};

class OrganizationMembersPath : public OrganizationContentPath {
 public:
  explicit OrganizationMembersPath(std::string organizationSlug)
      : OrganizationContentPath(std::move(organizationSlug)) {}
  std::string fullUrl() const override { return orgContentUrl().literal("/members").build(); }
  std::string screenName() const override { return "Organization Members"; }
};

class OrganizationTeamsPath : public OrganizationContentPath {
 public:
  explicit OrganizationTeamsPath(std::string organizationSlug)
      : OrganizationContentPath(std::move(organizationSlug)) {}
  std::string fullUrl() const override { return orgContentUrl().literal("/teams").build(); }
  std::string screenName() const override { return "Organization Teams"; }
};

class OrganizationFleetPath : public OrganizationContentPath {
 public:
  explicit OrganizationFleetPath(std::string organizationSlug)
      : OrganizationContentPath(std::move(organizationSlug)) {}
  std::string fullUrl() const override { return orgContentUrl().literal("/fleet").build(); }
  std::string screenName() const override { return "Fleet"; }

 protected:
  std::string analyticsScreenName() const override { return "Organization Fleet"; }
};

class OrganizationTeamDetailPath : public OrganizationContentPath {
 public:
  OrganizationTeamDetailPath(std::string organizationSlug, std::string team)
      : OrganizationContentPath(std::move(organizationSlug)), team_(std::move(team)) {}
  const std::string& team() const { return team_; }
  std::string fullUrl() const override {
    return orgContentUrl().literal("/teams/").segment(team_).build();
  }
  std::string screenName() const override { return "Team · " + team_; }
  PageSessionTrackerScreenInfo::Properties analyticsProps() const override {
    auto properties = OrganizationContentPath::analyticsProps();
    properties.emplace_back("team", team_);
    return properties;
  }

 protected:
  std::string analyticsScreenName() const override { return "Organization Team Detail"; }

 private:
  std::string team_;
};

// Organization lists with their browse query (filters, sort, layout); an empty query is none.
class OrganizationListPath : public OrganizationContentPath {
 public:
  const std::optional<QueryParameters>& queryParameters() const { return queryParameters_; }

 protected:
  OrganizationListPath(std::string organizationSlug, std::optional<QueryParameters> queryParameters)
      : OrganizationContentPath(std::move(organizationSlug)) {
    if (queryParameters && !queryParameters->empty()) queryParameters_ = std::move(queryParameters);
  }
  std::string listUrl(std::string_view tail) const {
    return orgContentUrl().literal(tail).query(queryParameters_.value_or(QueryParameters{})).build();
  }

 private:
  std::optional<QueryParameters> queryParameters_;
};

class OrganizationDatasetsPath : public OrganizationListPath {
 public:
  explicit OrganizationDatasetsPath(std::string organizationSlug,
                                    std::optional<QueryParameters> queryParameters = std::nullopt)
      : OrganizationListPath(std::move(organizationSlug), std::move(queryParameters)) {}
  std::string fullUrl() const override { return listUrl("/datasets"); }
  std::string screenName() const override { return "Datasets · " + organizationSlug(); }
  PageKey getGlobalKey() const override { return PageKey("OrganizationDatasetsPath: " + organizationSlug()); }

 protected:
  std::string analyticsScreenName() const override { return "Organization Datasets"; }
};

class OrganizationProjectsPath : public OrganizationListPath {
 public:
  explicit OrganizationProjectsPath(std::string organizationSlug,
                                    std::optional<QueryParameters> queryParameters = std::nullopt)
      : OrganizationListPath(std::move(organizationSlug), std::move(queryParameters)) {}
  std::string fullUrl() const override { return listUrl("/projects"); }
  std::string screenName() const override { return "Projects · " + organizationSlug(); }
  PageKey getGlobalKey() const override { return PageKey("OrganizationProjectsPath: " + organizationSlug()); }

 protected:
  std::string analyticsScreenName() const override { return "Organization Projects"; }
};

class OrganizationSlicesPath : public OrganizationListPath {
 public:
  explicit OrganizationSlicesPath(std::string organizationSlug,
                                  std::optional<QueryParameters> queryParameters = std::nullopt)
      : OrganizationListPath(std::move(organizationSlug), std::move(queryParameters)) {}
  std::string fullUrl() const override { return listUrl("/slices"); }
  std::string screenName() const override { return "Slices · " + organizationSlug(); }
  PageKey getGlobalKey() const override { return PageKey("OrganizationSlicesPath: " + organizationSlug()); }

 protected:
  std::string analyticsScreenName() const override { return "Organization Slices"; }
};

// --- places under a profile -------------------------------------------------------------------

// A profile place at /@{profileName}/{tail} with the screen name "{prefix} · {displayName}".
#define VARNOOK_PROFILE_ROUTE(Name, tail, screenPrefix, analytics)                    \
  class Name : public ProfileContentPath {                                            \
   public:                                                                            \
    explicit Name(ProfilePath profilePath) : ProfileContentPath(std::move(profilePath)) {} \
    std::string fullUrl() const override { return profileAddress().literal(tail).build(); } \
    std::string screenName() const override { return screenPrefix + displayName(); }  \
                                                                                      \
   protected:                                                                         \
    std::string analyticsScreenName() const override { return analytics; }            \
  }

VARNOOK_PROFILE_ROUTE(ExportsPath, "/exports", "Exports · ", "Exports");
VARNOOK_PROFILE_ROUTE(ModelsPath, "/models", "Models · ", "Models");
VARNOOK_PROFILE_ROUTE(LearningHistoryPath, "/learning-history", "Learning History · ", "Learning History");
VARNOOK_PROFILE_ROUTE(CoworkerPayoutsPath, "/payouts", "Payouts · ", "Coworker Payouts");
VARNOOK_PROFILE_ROUTE(CoworkerWalletPath, "/wallet", "Wallet · ", "Coworker Wallet");
VARNOOK_PROFILE_ROUTE(DatasetAddPath, "/datasets/add", "Add Dataset · ", "Add Dataset");

class OrganizationsPath : public ProfileContentPath {
 public:
  explicit OrganizationsPath(ProfilePath profilePath) : ProfileContentPath(std::move(profilePath)) {}
  std::string fullUrl() const override { return profileAddress().literal("/organizations").build(); }
  std::string screenName() const override { return "Organizations · " + displayName(); }
  PageKey getGlobalKey() const override { return PageKey("OrganizationsPath: /@" + profileName()); }

 protected:
  std::string analyticsScreenName() const override { return "Organizations"; }
};

class ImageTo3DPath : public ProfileContentPath {
 public:
  explicit ImageTo3DPath(ProfilePath profilePath) : ProfileContentPath(std::move(profilePath)) {}
  std::string fullUrl() const override { return profileAddress().literal("/image-to-3d").build(); }
  std::string screenName() const override { return "Image to 3D"; }
};

class ImageTo3DJobDetailPath : public ProfileContentPath {
 public:
  ImageTo3DJobDetailPath(ProfilePath profilePath, std::string jobUid)
      : ProfileContentPath(std::move(profilePath)), jobUid_(std::move(jobUid)) {}
  const std::string& jobUid() const { return jobUid_; }
  std::string fullUrl() const override {
    return profileAddress().literal("/image-to-3d/").segment(jobUid_).build();
  }
  std::string screenName() const override { return "Image to 3D Job"; }
  PageSessionTrackerScreenInfo::Properties analyticsProps() const override {
    auto properties = ProfileContentPath::analyticsProps();
    properties.emplace_back("jobUid", jobUid_);
    return properties;
  }

 protected:
  std::vector<PropValue> props() const override {
    auto values = ProfileContentPath::props();
    values.emplace_back(jobUid_);
    return values;
  }

 private:
  std::string jobUid_;
};

class TaskHistoryPath : public ProfileContentPath {
 public:
  TaskHistoryPath(ProfilePath profilePath, std::optional<std::string> status = std::nullopt,
                  std::optional<std::string> view = std::nullopt)
      : ProfileContentPath(std::move(profilePath)), status_(std::move(status)), view_(std::move(view)) {}
  const std::optional<std::string>& status() const { return status_; }
  const std::optional<std::string>& view() const { return view_; }
  std::string fullUrl() const override {
    QueryParameters query;
    if (status_) query.set("status", *status_);
    if (view_) query.set("view", *view_);
    return profileAddress().literal("/task-history").query(query).build();
  }
  std::string screenName() const override { return "Task History · " + displayName(); }
  PageKey getGlobalKey() const override { return PageKey("TaskHistoryPath: /@" + profileName()); }

 protected:
  std::string analyticsScreenName() const override { return "Task History"; }

 private:
  std::optional<std::string> status_, view_;
};

class HelpCenterPath : public ProfileContentPath {
 public:
  explicit HelpCenterPath(ProfilePath profilePath) : ProfileContentPath(std::move(profilePath)) {}
  std::string fullUrl() const override { return profileAddress().literal("/help-center").build(); }
  std::string screenName() const override { return "Help Center"; }
};

class HelpCenterTopicPath : public ProfileContentPath {
 public:
  HelpCenterTopicPath(ProfilePath profilePath, std::string categoryUid)
      : ProfileContentPath(std::move(profilePath)), categoryUid_(std::move(categoryUid)) {}
  const std::string& categoryUid() const { return categoryUid_; }
  std::string fullUrl() const override {
    return profileAddress().literal("/help-center/topic/").segment(categoryUid_).build();
  }
  std::string screenName() const override { return "Help Center Topic"; }
  PageSessionTrackerScreenInfo::Properties analyticsProps() const override {
    auto properties = ProfileContentPath::analyticsProps();
    properties.emplace_back("categoryUid", categoryUid_);
    return properties;
  }

 private:
  std::string categoryUid_;
};

class HelpCenterArticlePath : public ProfileContentPath {
 public:
  HelpCenterArticlePath(ProfilePath profilePath, std::string article)
      : ProfileContentPath(std::move(profilePath)), article_(std::move(article)) {}
  const std::string& article() const { return article_; }
  std::string fullUrl() const override {
    return profileAddress().literal("/help-center/article/").segment(article_).build();
  }
  std::string screenName() const override { return "Help Center Article"; }
  PageSessionTrackerScreenInfo::Properties analyticsProps() const override {
    auto properties = ProfileContentPath::analyticsProps();
    properties.emplace_back("article", article_);
    return properties;
  }

 private:
  std::string article_;
};

// Profile lists with their browse query; an empty query is none.
class ProfileListPath : public ProfileContentPath {
 public:
  const std::optional<QueryParameters>& queryParameters() const { return queryParameters_; }

 protected:
  ProfileListPath(ProfilePath profilePath, std::optional<QueryParameters> queryParameters)
      : ProfileContentPath(std::move(profilePath)) {
    if (queryParameters && !queryParameters->empty()) queryParameters_ = std::move(queryParameters);
  }
  std::string listUrl(std::string_view tail) const {
    return profileAddress().literal(tail).query(queryParameters_.value_or(QueryParameters{})).build();
  }

 private:
  std::optional<QueryParameters> queryParameters_;
};

class DatasetsPath : public ProfileListPath {
 public:
  explicit DatasetsPath(ProfilePath profilePath, std::optional<QueryParameters> queryParameters = std::nullopt)
      : ProfileListPath(std::move(profilePath), std::move(queryParameters)) {}
  std::string fullUrl() const override { return listUrl("/datasets"); }
  std::string screenName() const override { return "Datasets · " + displayName(); }
  PageKey getGlobalKey() const override { return PageKey("DatasetsPath: /@" + profileName()); }

 protected:
  std::string analyticsScreenName() const override { return "Datasets"; }
};

class ProjectsPath : public ProfileListPath {
 public:
  explicit ProjectsPath(ProfilePath profilePath, std::optional<QueryParameters> queryParameters = std::nullopt)
      : ProfileListPath(std::move(profilePath), std::move(queryParameters)) {}
  std::string fullUrl() const override { return listUrl("/projects"); }
  std::string screenName() const override { return "Projects · " + displayName(); }
  PageKey getGlobalKey() const override { return PageKey("Projects: /@" + profileName()); }

 protected:
  std::string analyticsScreenName() const override { return "Projects"; }
};

class SlicesPath : public ProfileListPath {
 public:
  explicit SlicesPath(ProfilePath profilePath, std::optional<QueryParameters> queryParameters = std::nullopt)
      : ProfileListPath(std::move(profilePath), std::move(queryParameters)) {}
  std::string fullUrl() const override { return listUrl("/slices"); }
  std::string screenName() const override { return "Slices · " + displayName(); }
  PageKey getGlobalKey() const override { return PageKey("SlicesPath: /@" + profileName()); }

 protected:
  std::string analyticsScreenName() const override { return "Slices"; }
};

// The new-project page; "pl" carries a production line draft (as JSON) to start from.
class ProjectsAddPath : public ProfileContentPath {
 public:
  ProjectsAddPath(ProfilePath profilePath, std::optional<nlohmann::ordered_json> productionLine,
                  bool isOrganizationScoped)
      : ProfileContentPath(std::move(profilePath)),
        productionLine_(std::move(productionLine)),
        isOrganizationScoped_(isOrganizationScoped) {}
  // "pl" decoded as a JSON object (anything else leaves no production line) and the owner
  // scope of the query.
  static ProjectsAddPath parseQuery(ProfilePath profilePath, const QueryParameters& query);

  // The production line's draft JSON, read by the project builder.
  const std::optional<nlohmann::ordered_json>& productionLine() const { return productionLine_; }
  bool isOrganizationScoped() const { return isOrganizationScoped_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "Add Project · " + displayName(); }

 protected:
  std::string analyticsScreenName() const override { return "Add project"; }

 private:
  std::optional<nlohmann::ordered_json> productionLine_;
  bool isOrganizationScoped_;
};

// --- project places ---------------------------------------------------------------------------

class ProjectsOverviewPath : public ProjectsContentPath {
 public:
  ProjectsOverviewPath(ProfilePath profilePath, std::string projectId, bool isOrganizationScoped = false)
      : ProjectsContentPath(std::move(profilePath), std::move(projectId), isOrganizationScoped) {}
  std::string fullUrl() const override { return projectFullUrl(); }
  std::string screenName() const override { return ownerAndProject(); }

 protected:
  std::string analyticsScreenName() const override { return "Project Overview"; }
};

class ProjectsIssuesPath : public ProjectsContentPath {
 public:
  ProjectsIssuesPath(ProfilePath profilePath, std::string projectId, bool isOrganizationScoped = false)
      : ProjectsContentPath(std::move(profilePath), std::move(projectId), isOrganizationScoped) {}
  std::string fullUrl() const override { return projectFullUrl("issues"); }
  std::string screenName() const override { return "Issues · " + ownerAndProject(); }

 protected:
  std::string analyticsScreenName() const override { return "Project Issues"; }
};

class ProjectsBillingPath : public ProjectsContentPath {
 public:
  ProjectsBillingPath(ProfilePath profilePath, std::string projectId, bool isOrganizationScoped = false)
      : ProjectsContentPath(std::move(profilePath), std::move(projectId), isOrganizationScoped) {}
  std::string fullUrl() const override { return projectFullUrl("budget"); }
  std::string screenName() const override { return "Budget · " + ownerAndProject(); }

 protected:
  std::string analyticsScreenName() const override { return "Project Billing"; }
};

class ProjectsPublishedViewPath : public ProjectsContentPath {
 public:
  ProjectsPublishedViewPath(ProfilePath profilePath, std::string projectId, bool isOrganizationScoped = false)
      : ProjectsContentPath(std::move(profilePath), std::move(projectId), isOrganizationScoped) {}
  std::string fullUrl() const override { return projectFullUrl("view"); }
  std::string screenName() const override { return "Published · " + ownerAndProject(); }

 protected:
  std::string analyticsScreenName() const override { return "Project Published View"; }
};

class ProjectsSettingsPath : public ProjectsContentPath {
 public:
  ProjectsSettingsPath(ProfilePath profilePath, std::string projectId, ProjectSettingsMenuId section,
                       bool isOrganizationScoped = false)
      : ProjectsContentPath(std::move(profilePath), std::move(projectId), isOrganizationScoped),
        section_(section) {}
  ProjectSettingsMenuId section() const { return section_; }
  std::string fullUrl() const override {
    return projectFullUrl("settings",
                          {{"section", ProjectSettingsMenuIdMapper::projectSettingsMenuIdToString(section_)}});
  }
  std::string screenName() const override { return "Settings · " + ownerAndProject(); }
  PageKey getGlobalKey() const override { return PageKey("ProjectsSettingsPath::" + projectId()); }

 protected:
  std::string analyticsScreenName() const override { return "Project Settings"; }
  std::vector<PropValue> props() const override {
    auto values = ProjectsContentPath::props();
    values.emplace_back(static_cast<std::int64_t>(section_));
    return values;
  }

 private:
  ProjectSettingsMenuId section_;
};

// --- draft project places ---------------------------------------------------------------------

class ProjectsDraftOverviewPath : public DraftProjectsContentPath {
 public:
  ProjectsDraftOverviewPath(ProfilePath profilePath, std::string draftProjectName,
                            bool isOrganizationScoped = false,
                            std::optional<bool> isPersonalScoped = std::nullopt)
      : DraftProjectsContentPath(std::move(profilePath), std::move(draftProjectName),
                                 isOrganizationScoped, isPersonalScoped) {}
  std::string fullUrl() const override { return draftProjectFullUrl(); }
  std::string screenName() const override { return "Draft · " + draftProjectName() + " · " + displayName(); }

 protected:
  std::string analyticsScreenName() const override { return "Project Draft Overview"; }
};

class ProjectsDraftEditPath : public DraftProjectsContentPath {
 public:
  ProjectsDraftEditPath(ProfilePath profilePath, std::string draftProjectName,
                        bool isOrganizationScoped = false,
                        std::optional<bool> isPersonalScoped = std::nullopt)
      : DraftProjectsContentPath(std::move(profilePath), std::move(draftProjectName),
                                 isOrganizationScoped, isPersonalScoped) {}
  std::string fullUrl() const override { return draftProjectFullUrl("edit"); }
  std::string screenName() const override { return "Edit Draft · " + draftProjectName() + " · " + displayName(); }

 protected:
  std::string analyticsScreenName() const override { return "Project Draft Edit"; }
};

class ProjectsDraftBillingPath : public DraftProjectsContentPath {
 public:
  ProjectsDraftBillingPath(ProfilePath profilePath, std::string draftProjectName,
                           bool isOrganizationScoped = false,
                           std::optional<bool> isPersonalScoped = std::nullopt)
      : DraftProjectsContentPath(std::move(profilePath), std::move(draftProjectName),
                                 isOrganizationScoped, isPersonalScoped) {}
  std::string fullUrl() const override { return draftProjectFullUrl("billing"); }
  std::string screenName() const override {
    return "Draft Billing · " + draftProjectName() + " · " + displayName();
  }

 protected:
  std::string analyticsScreenName() const override { return "Project Draft Billing"; }
};

class ProjectsDraftSettingsPath : public DraftProjectsContentPath {
 public:
  ProjectsDraftSettingsPath(ProfilePath profilePath, std::string draftProjectName,
                            ProjectSettingsMenuId section, bool isOrganizationScoped = false,
                            std::optional<bool> isPersonalScoped = std::nullopt)
      : DraftProjectsContentPath(std::move(profilePath), std::move(draftProjectName),
                                 isOrganizationScoped, isPersonalScoped),
        section_(section) {}
  ProjectSettingsMenuId section() const { return section_; }
  std::string fullUrl() const override {
    return draftProjectFullUrl(
        "settings", {{"section", ProjectSettingsMenuIdMapper::projectSettingsMenuIdToString(section_)}});
  }
  std::string screenName() const override {
    return "Draft Settings · " + draftProjectName() + " · " + displayName();
  }

 protected:
  std::string analyticsScreenName() const override { return "Project Draft Settings"; }
  std::vector<PropValue> props() const override {
    auto values = DraftProjectsContentPath::props();
    values.emplace_back(static_cast<std::int64_t>(section_));
    return values;
  }

 private:
  ProjectSettingsMenuId section_;
};

// --- slice places -----------------------------------------------------------------------------

class SliceOverviewPath : public SliceContentPath {
 public:
  SliceOverviewPath(ProfilePath profilePath, std::string sliceSlug,
                    std::optional<std::string> projectId = std::nullopt)
      : SliceContentPath(std::move(profilePath), std::move(sliceSlug)), projectId_(std::move(projectId)) {}
  const std::optional<std::string>& projectId() const { return projectId_; }
  std::string fullUrl() const override {
    QueryParameters query;
    if (projectId_) query.set("projectId", *projectId_);
    return sliceContentPath().query(query).build();
  }
  std::string screenName() const override { return "Slice " + sliceSlug() + " · " + displayName(); }

 protected:
  std::string analyticsScreenName() const override { return "Slice Overview"; }
  std::vector<PropValue> props() const override {
    auto values = SliceContentPath::props();
    values.emplace_back(projectId_ ? PropValue(*projectId_) : PropValue());
    return values;
  }

 private:
  std::optional<std::string> projectId_;
};

class SliceItemsPath : public SliceContentPath {
 public:
  SliceItemsPath(ProfilePath profilePath, std::string sliceSlug,
                 std::optional<std::string> projectId = std::nullopt,
                 std::optional<QueryParameters> queryParameters = std::nullopt)
      : SliceContentPath(std::move(profilePath), std::move(sliceSlug)),
        projectId_(std::move(projectId)),
        queryParameters_(std::move(queryParameters)) {}
  const std::optional<std::string>& projectId() const { return projectId_; }
  const std::optional<QueryParameters>& queryParameters() const { return queryParameters_; }
  std::string fullUrl() const override {
    QueryParameters query = queryParameters_.value_or(QueryParameters{});
    if (projectId_) query.set("projectId", *projectId_);
    return sliceContentPath().literal("/items").query(query).build();
  }
  std::string screenName() const override { return "Slice Items · " + sliceSlug() + " · " + displayName(); }

 protected:
  std::string analyticsScreenName() const override { return "Slice Items"; }

 private:
  std::optional<std::string> projectId_;
  std::optional<QueryParameters> queryParameters_;
};

struct SliceItemDetailsQuery {
  std::optional<std::string> projectId;
  std::optional<std::vector<std::string>> annotationUids;
  std::optional<common::QueryRect> viewport;
  std::optional<std::string> colorMode;
  std::optional<std::string> videoTimestamp;  // "t"
  std::optional<std::int64_t> page;
};

class SliceItemDetailsPath : public SliceContentPath {
 public:
  SliceItemDetailsPath(ProfilePath profilePath, std::string sliceSlug, common::Uuid sliceItemUid,
                       SliceItemDetailsQuery query = {})
      : SliceContentPath(std::move(profilePath), std::move(sliceSlug)),
        sliceItemUid_(sliceItemUid),
        query_(std::move(query)) {}
  const common::Uuid& sliceItemUid() const { return sliceItemUid_; }
  const SliceItemDetailsQuery& query() const { return query_; }
  std::string fullUrl() const override;
  std::string screenName() const override {
    return "Slice Item " + shortUid(sliceItemUid_.toString()) + " · " + sliceSlug();
  }
  // One page for every item of the slice: moving between items keeps the viewer.
  PageKey getGlobalKey() const override {
    return PageKey("SliceItemDetails: /@" + profileName() + " -> " + sliceSlug());
  }
  PageSessionTrackerScreenInfo::Properties analyticsProps() const override {
    auto properties = SliceContentPath::analyticsProps();
    properties.emplace_back("sliceItemUid", sliceItemUid_.toString());
    return properties;
  }

 protected:
  std::string analyticsScreenName() const override { return "Slice Item Details"; }

 private:
  common::Uuid sliceItemUid_;
  SliceItemDetailsQuery query_;
};

}  // namespace varnook::routing
