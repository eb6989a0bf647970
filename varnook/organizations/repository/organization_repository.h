#pragma once
// The client's access to organizations on the REST API (the operations the organizations list
// needs). Keeps no cache; concurrent readers of the viewer's organizations and slugs share one
// running request.
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel_api/client/generated/swagger.h"
#include "ostrel_api/generated/models.h"
#include "platform/async/shared_future.h"

namespace varnook {

using ostrel_api::OrganizationList;

enum class ProfileOwnerType { user, organization, userAlias, organizationAlias, notFound, resolutionFailed };

// A failure with one message; its text form is "Exception: " and the message.
class MessageException : public std::runtime_error {
 public:
  explicit MessageException(const std::string& message)
      : std::runtime_error("Exception: " + message), message_(message) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

struct PaginatedOrganizations {
  std::int64_t count = 0;
  std::vector<OrganizationList> results;
  bool hasNext = false;
  int page = 1;
  bool operator==(const PaginatedOrganizations&) const = default;
};

// A fetch that callers under the same credential generation join.
template <typename T>
struct SharedFetch {
  platform::SharedFuture<T> future;
  int credential = 0;  // the credential generation it was fetched under
  int serial = 0;
};

class OrganizationRepository {
 public:
  // `credentialGeneration` (when given) tells which credential a request goes out under: a
  // running shared request is joined only under the same one, so a new viewer never receives
  // the answer to the previous viewer's request.
  explicit OrganizationRepository(ostrel_api::Swagger swagger,
                                  std::function<int()> credentialGeneration = {})
      : swagger_(std::move(swagger)), credentialGeneration_(std::move(credentialGeneration)) {}

  // GET /organizations/{slug}/.
  QCoro::Task<ostrel_api::OrganizationDetail> getOrganization(std::string slug);
  // The viewer's organizations (first page of GET /organizations/).
  QCoro::Task<std::vector<OrganizationList>> getMyOrganizations();
  // GET "/organizations/slugs/": the organization slugs the server lists for the viewer.
  QCoro::Task<std::set<std::string>> getOrganizationSlugs();
  // One page of the staff listing of all organizations.
  QCoro::Task<PaginatedOrganizations> getAllOrganizations(int page, std::optional<std::string> search = {});
  QCoro::Task<ProfileOwnerType> resolveProfileOwnerType(std::string slug);
  QCoro::Task<> leaveOrganization(std::string slug);

 private:
  QCoro::Task<std::vector<OrganizationList>> fetchMyOrganizations(int serial);
  QCoro::Task<std::set<std::string>> fetchOrganizationSlugs(int serial);

  int generation() const { return credentialGeneration_ ? credentialGeneration_() : 0; }

  ostrel_api::Swagger swagger_;
  std::function<int()> credentialGeneration_;
  int serial_ = 0;
  std::optional<SharedFetch<std::vector<OrganizationList>>> myOrganizations_;
  std::optional<SharedFetch<std::set<std::string>>> slugs_;
};

}  // namespace varnook
