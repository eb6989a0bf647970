#include "varnook/routing/route_path.h"

#include <cxxabi.h>

#include <algorithm>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

#include "varnook/common/uri_text.h"
#include "varnook/common/uuid_text.h"

namespace varnook::routing {
namespace {

std::size_t mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t hashProp(const PropValue& value) {
  return std::visit(
      [](const auto& v) -> std::size_t {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return 0x5a5a;
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          std::size_t seed = v.size();
          for (const auto& item : v) seed = mix(seed, std::hash<std::string>{}(item));
          return seed;
        } else if constexpr (std::is_same_v<T, QueryParameters>) {
          return v.hash();
        } else {
          return std::hash<T>{}(v);
        }
      },
      value);
}

// Length-prefixed, so different value lists never give the same key text.
void appendKeyPart(std::string& out, std::string_view text) {
  out += std::to_string(text.size());
  out.push_back(':');
  out.append(text);
}

void appendPropKey(std::string& out, const PropValue& value) {
  out.push_back(static_cast<char>('0' + value.index()));
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
        } else if constexpr (std::is_same_v<T, bool>) {
          out.push_back(v ? 't' : 'f');
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          appendKeyPart(out, std::to_string(v));
        } else if constexpr (std::is_same_v<T, std::string>) {
          appendKeyPart(out, v);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          appendKeyPart(out, std::to_string(v.size()));
          for (const auto& item : v) appendKeyPart(out, item);
        } else {
          // Order-insensitive like the parameters' equality: keys in sorted order.
          std::vector<const QueryParameters::Entry*> entries;
          for (const auto& entry : v.entries()) entries.push_back(&entry);
          std::sort(entries.begin(), entries.end(),
                    [](const auto* a, const auto* b) { return a->first < b->first; });
          appendKeyPart(out, std::to_string(entries.size()));
          for (const auto* entry : entries) {
            appendKeyPart(out, entry->first);
            appendKeyPart(out, std::to_string(entry->second.size()));
            for (const auto& item : entry->second) appendKeyPart(out, item);
          }
        }
      },
      value);
}

std::string demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  std::string result = status == 0 && demangled ? demangled.get() : name;
  if (const std::size_t colons = result.rfind("::"); colons != std::string::npos) {
    result.erase(0, colons + 2);
  }
  return result;
}

}  // namespace

PageKey::PageKey(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}

std::size_t PageKey::hash() const { return std::hash<std::string>{}(*text_); }

std::string RoutePath::browserUrl() const { return fullUrl(); }

PageSessionTrackerScreenInfo RoutePath::screenInfoForAnalytics() const {
  return {screenName(), {}};
}

std::vector<PropValue> RoutePath::props() const { return {fullUrl()}; }

PageKey RoutePath::getGlobalKey() const {
  std::string key = className();
  key.push_back('|');
  for (const auto& value : props()) appendPropKey(key, value);
  return PageKey(std::move(key));
}

PageKey RoutePath::pageIdentity() const {
  // Grows with every distinct page visited in the process; keys are short texts.
  static std::mutex mutex;
  static std::unordered_map<std::string, PageKey>* canonicalPageKeys =
      new std::unordered_map<std::string, PageKey>();
  PageKey key = getGlobalKey();
  std::lock_guard lock(mutex);
  auto [it, inserted] = canonicalPageKeys->try_emplace(key.text(), key);
  return it->second;
}

bool RoutePath::equals(const RoutePath& other) const {
  if (this == &other) return true;
  return typeid(*this) == typeid(other) && props() == other.props();
}

std::size_t RoutePath::hash() const {
  std::size_t seed = typeid(*this).hash_code();
  for (const auto& value : props()) seed = mix(seed, hashProp(value));
  return seed;
}

std::string RoutePath::className() const { return demangle(typeid(*this).name()); }

std::string RoutePath::debugString() const { return className() + "(" + fullUrl() + ")"; }

bool operator==(const RoutePath& a, const RoutePath& b) { return a.equals(b); }

AddressBuilder& AddressBuilder::literal(std::string_view text) {
  out_.append(text);
  if (!text.empty()) endsWithEmptyField_ = false;
  return *this;
}

AddressBuilder& AddressBuilder::segment(std::string_view value) {
  common::appendPathSegment(out_, value);
  endsWithEmptyField_ = value.empty();
  return *this;
}

AddressBuilder& AddressBuilder::query(const QueryParameters& parameters) {
  if (!parameters.empty()) {
    common::appendQuery(out_, parameters);
    hasQuery_ = true;
  }
  return *this;
}

std::string AddressBuilder::build() {
  if (!hasQuery_ && endsWithEmptyField_ && !out_.empty() && out_.back() == '/') out_.push_back('/');
  return std::move(out_);
}

// --- ProfilePath ------------------------------------------------------------------------------

ProfilePath ProfilePath::withCurrentUser(const std::optional<RouteUser>& user) {
  if (!user) {
    throw std::logic_error(
        "ProfilePath.withCurrentUser called with no authenticated user. Ensure this factory is "
        "only called after authentication is complete.");
  }
  auto token = userProfileRouteToken(*user);
  if (!token) throw std::logic_error("ProfilePath.withCurrentUser requires a routable user handle or UID.");
  return ProfilePath(std::move(*token));
}

std::string ProfilePath::displayName() const {
  const std::size_t at = profileName_.find('@');
  return at == std::string::npos ? profileName_ : profileName_.substr(0, at);
}

std::string ProfilePath::fullUrl() const { return AddressBuilder("/@").segment(profileName_).build(); }

