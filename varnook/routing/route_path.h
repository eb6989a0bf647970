#pragma once
// Every place the application can show is an immutable, value-equal route. The navigation state
// is a stack of them, printed as addresses and turned into pages by their keys.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "varnook/common/query_parameters.h"
#include "varnook/routing/page_content/page_session_tracker_screen_info.h"
#include "varnook/routing/route_user.h"

namespace varnook::routing {

using common::QueryParameters;

// One value that decides the equality of a route.
using PropValue = std::variant<std::monostate, bool, std::int64_t, std::string,
                               std::vector<std::string>, QueryParameters>;

// The key of the page that shows a route: equal keys are the same page. Copies share their
// text, so the canonical object handed out by `pageIdentity` can also be compared by identity.
class PageKey {
 public:
  explicit PageKey(std::string text);

  const std::string& text() const { return *text_; }
  bool isSameObject(const PageKey& other) const { return text_ == other.text_; }
  bool operator==(const PageKey& other) const {
    return text_ == other.text_ || *text_ == *other.text_;
  }
  std::size_t hash() const;

 private:
  std::shared_ptr<const std::string> text_;
};

class RoutePath {
 public:
  virtual ~RoutePath() = default;

  // The canonical address: an absolute path (a few demo pages print a relative one) with the
  // query when the route carries query values.
  virtual std::string fullUrl() const = 0;
  // The address handed to the location and history; routes acting for a work unit print its
  // short link here.
  virtual std::string browserUrl() const;
  virtual std::string screenName() const = 0;
  // Default: the screen name with no properties.
  virtual PageSessionTrackerScreenInfo screenInfoForAnalytics() const;
  // Default: the class and the equality values, so equal routes share a page.
  virtual PageKey getGlobalKey() const;
  // The first key object ever seen equal to `getGlobalKey()`.
  PageKey pageIdentity() const;

  bool equals(const RoutePath& other) const;
  std::size_t hash() const;

  // Readable class name, e.g. "LoginPath".
  std::string className() const;
  // "LoginPath(/login)", for messages and test output.
  std::string debugString() const;

 protected:
  RoutePath() = default;
  RoutePath(const RoutePath&) = default;
  RoutePath& operator=(const RoutePath&) = default;

  // The values that decide equality; every list starts with `fullUrl()`.
  virtual std::vector<PropValue> props() const;
};

using RoutePathPtr = std::shared_ptr<const RoutePath>;

bool operator==(const RoutePath& a, const RoutePath& b);

// For containers keyed by route value.
struct RoutePathPtrHash {
  std::size_t operator()(const RoutePathPtr& path) const { return path ? path->hash() : 0; }
};
struct RoutePathPtrEqual {
  bool operator()(const RoutePathPtr& a, const RoutePathPtr& b) const {
    return a == b || (a && b && a->equals(*b));
  }
};
struct PageKeyHash {
  std::size_t operator()(const PageKey& key) const { return key.hash(); }
};

// Builds a printed address: literal text as it is, field values as escaped path segments, then
// the query. A field that is empty at the very end gets one more "/", because the parser drops
// a single trailing "/".
class AddressBuilder {
 public:
  explicit AddressBuilder(std::string_view literal = {}) : out_(literal) {}
  AddressBuilder& literal(std::string_view text);
  AddressBuilder& segment(std::string_view value);
  AddressBuilder& query(const QueryParameters& parameters);
  std::string build();

 private:
  std::string out_;
  bool endsWithEmptyField_ = false;
  bool hasQuery_ = false;
};

// ---------------------------------------------------------------------------------------------
// The profile route and the bases of places that live under a profile or organization.

// A user or organization: /@{profileName}. The name is a handle or "uid-" and a user's UUID.
class ProfilePath : public RoutePath {
 public:
  explicit ProfilePath(std::string profileName) : profileName_(std::move(profileName)) {}

  // The profile of the signed-in user; throws std::logic_error when nobody is signed in or the
  // user has neither a usable handle nor a UUID.
  static ProfilePath withCurrentUser(const std::optional<RouteUser>& user);

  const std::string& profileName() const { return profileName_; }
  // The name up to its first "@".
  std::string displayName() const;

  std::string fullUrl() const override;
  std::string screenName() const override { return displayName(); }
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override;

 protected:
  std::vector<PropValue> props() const override;

 private:
  std::string profileName_;
};

class ProfileContentPath : public RoutePath {
 public:
  const ProfilePath& profilePath() const { return profilePath_; }
  const std::string& profileName() const { return profilePath_.profileName(); }
  std::string displayName() const { return profilePath_.displayName(); }
  // The analytics properties of the place; subclasses add theirs after their base's.
  virtual PageSessionTrackerScreenInfo::Properties analyticsProps() const;
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override;

 protected:
  explicit ProfileContentPath(ProfilePath profilePath) : profilePath_(std::move(profilePath)) {}
  std::vector<PropValue> props() const override;
  // Analytics screen name; the properties are `analyticsProps()`.
  virtual std::string analyticsScreenName() const { return screenName(); }
  // "/@{profileName}" as a builder to continue.
  AddressBuilder profileAddress() const;

