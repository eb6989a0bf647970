#pragma once
// Views that rebuild their content from one switch of the app: the signed-in user's staff
// privilege, or the developer setting for price estimation.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/state/subscription.h"

namespace ostrel_common {
class DebugCubit;
}

namespace varnook {

class CurrentUserBloc;

// Builds its child with the signed-in user's staff privilege (false while nobody is signed in),
// again whenever the user changes.
class AdminAccessCheckerView : public QWidget {
 public:
  AdminAccessCheckerView(std::shared_ptr<CurrentUserBloc> users, std::function<QWidget*(bool isAdmin)> builder,
                         QWidget* parent = nullptr);
  bool isAdmin() const { return isAdmin_; }

 private:
  void rebuild(bool isAdmin);
  std::function<QWidget*(bool)> builder_;
  platform::Subscription subscription_;
  QPointer<QWidget> content_;
  bool isAdmin_ = false;
  bool built_ = false;
};

// Builds its child from the price-estimation developer switch, again only when it flips.
class PriceEstimationSettingBasedBuilder : public QWidget {
 public:
  static PriceEstimationSettingBasedBuilder* universalBuilder(std::shared_ptr<ostrel_common::DebugCubit> debug,
                                                              std::function<QWidget*(bool enabled)> builder,
                                                              QWidget* parent = nullptr);
  // The first builder while enabled; else the second, or nothing.
  static PriceEstimationSettingBasedBuilder* separateBuilders(std::shared_ptr<ostrel_common::DebugCubit> debug,
                                                              std::function<QWidget*()> enabledBuilder,
                                                              std::function<QWidget*()> estimationDisabledBuilder = {},
                                                              QWidget* parent = nullptr);
  bool enabled() const { return enabled_; }

 private:
  PriceEstimationSettingBasedBuilder(std::shared_ptr<ostrel_common::DebugCubit> debug,
                                     std::function<QWidget*(bool)> builder, QWidget* parent);
  void rebuild(bool enabled);
  std::function<QWidget*(bool)> builder_;
  platform::Subscription subscription_;
  QPointer<QWidget> content_;
  bool enabled_ = false;
  bool built_ = false;
};

}  // namespace varnook
