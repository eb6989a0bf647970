#pragma once
// The shell's top-level places: sign-in, home, settings, staff pages, tools and demonstrations.
// Places under a profile, organization, dataset, project or slice are in routes/.
#include <optional>
#include <string>
#include <vector>

#include "varnook/common/settings_menu_ids.h"
#include "varnook/common/uuid_text.h"
#include "varnook/routing/route_path.h"

namespace varnook::routing {

// A place with a fixed address, screen name and analytics screen, recording no properties.
#define VARNOOK_FIXED_ROUTE(Name, address, screen, analytics)                        \
  class Name : public RoutePath {                                                    \
   public:                                                                           \
    std::string fullUrl() const override { return address; }                         \
    std::string screenName() const override { return screen; }                       \
    PageSessionTrackerScreenInfo screenInfoForAnalytics() const override {           \
      return {analytics, {}};                                                        \
    }                                                                                \
  }

class HomePath : public RoutePath {
 public:
  std::string fullUrl() const override { return "/"; }
  std::string screenName() const override { return "Ostrel"; }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override { return {"Home", {}}; }
};

// The coworker's sessions home: the home page under its own address.
class SessionsHomePath : public HomePath {
 public:
  std::string fullUrl() const override { return "/sessions"; }
};

class LoginPath : public RoutePath {
 public:
  explicit LoginPath(std::optional<std::string> redirectPath = std::nullopt)
      : redirectPath_(std::move(redirectPath).value_or(std::string())) {}

  // Login that comes back to the route's browser address, else to the fallback, else nowhere.
  static LoginPath redirectingTo(const RoutePath* route,
                                 std::optional<std::string> fallback = std::nullopt);

  const std::string& redirectPath() const { return redirectPath_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "Login"; }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override { return {"Login", {}}; }

 protected:
  std::string addressWithRedirect(std::string_view path) const;

 private:
  std::string redirectPath_;
};

class CoworkerPath : public LoginPath {
 public:
  explicit CoworkerPath(std::optional<std::string> redirectPath = std::nullopt)
      : LoginPath(std::move(redirectPath)) {}
  static CoworkerPath redirectingTo(const RoutePath* route,
                                    std::optional<std::string> fallback = std::nullopt);

  std::string fullUrl() const override { return addressWithRedirect("/coworker"); }
  std::string screenName() const override { return "Coworker Login"; }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override { return {"Coworker", {}}; }
};

VARNOOK_FIXED_ROUTE(CoworkerCollectionPath, "/coworker/collection", "Find a task",
                    "Coworker Task Finder");
VARNOOK_FIXED_ROUTE(HandlePickerPath, "/onboarding/username", "Choose Username", "Choose Username");
VARNOOK_FIXED_ROUTE(ValidateEmailPath, "/validate-email", "Validate Email", "Validate Email");
VARNOOK_FIXED_ROUTE(OrganizationManagementPath, "/organizations", "Organization Management",
                    "Organization Management");
VARNOOK_FIXED_ROUTE(TroubleshootPath, "/troubleshoot", "System Diagnostics", "System Diagnostics");

class WaitListPath : public RoutePath {
 public:
  std::string fullUrl() const override { return "/waitlist"; }
  std::string screenName() const override { return "Waitlist"; }

 protected:
  std::vector<PropValue> props() const override { return {fullUrl(), std::string()}; }
};

// The place shown for an address that names no place; `from` is that address.
class UnknownPath : public RoutePath {
 public:
  explicit UnknownPath(std::string from) : from_(std::move(from)) {}
  const std::string& from() const { return from_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "404 Not Found"; }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override { return {"404", {}}; }

 private:
  std::string from_;
};

class SettingsPath : public RoutePath {
 public:
  explicit SettingsPath(common::PersonalSettingsMenuId section) : section_(section) {}
  common::PersonalSettingsMenuId section() const { return section_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "Settings"; }

 protected:
  std::vector<PropValue> props() const override;

 private:
  common::PersonalSettingsMenuId section_;
};

class ArticlePath : public RoutePath {
 public:
  explicit ArticlePath(std::string uid) : uid_(std::move(uid)) {}
  const std::string& uid() const { return uid_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "Article · " + uid_; }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override {
    return {"Article", {{"uid", uid_}}};
  }

