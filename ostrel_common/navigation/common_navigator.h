#pragma once
// How shared features (work sessions, learning, help) open the application's pages without
// knowing its routes. The application provides the implementation in its dependency registry.
#include <optional>
#include <string>

#include "ostrel_common/models/common_user/learning_progress.h"

class QWidget;

namespace ostrel_common {

class CommonNavigator {
 public:
  virtual ~CommonNavigator() = default;
  // Opens a learning module: inside the work sessions for a coworker held to them, else as a page.
  virtual void goToLearning(QWidget* context, const LearningModule& module) = 0;
  // Closes every popup, then shows the work page of the session as a new address.
  virtual void goToSessionWorkReplacingCurrentPage(QWidget* context, const std::string& sessionUid) = 0;
  // Closes every dialog and popup over the page of `context`.
  virtual void closeAllPopups(QWidget* context) = 0;
  // Opens the help article with this id.
  virtual void goToArticle(QWidget* context, const std::string& articleId,
                           std::optional<bool> showHelpfulButton = std::nullopt) = 0;
};

}  // namespace ostrel_common
