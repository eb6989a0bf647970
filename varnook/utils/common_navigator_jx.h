#pragma once
// The application's navigator for the shared packages: their requests become route events.
#include <functional>
#include <memory>

#include "ostrel_common/navigation/common_navigator.h"

namespace platform {
class Registry;
}

namespace varnook {

class CommonNavigatorJx : public ostrel_common::CommonNavigator {
 public:
  // Shows the sessions' learning dialog for a module and refreshes the offers once it closes.
  using SessionLearningDialog = std::function<void(QWidget* context, const ostrel_common::LearningModule& module)>;

  // Holds the registry weakly: the registry owns this navigator.
  explicit CommonNavigatorJx(const std::shared_ptr<platform::Registry>& registry);

  // Closes every dialog and popup over the page of `context`'s window, topmost first.
  void closeAllPopups(QWidget* context) override;

  void goToLearning(QWidget* context, const ostrel_common::LearningModule& module) override;
  void goToSessionWorkReplacingCurrentPage(QWidget* context, const std::string& sessionUid) override;
  // Closes the popups and opens the article's page above the current one; the helpful-button
  // flag changes nothing.
  void goToArticle(QWidget* context, const std::string& articleId,
                   std::optional<bool> showHelpfulButton = std::nullopt) override;

  // Set by the work sessions feature.
  void setSessionLearningDialog(SessionLearningDialog dialog) { sessionLearningDialog_ = std::move(dialog); }

 private:
  bool restrictsSignedInUser() const;

  std::weak_ptr<platform::Registry> registry_;
  SessionLearningDialog sessionLearningDialog_;
};

}  // namespace varnook