PageSessionTrackerScreenInfo ProfilePath::screenInfoForAnalytics() const {
  return {"Profile Info", {{"profileName", profileName_}}};
}

std::vector<PropValue> ProfilePath::props() const { return {fullUrl(), profileName_}; }

// --- bases ------------------------------------------------------------------------------------

PageSessionTrackerScreenInfo::Properties ProfileContentPath::analyticsProps() const {
  return {{"profileName", profileName()}};
}

PageSessionTrackerScreenInfo ProfileContentPath::screenInfoForAnalytics() const {
  return {analyticsScreenName(), analyticsProps()};
}

std::vector<PropValue> ProfileContentPath::props() const {
  auto values = RoutePath::props();
  values.emplace_back(profileName());
  return values;
}

AddressBuilder ProfileContentPath::profileAddress() const {
  AddressBuilder builder("/@");
  builder.segment(profileName());
  return builder;
}

PageSessionTrackerScreenInfo::Properties DatasetContentPath::analyticsProps() const {
  auto properties = ProfileContentPath::analyticsProps();
  properties.emplace_back("datasetSlug", datasetSlug_);
  return properties;
}

std::vector<PropValue> DatasetContentPath::props() const {
  auto values = ProfileContentPath::props();
  values.emplace_back(datasetSlug_);
  return values;
}

AddressBuilder DatasetContentPath::datasetContentUrl() const {
  auto builder = profileAddress();
  builder.literal("/datasets/").segment(datasetSlug_);
  return builder;
}

PageSessionTrackerScreenInfo::Properties SliceContentPath::analyticsProps() const {
  auto properties = ProfileContentPath::analyticsProps();
  properties.emplace_back("sliceSlug", sliceSlug_);
  return properties;
}

std::vector<PropValue> SliceContentPath::props() const {
  auto values = ProfileContentPath::props();
  values.emplace_back(sliceSlug_);
  return values;
}

AddressBuilder SliceContentPath::sliceContentPath() const {
  auto builder = profileAddress();
  builder.literal("/slices/").segment(sliceSlug_);
  return builder;
}

PageSessionTrackerScreenInfo::Properties ProjectsContentPath::analyticsProps() const {
  auto properties = ProfileContentPath::analyticsProps();
  properties.emplace_back("projectId", projectId_);
  return properties;
}

std::vector<PropValue> ProjectsContentPath::props() const {
  auto values = ProfileContentPath::props();
  values.emplace_back(projectId_);
  values.emplace_back(isOrganizationScoped_);
  return values;
}

std::string ProjectsContentPath::projectFullUrl(std::optional<std::string_view> suffix,
                                                const QueryParameters& queryParameters) const {
  QueryParameters query = queryParameters;
  if (isOrganizationScoped_) query.set("owner", "organization");
  auto builder = profileAddress();
  builder.literal("/projects/").segment(projectId_);
  if (suffix) builder.literal("/").literal(*suffix);
  return builder.query(query).build();
}

PageSessionTrackerScreenInfo::Properties DraftProjectsContentPath::analyticsProps() const {
  auto properties = ProfileContentPath::analyticsProps();
  properties.emplace_back("draftProjectName", draftProjectName_);
  return properties;
}

std::vector<PropValue> DraftProjectsContentPath::props() const {
  auto values = ProfileContentPath::props();
  values.emplace_back(draftProjectName_);
  values.emplace_back(isOrganizationScoped_);
  values.emplace_back(isPersonalScoped_);
  return values;
}

std::string DraftProjectsContentPath::draftProjectFullUrl(
    std::optional<std::string_view> suffix, const QueryParameters& queryParameters) const {
  QueryParameters query = queryParameters;
  if (isOrganizationScoped_) {
    query.set("owner", "organization");
  } else if (isPersonalScoped_) {
    query.set("owner", "personal");
  }
  auto builder = profileAddress();
  builder.literal("/projects-draft/").segment(draftProjectName_);
  if (suffix) builder.literal("/").literal(*suffix);
  return builder.query(query).build();
}

PageSessionTrackerScreenInfo::Properties OrganizationContentPath::analyticsProps() const {
  return {{"organizationSlug", organizationSlug_}};
}

PageSessionTrackerScreenInfo OrganizationContentPath::screenInfoForAnalytics() const {
  return {analyticsScreenName(), analyticsProps()};
}

std::vector<PropValue> OrganizationContentPath::props() const {
  auto values = RoutePath::props();
  values.emplace_back(organizationSlug_);
  return values;
}

AddressBuilder OrganizationContentPath::orgContentUrl() const {
  AddressBuilder builder("/@");
  builder.segment(organizationSlug_);
  return builder;
}

std::string datasetSequencesTabGlobalKey(const DatasetContentPath& path) {
  return "Dataset Sequences: " + path.displayName() + " -> " + path.datasetSlug();
}

std::string datasetSequenceDetailGlobalKey(const DatasetContentPath& path, std::string_view uid) {
  return "Dataset Sequence Details: /@" + path.profileName() + " -> " + path.datasetSlug() +
         " -> " + std::string(uid);
}

std::string datasetIssuesTabGlobalKey(const DatasetContentPath& path) {
  return "Dataset Issues: " + path.displayName() + " -> " + path.datasetSlug();
}

std::string shortUid(std::string_view uid) {
  std::size_t characters = 0;
  std::size_t end = 0;
  while (end < uid.size()) {
    // Count code points, never cutting a multi-byte character.
    if ((static_cast<unsigned char>(uid[end]) & 0xC0) != 0x80) {
      if (characters == 6) break;
      ++characters;
    }
    ++end;
  }
  return std::string(uid.substr(0, end));
}

}  // namespace varnook::routing