 private:
  ProfilePath profilePath_;
};

struct DatasetId {
  std::string owner;
  std::string slug;
  bool operator==(const DatasetId&) const = default;
};

class DatasetContentPath : public ProfileContentPath {
 public:
  const std::string& datasetSlug() const { return datasetSlug_; }
  DatasetId datasetId() const { return {profileName(), datasetSlug_}; }
  PageSessionTrackerScreenInfo::Properties analyticsProps() const override;

 protected:
  DatasetContentPath(ProfilePath profilePath, std::string datasetSlug)
      : ProfileContentPath(std::move(profilePath)), datasetSlug_(std::move(datasetSlug)) {}
  std::vector<PropValue> props() const override;
  // /@{profileName}/datasets/{datasetSlug}
  AddressBuilder datasetContentUrl() const;
  // "{displayName}/{datasetSlug}", the tail of most dataset screen names.
  std::string ownerAndSlug() const { return displayName() + "/" + datasetSlug_; }

 private:
  std::string datasetSlug_;
};

class SliceContentPath : public ProfileContentPath {
 public:
  const std::string& sliceSlug() const { return sliceSlug_; }
  PageSessionTrackerScreenInfo::Properties analyticsProps() const override;

 protected:
  SliceContentPath(ProfilePath profilePath, std::string sliceSlug)
      : ProfileContentPath(std::move(profilePath)), sliceSlug_(std::move(sliceSlug)) {}
  std::vector<PropValue> props() const override;
  // /@{profileName}/slices/{sliceSlug}
  AddressBuilder sliceContentPath() const;

 private:
  std::string sliceSlug_;
};

class ProjectsContentPath : public ProfileContentPath {
 public:
  const std::string& projectId() const { return projectId_; }
  bool isOrganizationScoped() const { return isOrganizationScoped_; }
  PageSessionTrackerScreenInfo::Properties analyticsProps() const override;
  // /@{profileName}/projects/{projectId}[/suffix] with the query plus "owner" = "organization"
  // for organization-scoped projects.
  std::string projectFullUrl(std::optional<std::string_view> suffix = std::nullopt,
                             const QueryParameters& queryParameters = {}) const;

 protected:
  ProjectsContentPath(ProfilePath profilePath, std::string projectId, bool isOrganizationScoped)
      : ProfileContentPath(std::move(profilePath)),
        projectId_(std::move(projectId)),
        isOrganizationScoped_(isOrganizationScoped) {}
  std::vector<PropValue> props() const override;
  // "{displayName}/{projectId}"
  std::string ownerAndProject() const { return displayName() + "/" + projectId_; }

 private:
  std::string projectId_;
  bool isOrganizationScoped_;
};

class DraftProjectsContentPath : public ProfileContentPath {
 public:
  const std::string& draftProjectName() const { return draftProjectName_; }
  bool isOrganizationScoped() const { return isOrganizationScoped_; }
  bool isPersonalScoped() const { return isPersonalScoped_; }
  PageSessionTrackerScreenInfo::Properties analyticsProps() const override;
  // /@{profileName}/projects-draft/{draftProjectName}[/suffix] with the query plus the owner
  // scope ("organization" or "personal").
  std::string draftProjectFullUrl(std::optional<std::string_view> suffix = std::nullopt,
                                  const QueryParameters& queryParameters = {}) const;

 protected:
  // Without `isPersonalScoped` a draft is personal exactly when it is not organization-scoped.
  DraftProjectsContentPath(ProfilePath profilePath, std::string draftProjectName,
                           bool isOrganizationScoped, std::optional<bool> isPersonalScoped)
      : ProfileContentPath(std::move(profilePath)),
        draftProjectName_(std::move(draftProjectName)),
        isOrganizationScoped_(isOrganizationScoped),
        isPersonalScoped_(isPersonalScoped.value_or(!isOrganizationScoped)) {}
  std::vector<PropValue> props() const override;

 private:
  std::string draftProjectName_;
  bool isOrganizationScoped_;
  bool isPersonalScoped_;
};

class OrganizationContentPath : public RoutePath {
 public:
  const std::string& organizationSlug() const { return organizationSlug_; }
  virtual PageSessionTrackerScreenInfo::Properties analyticsProps() const;
  PageSessionTrackerScreenInfo screenInfoForAnalytics() const override;

 protected:
  explicit OrganizationContentPath(std::string organizationSlug)
      : organizationSlug_(std::move(organizationSlug)) {}
  std::vector<PropValue> props() const override;
  virtual std::string analyticsScreenName() const { return screenName(); }
  // /@{organizationSlug}
  AddressBuilder orgContentUrl() const;

 private:
  std::string organizationSlug_;
};

// Page keys shared by the dataset pages: the three episode and sequence lists of one dataset
// are one page, and so are its issue views.
std::string datasetSequencesTabGlobalKey(const DatasetContentPath& path);
std::string datasetSequenceDetailGlobalKey(const DatasetContentPath& path, std::string_view uid);
std::string datasetIssuesTabGlobalKey(const DatasetContentPath& path);

// The first six characters of a uid (all of a shorter one), as screen names show it.
std::string shortUid(std::string_view uid);

}  // namespace varnook::routing
