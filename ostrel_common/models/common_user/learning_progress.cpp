#include "ostrel_common/models/common_user/learning_progress.h"

#include <algorithm>

namespace ostrel_common {

platform::BehaviorSubject<bool>& TrainingsDebugConfig::allTrainingsPassed() {
  static platform::BehaviorSubject<bool> subject(false);
  return subject;
}

std::optional<LearningLesson> UserLearningUtils::getFirstIncompleteLesson(const LearningModule& module,
                                                                          const TrainingResults& results) {
  for (const LearningLesson& lesson : module.lessons) {
    if (lesson.published && !results.contains(lesson.uid)) return lesson;
  }
  return std::nullopt;
}

bool UserLearningUtils::hasCompletedLearningModule(const LearningModule& module, const TrainingResults& results) {
  return !getFirstIncompleteLesson(module, results).has_value();
}

std::optional<LearningModule> UserLearningUtils::getFirstIncompleteLearningModule(
    const std::vector<LearningModule>& modules, const TrainingResults& results) {
  if (TrainingsDebugConfig::allTrainingsPassed().value()) return std::nullopt;
  std::vector<const LearningModule*> sorted;
  sorted.reserve(modules.size());
  for (const LearningModule& m : modules) sorted.push_back(&m);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const LearningModule* a, const LearningModule* b) { return a->order < b->order; });
  for (const LearningModule* m : sorted) {
    if (!m->isRequired || !m->enabled) continue;
    if (getFirstIncompleteLesson(*m, results)) return *m;
  }
  return std::nullopt;
}

}  // namespace ostrel_common
