#include "varnook/routing/known_routes.h"

#include "varnook/common/uri_text.h"

namespace varnook::routing {

namespace {

std::string withQuery(std::string path, const QueryParameters& query) {
  common::appendQuery(path, query);
  return path;
}

}  // namespace

LoginPath LoginPath::redirectingTo(const RoutePath* route, std::optional<std::string> fallback) {
  if (route != nullptr) return LoginPath(route->browserUrl());
  return LoginPath(std::move(fallback));
}

std::string LoginPath::addressWithRedirect(std::string_view path) const {
  QueryParameters query;
  if (!redirectPath_.empty()) query.set("redirect", redirectPath_);
  return withQuery(std::string(path), query);
}

std::string LoginPath::fullUrl() const { return addressWithRedirect("/login"); }

CoworkerPath CoworkerPath::redirectingTo(const RoutePath* route, std::optional<std::string> fallback) {
  if (route != nullptr) return CoworkerPath(route->browserUrl());
  return CoworkerPath(std::move(fallback));
}

std::string UnknownPath::fullUrl() const { return withQuery("/404", {{"from", from_}}); }

std::string SettingsPath::fullUrl() const {
  return "/settings/" + common::PersonalSettingsMenuIdMapper::toPathSegment(section_);
}

std::vector<PropValue> SettingsPath::props() const {
  return {fullUrl(), static_cast<std::int64_t>(section_)};
}

std::string ArticlePath::fullUrl() const { return AddressBuilder("/article/").segment(uid_).build(); }

QueryMapRoutePath::QueryMapRoutePath(std::optional<QueryParameters> queryParameters) {
  if (queryParameters && !queryParameters->empty()) queryParameters_ = std::move(queryParameters);
}

std::string QueryMapRoutePath::addressWith(std::string_view path) const {
  return withQuery(std::string(path), queryParameters_.value_or(QueryParameters{}));
}

std::vector<PropValue> QueryMapRoutePath::props() const {
  return {fullUrl(), queryParameters_ ? PropValue(*queryParameters_) : PropValue()};
}

std::string LearningModuleDetailsPath::fullUrl() const {
  return AddressBuilder("/learning/modules/").segment(moduleIdentifier_).build();
}

std::string LearningLessonDetailsPath::fullUrl() const {
  return AddressBuilder("/learning/lessons/").segment(lessonIdentifier_).build();
}

std::string InvitationAcceptPath::fullUrl() const {
  return AddressBuilder("/organizations/invitations/").segment(invitationUid_).literal("/accept").build();
}

std::string AnalyticsSessionReplayPath::fullUrl() const {
  QueryParameters query;
  if (user_) query.set("user", std::to_string(*user_));
  if (date_) query.set("date", *date_);
  return withQuery("/analytics/sessions", query);
}

std::vector<PropValue> AnalyticsSessionReplayPath::props() const {
  return {fullUrl(), user_ ? PropValue(*user_) : PropValue()};
}

std::string McapViewerDemoPath::fullUrl() const {
  QueryParameters query;
  if (url_) {
    query.set("url", *url_);
  } else if (path_) {
    query.set("path", *path_);
  } else if (file_) {
    query.set("file", *file_);
  }
  if (layout_) query.set("layout", *layout_);
  return withQuery("/mcap", query);
}

std::string GaussianSplatDemo3dPath::fullUrl() const {
  if (useWebGpuRender_) return "/splat?renderer=webgpu-render";
  if (useWebGpu_) return "/splat?renderer=webgpu";
  return "/splat";
}

ReviewPlaybackPlaygroundPath ReviewPlaybackPlaygroundPath::fromQuery(const QueryParameters& query) {
  std::optional<std::vector<std::string>> lenses;
  if (const std::string* text = query.get("lenses")) {
    lenses = common::splitAtCommas(*text);
    std::erase_if(*lenses, [](const std::string& lens) { return lens.empty(); });
  }
  return ReviewPlaybackPlaygroundPath(query.value("manifest"), query.value("res"), std::move(lenses));
}

std::string ReviewPlaybackPlaygroundPath::fullUrl() const {
  QueryParameters query;
  if (manifest_ && !manifest_->empty()) query.set("manifest", *manifest_);
  if (res_ && !res_->empty()) query.set("res", *res_);
  if (lenses_) query.set("lenses", common::joinWithCommas(*lenses_));
  return withQuery("/review-playback-playground", query);
}

std::string WidgetbookPath::fullUrl() const {
  QueryParameters query;
  if (id_) query.set("id", *id_);
  return withQuery("/widgetbook", query);
}

std::string OrgSettingsPath::fullUrl() const {
  return AddressBuilder("/@")
      .segment(organizationSlug_)
      .literal("/settings/")
      .literal(common::OrgSettingsMenuIdMapper::toPathSegment(section_))
      .build();
}

std::string PracticeTaskPath::fullUrl() const {
  return AddressBuilder("/practice-tasks/").segment(practiceTaskUid_).build();
}

}  // namespace varnook::routing
