#include "varnook/common/owner/owner_avatar.h"

#include <QHBoxLayout>

#include "ostrel_ui_kit/components/animators/ui_kit_animators.h"
#include "ostrel_ui_kit/components/avatar/ui_kit_avatar.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_text_button.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "platform/providers/registry.h"
#include "varnook/common/views/user_profile_loader.h"
#include "varnook/routing/routes/dataset_routes.h"
#include "varnook/utils/navigation.h"

namespace varnook::common {

namespace {

std::optional<QString> toQ(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return QString::fromStdString(*text);
}

ostrel_ui_kit::UIKitAvatar* avatar(ostrel_ui_kit::UIKitAvatar::Config config, QWidget* parent) {
  config.radius = 12;
  return new ostrel_ui_kit::UIKitAvatar(std::move(config), parent);
}

}  // namespace

OwnerAvatarResolution resolveOwnerAvatar(const QString& ownerName,
                                         const std::optional<ostrel_api::OwnerSummary>& ownerSummary,
                                         const std::optional<OwnerIdentity>& ownerIdentity, bool profileFree) {
  const std::string name = ownerName.toStdString();
  std::optional<OwnerIdentity> fromSummary = OwnerIdentity::fromSummary(ownerSummary);
  if (fromSummary && !fromSummary->matches(name)) fromSummary.reset();

  OwnerAvatarResolution out;
  out.identity = fromSummary;
  if (!out.identity && ownerIdentity && ownerIdentity->matches(name)) out.identity = ownerIdentity;
  // Only a summary's display name counts: a caller's identity may be older than the row.
  out.displayName = fromSummary && fromSummary->displayName ? QString::fromStdString(*fromSummary->displayName)
                                                            : ownerName;
  out.routeName = out.identity ? QString::fromStdString(out.identity->routeName) : ownerName;
  using P = OwnerAvatarResolution::Picture;
  if (out.identity) {
    out.picture = out.identity->kind == OwnerIdentityKind::organization ? P::identityOrganization : P::identityUser;
  } else if (ownerSummary) {
    // Someone else's summary: never a profile request for a name it does not describe.
    out.picture = P::blank;
  } else if (profileFree) {
    out.picture = P::ownerNameInitials;
  } else {
    out.picture = P::loadProfile;
  }
  return out;
}

QWidget* buildOwnerAvatarVisual(const std::optional<QString>& pictureUrl, const QString& name,
                                const std::optional<QString>& uid, QWidget* parent) {
  return avatar({.identity = uid.value_or(QString()), .pictureUrl = pictureUrl, .displayName = name}, parent);
}

OwnerAvatar::OwnerAvatar(Options options, QWidget* parent)
    : QWidget(parent),
      resolution_(resolveOwnerAvatar(options.ownerName, options.ownerSummary, options.ownerIdentity,
                                     options.profileFree)) {
  using P = OwnerAvatarResolution::Picture;
  QWidget* picture = nullptr;
  const auto& identity = resolution_.identity;
  switch (resolution_.picture) {
    case P::identityUser:
      picture = buildOwnerAvatarVisual(toQ(identity->avatarUrl), resolution_.displayName, toQ(identity->uid));
      break;
    case P::identityOrganization:
      picture = avatar({.identity = toQ(identity->uid),
                        .entity = ostrel_ui_kit::AvatarEntity::organization,
                        .pictureUrl = toQ(identity->avatarUrl),
                        .displayName = resolution_.displayName},
                       nullptr);
      break;
    case P::blank:
      picture = avatar({.identity = QString()}, nullptr);
      break;
    case P::ownerNameInitials:
      picture = avatar({.identity = options.ownerName, .displayName = options.ownerName}, nullptr);
      break;
    case P::loadProfile:
      if (options.profiles) {
        picture = new UserProfileLoader(options.profiles, options.ownerName,
                                        [](const UserState& state, const QString& handle) -> QWidget* {
                                          if (const auto* loaded = std::get_if<UserStateLoaded>(&state)) {
                                            return buildOwnerAvatarVisual(toQ(loaded->user.picture), handle,
                                                                          toQ(loaded->user.uid));
                                          }
                                          return buildOwnerAvatarVisual(std::nullopt, handle, std::nullopt);
                                        });
      } else {
        picture = buildOwnerAvatarVisual(std::nullopt, options.ownerName, std::nullopt);
      }
      break;
  }
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  animator_ = new ostrel_ui_kit::UIKitZoomAnimator(picture, std::move(options.onTap), resolution_.tooltip(), this);
  layout->addWidget(animator_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

DatasetNameAndOwner::DatasetNameAndOwner(std::shared_ptr<platform::Registry> registry, QString ownerName,
                                         QString datasetDisplayName, QString datasetSlug, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(16);
  std::weak_ptr<platform::Registry> weak = registry;
  const std::string owner = ownerName.toStdString();
  layout->addWidget(new OwnerAvatar({.ownerName = ownerName,
                                     .onTap =
                                         [weak, owner] {
                                           if (auto r = weak.lock()) navigation::go(*r, routing::ProfilePath(owner));
                                         },
                                     .profiles = registry ? registry->maybeRead<UserCubitProvider>() : nullptr},
                                    this),
                    0, Qt::AlignVCenter);
  auto* name = new ostrel_ui_kit::UIKitWebTextButton(
      {.label = std::move(datasetDisplayName),
       .textStyle = ostrel_ui_kit::UIKitTheme::osBodyExtraSmall(),
       .alignment = Qt::AlignCenter,
       .onPressed =
           [weak, owner, slug = datasetSlug.toStdString()] {
             if (auto r = weak.lock()) navigation::go(*r, routing::DatasetOverviewPath(routing::ProfilePath(owner), slug));
           },
       .maxLines = 4},
      this);
  name->setMinimumWidth(0);
  layout->addWidget(name, 0, Qt::AlignVCenter);
  layout->addStretch(1);
}

}  // namespace varnook::common
