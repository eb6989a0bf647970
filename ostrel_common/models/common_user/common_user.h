#pragma once
// The signed-in user as the shared packages see it. The application supplies the implementation
// and places a CommonUserProvider into the widget tree; shared code reaches the user through
// CommonUser::of without depending on the application's user repository.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_common/models/common_user/learning_progress.h"

class QWidget;

namespace ostrel_common {

class CommonUser {
 public:
  virtual ~CommonUser() = default;
  virtual std::string uid() const = 0;
  // Keyed by lesson uid; empty when the user has none.
  virtual TrainingResults trainingResults() const = 0;
  virtual bool shouldSeeNotEditedAnnotations() const = 0;
  // As the server reports it; may be absent.
  virtual std::optional<bool> isStaff() const = 0;
  virtual bool isCoworker() const = 0;

  // The user of the nearest provider at or above `context`; a one-time read (the caller is not
  // told when the user changes). Null without a provider or when the provider has no user.
  static std::shared_ptr<const CommonUser> of(const QWidget* context);
};

// Attached to a widget; every widget below it reads the user through its function.
class CommonUserProvider : public QObject {
  Q_OBJECT
 public:
  using Function = std::function<std::shared_ptr<const CommonUser>(const QWidget* context)>;

  // The provider becomes a child of `host` and lives as long as it does.
  static CommonUserProvider* install(QWidget* host, Function function);

  std::shared_ptr<const CommonUser> userFor(const QWidget* context) const;

 private:
  CommonUserProvider(QWidget* host, Function function);
  Function function_;
};

// Role-dependent drawing choices; a null user is the signed-out case.
struct NullableCommonUserExtensions {
  static bool shouldShowPolylineArrows(const CommonUser* user);
  static bool shouldHighlightDuplicated2dPolylinePoints(const CommonUser* user);
};

// Learning completeness for a user, honouring the all-trainings-passed debug switch.
struct ModuleCompletenes {
  static bool hasCompletedModule(const CommonUser& user, const LearningModule& module);
  static std::optional<LearningModule> getFirstIncompleteModule(const CommonUser& user,
                                                                const std::vector<LearningModule>& modules);
  static std::optional<LearningLesson> getFirstIncompleteLesson(const CommonUser& user, const LearningModule& module);
};

}  // namespace ostrel_common
