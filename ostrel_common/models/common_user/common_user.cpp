#include "ostrel_common/models/common_user/common_user.h"

#include <QWidget>

namespace ostrel_common {

std::shared_ptr<const CommonUser> CommonUser::of(const QWidget* context) {
  for (const QWidget* w = context; w != nullptr; w = w->parentWidget()) {
    if (auto* provider = w->findChild<CommonUserProvider*>(QString(), Qt::FindDirectChildrenOnly)) {
      return provider->userFor(context);
    }
  }
  return nullptr;
}

CommonUserProvider::CommonUserProvider(QWidget* host, Function function)
    : QObject(host), function_(std::move(function)) {}

CommonUserProvider* CommonUserProvider::install(QWidget* host, Function function) {
  return new CommonUserProvider(host, std::move(function));
}

std::shared_ptr<const CommonUser> CommonUserProvider::userFor(const QWidget* context) const {
  return function_ ? function_(context) : nullptr;
}

bool NullableCommonUserExtensions::shouldShowPolylineArrows(const CommonUser* user) {
  return user != nullptr && user->isStaff().value_or(false);
}

bool NullableCommonUserExtensions::shouldHighlightDuplicated2dPolylinePoints(const CommonUser* user) {
  if (user == nullptr) return false;
  return user->isStaff().value_or(false) || user->isCoworker();
}

bool ModuleCompletenes::hasCompletedModule(const CommonUser& user, const LearningModule& module) {
  if (TrainingsDebugConfig::allTrainingsPassed().value()) return true;
  return UserLearningUtils::hasCompletedLearningModule(module, user.trainingResults());
}

std::optional<LearningModule> ModuleCompletenes::getFirstIncompleteModule(const CommonUser& user,
                                                                          const std::vector<LearningModule>& modules) {
  if (TrainingsDebugConfig::allTrainingsPassed().value()) return std::nullopt;
  return UserLearningUtils::getFirstIncompleteLearningModule(modules, user.trainingResults());
}

std::optional<LearningLesson> ModuleCompletenes::getFirstIncompleteLesson(const CommonUser& user,
                                                                          const LearningModule& module) {
  if (TrainingsDebugConfig::allTrainingsPassed().value()) return std::nullopt;
  return UserLearningUtils::getFirstIncompleteLesson(module, user.trainingResults());
}

}  // namespace ostrel_common
