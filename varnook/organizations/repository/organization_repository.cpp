#include "varnook/organizations/repository/organization_repository.h"

#include "ostrel_api/client/api_http_exception.h"

namespace varnook {

namespace {

using ostrel_api::ApiCall;
using ostrel_api::Json;

Json parseJson(const QByteArray& body) {
  Json value = Json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
  if (value.is_discarded()) throw ostrel_api::ApiTypeError("the answer is not JSON");
  return value;
}

}  // namespace

QCoro::Task<ostrel_api::OrganizationDetail> OrganizationRepository::getOrganization(std::string slug) {
  auto response = co_await swagger_.organizationsSlugGet(slug);
  if (!response.isSuccessful() || !response.body) {
    throw ostrel_api::ApiHttpException::fromResponse(response);
  }
  ostrel_api::OrganizationDetail detail = *response.body;
  co_return detail;
}

QCoro::Task<std::vector<OrganizationList>> OrganizationRepository::getMyOrganizations() {
  const int current = generation();
  if (myOrganizations_ && myOrganizations_->credential == current) {
    auto shared = myOrganizations_->future;
    auto answer = co_await shared.get();
    co_return answer;
  }
  const int serial = ++serial_;
  auto shared = platform::SharedFuture<std::vector<OrganizationList>>::start(fetchMyOrganizations(serial));
  // A fetch that ended before its first wait has already left the slot.
  if (!shared.isDone()) myOrganizations_ = {shared, current, serial};
  auto answer = co_await shared.get();
  co_return answer;
}

QCoro::Task<std::vector<OrganizationList>> OrganizationRepository::fetchMyOrganizations(int serial) {
  std::exception_ptr failure;
  std::vector<OrganizationList> result;
  try {
    auto response = co_await swagger_.organizationsGet();
    if (!response.isSuccessful() || !response.body) throw MessageException("Failed to fetch organizations");
    for (const auto& item : response.body->results) {
      if (item) result.push_back(*item);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (myOrganizations_ && myOrganizations_->serial == serial) myOrganizations_.reset();
  if (failure) std::rethrow_exception(failure);
  co_return result;
}

QCoro::Task<std::set<std::string>> OrganizationRepository::getOrganizationSlugs() {
  const int current = generation();
  if (slugs_ && slugs_->credential == current) {
    auto shared = slugs_->future;
    auto answer = co_await shared.get();
    co_return answer;
  }
  const int serial = ++serial_;
  auto shared = platform::SharedFuture<std::set<std::string>>::start(fetchOrganizationSlugs(serial));
  if (!shared.isDone()) slugs_ = {shared, current, serial};
  auto answer = co_await shared.get();
  co_return answer;
}

QCoro::Task<std::set<std::string>> OrganizationRepository::fetchOrganizationSlugs(int serial) {
  std::exception_ptr failure;
  std::set<std::string> result;
  try {
    ApiCall call;
    call.path = {{"/organizations/slugs/", false}};
    auto response = co_await swagger_.send<Json>(std::move(call));
    if (!response.isSuccessful()) throw MessageException("Failed to fetch organization slugs");
    const Json list = parseJson(response.bodyBytes());
    if (!list.is_array()) throw ostrel_api::ApiTypeError("organization slugs: the answer is not a JSON list");
    for (const auto& slug : list) {
      if (!slug.is_string()) throw ostrel_api::ApiTypeError("organization slugs: an entry is not a text");
      result.insert(slug.get<std::string>());
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (slugs_ && slugs_->serial == serial) slugs_.reset();
  if (failure) std::rethrow_exception(failure);
  co_return result;
}

QCoro::Task<PaginatedOrganizations> OrganizationRepository::getAllOrganizations(
    int page, std::optional<std::string> search) {
  ApiCall call;
  call.path = {{"/organizations/management/", false}};
  call.query = {{QStringLiteral("page"), QString::number(page)}};
  if (search && !search->empty()) {
    call.query.push_back({QStringLiteral("search"), QString::fromStdString(*search)});
  }
  auto response = co_await swagger_.send<Json>(std::move(call));
  if (!response.isSuccessful()) {
    throw ostrel_api::ApiHttpException(response.statusCode(), response.error.value_or(""), std::nullopt);
  }
  const Json body = parseJson(response.bodyBytes());
  if (!body.is_object()) throw ostrel_api::ApiTypeError("organizations page: the answer is not a JSON object");
  PaginatedOrganizations result;
  result.page = page;
  const auto count = body.find("count");
  if (count == body.end() || !count->is_number_integer()) {
    throw ostrel_api::ApiTypeError("organizations page: \"count\" is not an integer");
  }
  result.count = count->get<std::int64_t>();
  const auto results = body.find("results");
  if (results == body.end() || !results->is_array()) {
    throw ostrel_api::ApiTypeError("organizations page: \"results\" is not a list");
  }
  for (const auto& item : *results) result.results.push_back(OrganizationList::fromJson(item));
  const auto next = body.find("next");
  result.hasNext = next != body.end() && !next->is_null();
  co_return result;
}

QCoro::Task<ProfileOwnerType> OrganizationRepository::resolveProfileOwnerType(std::string slug) {
  auto response = co_await swagger_.profilesResolveSlugGet(slug);
  if (!response.isSuccessful() || !response.body) {
    throw ostrel_api::ApiHttpException::fromResponse(response);
  }
  using Type = ostrel_api::ProfileResolveResponseType;
  using Kind = ostrel_api::ProfileResolveResponseRouteKind;
  const auto type = response.body->type;
  const auto kind = response.body->route_kind;
  if (type == Type::user && kind == Kind::userProfile) co_return ProfileOwnerType::user;
  if (type == Type::organization && kind == Kind::organization) co_return ProfileOwnerType::organization;
  if (type == Type::user && kind == Kind::userAlias) co_return ProfileOwnerType::userAlias;
  if (type == Type::organization && kind == Kind::organizationAlias) {
    co_return ProfileOwnerType::organizationAlias;
  }
  co_return ProfileOwnerType::notFound;
}

QCoro::Task<> OrganizationRepository::leaveOrganization(std::string slug) {
  auto response = co_await swagger_.organizationsSlugLeavePost(slug);
  if (!response.isSuccessful()) {
    throw MessageException("Failed to leave organization: " + std::to_string(response.statusCode()));
  }
}

}  // namespace varnook
