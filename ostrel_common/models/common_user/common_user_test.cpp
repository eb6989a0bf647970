#include "ostrel_common/models/common_user/common_user.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace ostrel_common {
namespace {

class FakeUser : public CommonUser {
 public:
  FakeUser(std::optional<bool> staff, bool coworker, TrainingResults results = {})
      : staff_(staff), coworker_(coworker), results_(std::move(results)) {}
  std::string uid() const override { return "u-1"; }
  TrainingResults trainingResults() const override { return results_; }
  bool shouldSeeNotEditedAnnotations() const override { return false; }
  std::optional<bool> isStaff() const override { return staff_; }
  bool isCoworker() const override { return coworker_; }

 private:
  std::optional<bool> staff_;
  bool coworker_;
  TrainingResults results_;
};

class DebugSwitchGuard {
 public:
  explicit DebugSwitchGuard(bool on) { TrainingsDebugConfig::allTrainingsPassed().add(on); }
  ~DebugSwitchGuard() { TrainingsDebugConfig::allTrainingsPassed().add(false); }
};

TEST(CommonUserTest, OfFindsNearestProviderAboveTheContext) {
  QWidget root;
  auto* middle = new QWidget(&root);
  auto* leaf = new QWidget(middle);
  auto staff = std::make_shared<FakeUser>(true, false);
  auto coworker = std::make_shared<FakeUser>(std::nullopt, true);
  const QWidget* seenContext = nullptr;
  CommonUserProvider::install(&root, [&](const QWidget*) { return staff; });
  EXPECT_EQ(CommonUser::of(leaf), staff);

  // A nearer provider wins and receives the asking widget as its context.
  CommonUserProvider::install(middle, [&](const QWidget* c) {
    seenContext = c;
    return coworker;
  });
  EXPECT_EQ(CommonUser::of(leaf), coworker);
  EXPECT_EQ(seenContext, leaf);
  EXPECT_EQ(CommonUser::of(&root), staff);

  QWidget orphan;
  EXPECT_EQ(CommonUser::of(&orphan), nullptr);
  EXPECT_EQ(CommonUser::of(nullptr), nullptr);
}

TEST(CommonUserTest, ProviderWithoutUserGivesNoUserAndNoDrawingFlags) {
  QWidget root;
  CommonUserProvider::install(&root, [](const QWidget*) { return nullptr; });
  const auto user = CommonUser::of(&root);
  EXPECT_EQ(user, nullptr);
  EXPECT_FALSE(NullableCommonUserExtensions::shouldShowPolylineArrows(user.get()));
  EXPECT_FALSE(NullableCommonUserExtensions::shouldHighlightDuplicated2dPolylinePoints(user.get()));
}

TEST(CommonUserTest, DrawingFlagsFollowStaffAndCoworkerRoles) {
  struct Case {
    std::optional<bool> staff;
    bool coworker;
    bool arrows;
    bool duplicates;
  };
  const Case cases[] = {
      {true, false, true, true},
      {false, false, false, false},
      {std::nullopt, false, false, false},  // an absent staff flag is not staff
      {std::nullopt, true, false, true},    // coworkers see duplicates, not arrows
      {false, true, false, true},
  };
  for (const Case& c : cases) {
    FakeUser user(c.staff, c.coworker);
    EXPECT_EQ(NullableCommonUserExtensions::shouldShowPolylineArrows(&user), c.arrows);
    EXPECT_EQ(NullableCommonUserExtensions::shouldHighlightDuplicated2dPolylinePoints(&user), c.duplicates);
  }
}

LearningModule module(std::string uid, std::int64_t order, bool required, bool enabled,
                      std::vector<LearningLesson> lessons) {
  return LearningModule{std::move(uid), order, required, enabled, std::move(lessons)};
}

TEST(CommonUserTest, ModuleCompletenessFollowsTrainingResults) {
  const LearningModule m = module("m", 1, true, true, {{"draft", false}, {"l1", true}, {"l2", true}});
  FakeUser none(std::nullopt, false);
  // No results: the first published lesson is incomplete; unpublished lessons are skipped.
  EXPECT_FALSE(ModuleCompletenes::hasCompletedModule(none, m));
  EXPECT_EQ(ModuleCompletenes::getFirstIncompleteLesson(none, m)->uid, "l1");

  FakeUser half(std::nullopt, true, {{"l1", nlohmann::json::object()}});
  EXPECT_EQ(ModuleCompletenes::getFirstIncompleteLesson(half, m)->uid, "l2");

  FakeUser done(std::nullopt, true, {{"l1", 1}, {"l2", 1}});
  EXPECT_TRUE(ModuleCompletenes::hasCompletedModule(done, m));
  EXPECT_FALSE(ModuleCompletenes::getFirstIncompleteLesson(done, m));
}

TEST(CommonUserTest, FirstIncompleteModuleSkipsOptionalDisabledAndCompletedModulesInOrder) {
  FakeUser user(std::nullopt, true, {{"done", 1}});
  const std::vector<LearningModule> modules = {
      module("late", 9, true, true, {{"x", true}}),
      module("optional", 1, false, true, {{"x", true}}),
      module("disabled", 2, true, false, {{"x", true}}),
      module("complete", 3, true, true, {{"done", true}}),
      module("next", 4, true, true, {{"y", true}}),
  };
  EXPECT_EQ(ModuleCompletenes::getFirstIncompleteModule(user, modules)->uid, "next");
  EXPECT_FALSE(ModuleCompletenes::getFirstIncompleteModule(user, {modules[1], modules[3]}));
}

TEST(CommonUserTest, DebugSwitchCountsEverythingAsCompleted) {
  FakeUser user(std::nullopt, false);
  const LearningModule m = module("m", 1, true, true, {{"l1", true}});
  DebugSwitchGuard on(true);
  EXPECT_TRUE(ModuleCompletenes::hasCompletedModule(user, m));
  EXPECT_FALSE(ModuleCompletenes::getFirstIncompleteLesson(user, m));
  EXPECT_FALSE(ModuleCompletenes::getFirstIncompleteModule(user, {m}));
}

}  // namespace
}  // namespace ostrel_common