 private:
  std::string uid_;
};

// Base of places whose only field is an optional query map; an empty map counts as none, so
// a place reads back equal from its own address.
class QueryMapRoutePath : public RoutePath {
 public:
  const std::optional<QueryParameters>& queryParameters() const { return queryParameters_; }

 protected:
  explicit QueryMapRoutePath(std::optional<QueryParameters> queryParameters);
  std::string addressWith(std::string_view path) const;
  std::vector<PropValue> props() const override;

 private:
  std::optional<QueryParameters> queryParameters_;
};

class DatasetsPublicPath : public QueryMapRoutePath {
 public:
  explicit DatasetsPublicPath(std::optional<QueryParameters> queryParameters = std::nullopt)
      : QueryMapRoutePath(std::move(queryParameters)) {}
  std::string fullUrl() const override { return addressWith("/datasets/"); }
  std::string screenName() const override { return "Public Datasets"; }
  PageKey getGlobalKey() const override { return PageKey("DatasetsPublicPath"); }
};

class PapersPath : public QueryMapRoutePath {
 public:
  explicit PapersPath(std::optional<QueryParameters> queryParameters = std::nullopt)
      : QueryMapRoutePath(std::move(queryParameters)) {}
  std::string fullUrl() const override { return addressWith("/papers/"); }
  std::string screenName() const override { return "Papers"; }
  PageKey getGlobalKey() const override { return PageKey("PapersPath"); }
};

class BenchmarkPath : public QueryMapRoutePath {
 public:
  explicit BenchmarkPath(std::optional<QueryParameters> queryParameters = std::nullopt)
      : QueryMapRoutePath(std::move(queryParameters)) {}
  std::string fullUrl() const override { return addressWith("/benchmark"); }
  std::string screenName() const override { return "WebGPU Benchmark"; }

 protected:
  // Only the address decides equality here.
  std::vector<PropValue> props() const override { return RoutePath::props(); }
};

class LearningModuleDetailsPath : public RoutePath {
 public:
  explicit LearningModuleDetailsPath(std::string moduleIdentifier)
      : moduleIdentifier_(std::move(moduleIdentifier)) {}
  const std::string& moduleIdentifier() const { return moduleIdentifier_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "Learning Module · " + moduleIdentifier_; }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override {
    return {"Learning Module", {{"moduleIdentifier", moduleIdentifier_}}};
  }

 protected:
  std::vector<PropValue> props() const override { return {fullUrl(), moduleIdentifier_}; }

 private:
  std::string moduleIdentifier_;
};

class LearningLessonDetailsPath : public RoutePath {
 public:
  explicit LearningLessonDetailsPath(std::string lessonIdentifier)
      : lessonIdentifier_(std::move(lessonIdentifier)) {}
  const std::string& lessonIdentifier() const { return lessonIdentifier_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "Lesson · " + lessonIdentifier_; }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override {
    return {"Learning Lesson", {{"lessonIdentifier", lessonIdentifier_}}};
  }

 protected:
  std::vector<PropValue> props() const override { return {fullUrl(), lessonIdentifier_}; }

 private:
  std::string lessonIdentifier_;
};

class SessionDetailsPath : public RoutePath {
 public:
  explicit SessionDetailsPath(common::Uuid sessionUid) : sessionUid_(sessionUid) {}
  const common::Uuid& sessionUid() const { return sessionUid_; }
  std::string fullUrl() const override { return "/sessions/" + sessionUid_.toString(); }
  std::string screenName() const override { return "Session · " + sessionUid_.toString(); }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override {
    return {"Session Info", {{"sessionUid", sessionUid_.toString()}}};
  }

 protected:
  std::vector<PropValue> props() const override { return {fullUrl(), sessionUid_.toString()}; }

 private:
  common::Uuid sessionUid_;
};

class InvitationAcceptPath : public RoutePath {
 public:
  explicit InvitationAcceptPath(std::string invitationUid) : invitationUid_(std::move(invitationUid)) {}
  const std::string& invitationUid() const { return invitationUid_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "Accept Invitation"; }

