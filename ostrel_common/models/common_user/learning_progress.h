#pragma once
// The small slice of the learning model that the signed-in user's completeness questions need:
// modules with their lessons, and the rule for the first lesson or module a user still has to do.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/state/stream.h"

namespace ostrel_common {

// Training results of a user keyed by lesson uid; the values are the server's result records.
using TrainingResults = std::map<std::string, nlohmann::json>;

struct LearningLesson {
  std::string uid;
  bool published = true;
  bool operator==(const LearningLesson&) const = default;
};

struct LearningModule {
  std::string uid;
  std::int64_t order = 0;
  bool isRequired = false;
  bool enabled = false;
  std::vector<LearningLesson> lessons;
  bool operator==(const LearningModule&) const = default;
};

// A process-wide debug switch; while on, every module and lesson counts as completed.
struct TrainingsDebugConfig {
  static platform::BehaviorSubject<bool>& allTrainingsPassed();
};

struct UserLearningUtils {
  // The first published lesson (in list order) that has no training result.
  static std::optional<LearningLesson> getFirstIncompleteLesson(const LearningModule& module,
                                                                const TrainingResults& results);
  static bool hasCompletedLearningModule(const LearningModule& module, const TrainingResults& results);
  // None while the debug switch is on; otherwise the first required, enabled module (by order)
  // that still has an incomplete lesson.
  static std::optional<LearningModule> getFirstIncompleteLearningModule(const std::vector<LearningModule>& modules,
                                                                        const TrainingResults& results);
};

}  // namespace ostrel_common
