#pragma once
// Whether the user works in the personal context or in one of their organizations; restored
// from the preference store at start.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

#include "ostrel_api/generated/models.h"
#include "platform/preferences/async_preference_store.h"
#include "platform/state/cubit.h"

namespace varnook {

inline constexpr const char* kActiveContextKey = "active_context";
inline constexpr const char* kActiveOrgSlugKey = "active_org_slug";

enum class ActiveContextType { personal, organization };

struct ActiveContextState {
  ActiveContextType type = ActiveContextType::personal;
  // For an organization, as its detail gives them.
  std::optional<std::string> organizationSlug;
  std::optional<std::string> organizationName;
  std::optional<std::string> organizationLogo;
  std::optional<std::string> role;

  bool operator==(const ActiveContextState&) const = default;
};

class ActiveContextCubit : public platform::Cubit<ActiveContextState> {
 public:
  // Reads an organization's detail by slug (getOrganization of the organization repository);
  // fails when it cannot be read.
  using GetOrganization = std::function<QCoro::Task<ostrel_api::OrganizationDetail>(std::string slug)>;

  // Restores the stored context at once.
  ActiveContextCubit(GetOrganization getOrganization, std::shared_ptr<platform::AsyncPreferenceStore> preferences);

  QCoro::Task<> loadFromStorage();
  // Switches to the organization once its detail is read, and stores the choice. Failures
  // leave the state as it was.
  QCoro::Task<> switchToOrganization(std::string slug);

 private:
  QCoro::Task<> saveToStorage();

  GetOrganization getOrganization_;
  std::shared_ptr<platform::AsyncPreferenceStore> preferences_;
};

}  // namespace varnook