 protected:
  std::vector<PropValue> props() const override { return {fullUrl(), invitationUid_}; }

 private:
  std::string invitationUid_;
};

// --- staff analytics pages --------------------------------------------------------------------

VARNOOK_FIXED_ROUTE(AnalyticsDashboardPath, "/analytics", "Analytics", "Analytics Dashboard");
VARNOOK_FIXED_ROUTE(AnalyticsActiveUsersPath, "/analytics/active-users", "Analytics · Active Users",
                    "Analytics Active Users");
VARNOOK_FIXED_ROUTE(AnalyticsEngagementPath, "/analytics/engagement", "Analytics · Engagement",
                    "Analytics Engagement");
VARNOOK_FIXED_ROUTE(AnalyticsHeatmapPath, "/analytics/heatmap", "Activity Heatmap",
                    "Analytics Heatmap");

class AnalyticsSessionReplayPath : public RoutePath {
 public:
  AnalyticsSessionReplayPath(std::optional<std::int64_t> user, std::optional<std::string> date)
      : user_(user), date_(std::move(date)) {}
  const std::optional<std::int64_t>& user() const { return user_; }
  const std::optional<std::string>& date() const { return date_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "Analytics · Session Replay"; }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override {
    return {"Analytics Session Replay", {}};
  }

 protected:
  std::vector<PropValue> props() const override;

 private:
  std::optional<std::int64_t> user_;
  std::optional<std::string> date_;
};

// --- tools, viewers and demonstration pages ---------------------------------------------------

VARNOOK_FIXED_ROUTE(PolygonEditorDemoPath, "polygon_demo", "Polygon Editor Demo",
                    "Polygon Editor Demo");
VARNOOK_FIXED_ROUTE(MultiWindowsDemoPath, "windows_demo", "Windows Demo", "Windows Demo");
VARNOOK_FIXED_ROUTE(OlfViewerPath, "olf", "OLF Viewer", "OLF Viewer");
VARNOOK_FIXED_ROUTE(RrdViewerPath, "/rrd", "RRD Inspector", "RRD Inspector");
VARNOOK_FIXED_ROUTE(WebGpuPocPath, "/webgpu_poc", "WebGPU POC", "WebGPU POC");
VARNOOK_FIXED_ROUTE(ImageSegmentationEditorPath, "/semseg", "Image Segmentation Editor",
                    "Image Segmentation Editor");
VARNOOK_FIXED_ROUTE(SampleBoardPath, "/board_sample", "Board Sample", "Board Sample");
VARNOOK_FIXED_ROUTE(SampleProjectBlockPath, "/board_project_block", "Project Block Sample",
                    "Project Block Sample");
VARNOOK_FIXED_ROUTE(ScrollablePageFrameDemoPath, "/page_frame_scrollable",
                    "Scrollable Page Frame Demo", "Scrollable Page Frame Demo");
VARNOOK_FIXED_ROUTE(NonScrollablePageFrameDemoPath, "/page_frame_non_scrollable",
                    "Non-Scrollable Page Frame Demo", "Non-Scrollable Page Frame Demo");

class McapViewerDemoPath : public RoutePath {
 public:
  McapViewerDemoPath(std::optional<std::string> url = std::nullopt,
                     std::optional<std::string> path = std::nullopt,
                     std::optional<std::string> file = std::nullopt,
                     std::optional<std::string> layout = std::nullopt)
      : url_(std::move(url)), path_(std::move(path)), file_(std::move(file)), layout_(std::move(layout)) {}
  const std::optional<std::string>& url() const { return url_; }
  const std::optional<std::string>& path() const { return path_; }
  const std::optional<std::string>& file() const { return file_; }
  const std::optional<std::string>& layout() const { return layout_; }
  // Only the first present of url, path and file is printed: one source at a time.
  std::string fullUrl() const override;
  std::string screenName() const override { return "MCAP Viewer"; }

 private:
  std::optional<std::string> url_, path_, file_, layout_;
};

class GaussianSplatDemo3dPath : public RoutePath {
 public:
  explicit GaussianSplatDemo3dPath(bool useWebGpu = false, bool useWebGpuRender = false)
      : useWebGpu_(useWebGpu), useWebGpuRender_(useWebGpuRender) {}
  bool useWebGpu() const { return useWebGpu_; }
  bool useWebGpuRender() const { return useWebGpuRender_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "Gaussian Splats Demo"; }

