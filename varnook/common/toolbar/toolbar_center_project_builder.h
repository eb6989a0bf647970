#pragma once
// The project builder's toolbar centre: status, owner, a "Projects" link and the project title, an
// inline field on editable pages whose edits reach the title state 400 ms after the last key.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/state/subscription.h"
#include "varnook/common/toolbar/toolbar_project_builder.h"
#include "varnook/routing/route_path.h"

class QLineEdit;
class QTimer;

namespace varnook {

class UserCubitProvider;

class ToolbarCenterProjectBuilder : public QWidget {
 public:
  static constexpr int kTitleDebounceMs = 400;
  struct Options {
    std::string ownerName;
    std::optional<std::string> organizationSlug;
    std::function<void(routing::RoutePathPtr)> go;  // navigation; none: the links are inert
    std::shared_ptr<UserCubitProvider> profiles;     // for the owner's avatar
  };

  // The organization's projects, or the owner's.
  static routing::RoutePathPtr projectsRoute(const std::optional<std::string>& organizationSlug,
                                             const std::string& ownerName);
  // The organization's overview, or the owner's profile.
  static routing::RoutePathPtr ownerRoute(const std::optional<std::string>& organizationSlug,
                                          const std::string& ownerName);

  ToolbarCenterProjectBuilder(Options options, ToolbarCenterProjectCubit* cubit, QWidget* parent = nullptr);
  ~ToolbarCenterProjectBuilder() override;

  // Another holder (another project): a pending edit is dropped, never handed to the new one.
  void setCubit(ToolbarCenterProjectCubit* cubit);
  QLineEdit* titleField() const;

 private:
  void rebuild();
  void onEdited();
  void commit();
  void cancelPendingEdit();
  Options options_;
  ToolbarCenterProjectCubit* cubit_ = nullptr;
  platform::AliveToken alive_;
  platform::Subscription subscription_;
  QTimer* pendingEdit_ = nullptr;
  QPointer<QWidget> row_;
  QPointer<QLineEdit> field_;
  std::optional<bool> builtViewOnly_;
};

}  // namespace varnook
