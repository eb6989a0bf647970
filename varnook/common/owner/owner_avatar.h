#pragma once
// The small avatar beside an owner's name in tables, page headers, dataset links and profile
// pages: a user or an organization, a picture or initials, and a profile load only where the
// owner is not otherwise known.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "ostrel_api/generated/models_01.h"
#include "varnook/common/models/owner_identity.h"

namespace ostrel_ui_kit {
class UIKitZoomAnimator;
}
namespace platform {
class Registry;
}

namespace varnook {
class UserCubitProvider;
}

namespace varnook::common {

// What an owner avatar draws.
struct OwnerAvatarResolution {
  enum class Picture {
    identityUser,          // the resolved user's picture or initials
    identityOrganization,  // the resolved organization's picture or initials
    blank,                 // a summary of someone else: no picture, no profile load
    ownerNameInitials,     // profile-free: the owner name's initials
    loadProfile,           // the owner's public profile decides
  };
  Picture picture = Picture::loadProfile;
  std::optional<OwnerIdentity> identity;
  QString displayName;
  QString routeName;
  QString tooltip() const { return QStringLiteral("@") + routeName; }
  bool operator==(const OwnerAvatarResolution&) const = default;
};

// A summary counts only when it matches the owner name; a given identity only when no summary
// identity resolved and it matches. The display name is the summary's, else the owner name.
OwnerAvatarResolution resolveOwnerAvatar(const QString& ownerName,
                                         const std::optional<ostrel_api::OwnerSummary>& ownerSummary,
                                         const std::optional<OwnerIdentity>& ownerIdentity, bool profileFree);

// A 12-radius user avatar with the picture, the name's initials and a colour from the uid.
QWidget* buildOwnerAvatarVisual(const std::optional<QString>& pictureUrl, const QString& name,
                                const std::optional<QString>& uid, QWidget* parent = nullptr);

class OwnerAvatar : public QWidget {
 public:
  struct Options {
    QString ownerName;
    std::optional<ostrel_api::OwnerSummary> ownerSummary;
    std::function<void()> onTap;
    std::optional<OwnerIdentity> ownerIdentity;
    bool profileFree = false;  // signed-out and public pages never fetch a profile
    // Where profiles load from; without one a profile-loading avatar keeps the owner's initials.
    std::shared_ptr<UserCubitProvider> profiles;
  };
  explicit OwnerAvatar(Options options, QWidget* parent = nullptr);
  const OwnerAvatarResolution& resolution() const { return resolution_; }
  ostrel_ui_kit::UIKitZoomAnimator* animator() const { return animator_; }

 private:
  OwnerAvatarResolution resolution_;
  ostrel_ui_kit::UIKitZoomAnimator* animator_ = nullptr;
};

// The owner's avatar (to the owner's profile) and the dataset's name (to its overview).
class DatasetNameAndOwner : public QWidget {
 public:
  DatasetNameAndOwner(std::shared_ptr<platform::Registry> registry, QString ownerName, QString datasetDisplayName,
                      QString datasetSlug, QWidget* parent = nullptr);
};

}  // namespace varnook::common