 private:
  bool useWebGpu_, useWebGpuRender_;
};

class ReviewPlaybackPlaygroundPath : public RoutePath {
 public:
  ReviewPlaybackPlaygroundPath(std::optional<std::string> manifest = std::nullopt,
                               std::optional<std::string> res = std::nullopt,
                               std::optional<std::vector<std::string>> lenses = std::nullopt)
      : manifest_(std::move(manifest)), res_(std::move(res)), lenses_(std::move(lenses)) {}
  // "manifest" and "res" as given; "lenses" split at "," without empty pieces.
  static ReviewPlaybackPlaygroundPath fromQuery(const QueryParameters& query);

  const std::optional<std::string>& manifest() const { return manifest_; }
  const std::optional<std::string>& res() const { return res_; }
  const std::optional<std::vector<std::string>>& lenses() const { return lenses_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "Review Playback Playground"; }

 private:
  std::optional<std::string> manifest_, res_;
  std::optional<std::vector<std::string>> lenses_;
};

class WidgetbookPath : public RoutePath {
 public:
  explicit WidgetbookPath(std::optional<std::string> id = std::nullopt) : id_(std::move(id)) {}
  const std::optional<std::string>& id() const { return id_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "Widgetbook"; }

 private:
  std::optional<std::string> id_;
};

// --- places outside the profile address space -------------------------------------------------

class OrgSettingsPath : public RoutePath {
 public:
  OrgSettingsPath(std::string organizationSlug, common::OrgSettingsMenuId section)
      : organizationSlug_(std::move(organizationSlug)), section_(section) {}
  const std::string& organizationSlug() const { return organizationSlug_; }
  common::OrgSettingsMenuId section() const { return section_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "Organization Settings"; }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override {
    return {"Organization Settings", {{"organizationSlug", organizationSlug_}}};
  }
  PageKey getGlobalKey() const override { return PageKey("OrgSettingsPath: " + organizationSlug_); }

 private:
  std::string organizationSlug_;
  common::OrgSettingsMenuId section_;
};

class PracticeTaskPath : public RoutePath {
 public:
  explicit PracticeTaskPath(std::string practiceTaskUid) : practiceTaskUid_(std::move(practiceTaskUid)) {}
  const std::string& practiceTaskUid() const { return practiceTaskUid_; }
  std::string fullUrl() const override;
  std::string screenName() const override { return "Practice Task · " + shortUid(practiceTaskUid_); }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override {
    return {"Practice Task", {{"practiceTaskUid", practiceTaskUid_}}};
  }

 private:
  std::string practiceTaskUid_;
};

class WorkBatchPath : public RoutePath {
 public:
  explicit WorkBatchPath(common::Uuid workBatchUid) : workBatchUid_(workBatchUid) {}
  const common::Uuid& workBatchUid() const { return workBatchUid_; }
  std::string fullUrl() const override { return "/wb/" + workBatchUid_.toString(); }
  std::string screenName() const override { return "Work Batch · " + shortUid(workBatchUid_.toString()); }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override {
    return {"Work Batch", {{"workBatchUid", workBatchUid_.toString()}}};
  }

 private:
  common::Uuid workBatchUid_;
};

class WorkUnitShortLinkPath : public RoutePath {
 public:
  explicit WorkUnitShortLinkPath(common::Uuid workUnitUid) : workUnitUid_(workUnitUid) {}
  // The short link of a work unit: "/wu/" + uid.
  static std::string urlFor(const common::Uuid& workUnitUid) { return "/wu/" + workUnitUid.toString(); }
  const common::Uuid& workUnitUid() const { return workUnitUid_; }
  std::string fullUrl() const override { return urlFor(workUnitUid_); }
  std::string screenName() const override { return "Work Unit · " + shortUid(workUnitUid_.toString()); }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override {
    return {"Work Unit", {{"workUnitUid", workUnitUid_.toString()}}};
  }

 private:
  common::Uuid workUnitUid_;
};

}  // namespace varnook::routing
