#include "varnook/i18n/generated/common_s_jx.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "ostrel_common/tasks/task_ui_info.h"
#include "varnook/i18n/generated/l10n.h"
#include "varnook/i18n/localization_scope.h"
#include "varnook/i18n/message_lookup.h"
#include "varnook/i18n/qstring_test_printer.h"

namespace varnook::i18n {
namespace {

class CommonSJxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setCatalogueSourceForTesting([](const QString& locale) -> std::optional<QByteArray> {
      if (locale == "de") {
        return QByteArray(R"json({"learningHistory_lesson": "Lektion",
                                  "taskHistoryCard_dayCounts": [1, " erledigt / ", 2, " angenommen"]})json");
      }
      const QByteArray name = locale.toLatin1();
      const auto data = builtInCatalogue(name.constData());
      if (!data) return std::nullopt;
      return QByteArray(data->data(), static_cast<qsizetype>(data->size()));
    });
    resetMessageLookupForTesting();
    scope_ = new LocalizationScope(&root_);
    scope_->setLocale(Locale("en"));
  }
  void TearDown() override {
    setCatalogueSourceForTesting({});
    resetMessageLookupForTesting();
  }

  QWidget root_;
  QWidget* view_ = new QWidget(&root_);
  LocalizationScope* scope_ = nullptr;
  const CommonSJx texts_{};
};

TEST_F(CommonSJxTest, MembersForwardToTheirKeysInTheCurrentLanguage) {
  const S& s = S::of(view_);
  EXPECT_EQ(texts_.auth_login_back(view_), "Back");
  EXPECT_EQ(texts_.task_name_cuboidReview(view_), "Review Cuboid");
  EXPECT_EQ(texts_.common_errors_retry(view_), "Something went wrong. Try again");
  EXPECT_EQ(texts_.learning_lessonLabel(view_), s.learningHistory_lesson());
  EXPECT_EQ(texts_.sessionConfirmationDialog_description(view_, 7), s.sessionWork_confirmationPopup_description(7));
  EXPECT_EQ(texts_.taskHistoryPage_disclaimer(view_, "x"), s.taskHistory_disclaimer("x"));
  EXPECT_EQ(texts_.taskHistoryCard_done(view_), "Done");
  EXPECT_EQ(texts_.sessionCard_minutesLabel(view_, 1), "min");
  EXPECT_EQ(texts_.sessionCard_minutesLabel(view_, 5), "min");
  scope_->setLocale(Locale("de"));
  EXPECT_EQ(texts_.learning_lessonLabel(view_), "Lektion");
  EXPECT_EQ(texts_.auth_login_back(view_), "Back");  // missing in German: English
}

TEST_F(CommonSJxTest, CountsAndSecondsChangePlaces) {
  const S& s = S::of(view_);
  EXPECT_EQ(texts_.taskHistoryCard_dayCounts(view_, 5, 3), s.taskHistoryCard_dayCounts(3, 5));
  EXPECT_EQ(texts_.taskHistoryCard_dayTooltip(view_, 5, 3, "Mon"), s.taskHistoryCard_dayTooltip(3, 5, "Mon"));
  EXPECT_EQ(texts_.common_duration_secondsWithFraction(view_, "25", "12"), "12.25s");
  scope_->setLocale(Locale("de"));
  EXPECT_EQ(texts_.taskHistoryCard_dayCounts(view_, 5, 3), "3 erledigt / 5 angenommen");
}

TEST_F(CommonSJxTest, SessionAndTaskCountsUseTheSingularKeyOnlyForOne) {
  const S& s = S::of(view_);
  EXPECT_EQ(texts_.taskHistoryPage_numSessions(view_, 1), s.taskHistory_numSessions());
  EXPECT_EQ(texts_.taskHistoryPage_numSessions(view_, 0), s.taskHistory_numSessions_plural(0));
  EXPECT_EQ(texts_.taskHistoryPage_numTasks(view_, 1), s.taskHistory_numTasks());
  EXPECT_EQ(texts_.taskHistoryPage_numTasks(view_, 4), s.taskHistory_numTasks_plural(4));
  EXPECT_EQ(texts_.taskHistoryPage_numTasks(view_, 4), "4 tasks");
}

TEST_F(CommonSJxTest, TimeWorkedAndBonusCreditAreBuiltAroundTheirKeys) {
  EXPECT_EQ(texts_.sessionPausedDialog_timeWorked(view_, 3723000), "Time worked - 01:02:03");
  EXPECT_EQ(texts_.sessionPausedDialog_timeWorked(view_, 59000), "Time worked - 00:59");
  EXPECT_EQ(texts_.sessionPausedDialog_timeWorked(view_, 360000000), "Time worked - 100:00:00");
  EXPECT_EQ(texts_.wallet_weeklyBonusCredit(view_, "Jan 5", "12%"),
            QString::fromUtf8("Bonus weeks · Jan 5 · 12%"));
}

TEST_F(CommonSJxTest, GuideAndWalletMembersForwardToTheKeysOfTheirNames) {
  using Member = QString (CommonSJx::*)(const QObject*) const;
  const std::pair<Member, const char*> members[] = {
      {&CommonSJx::varnookGuide_sessionGoal_cuboidReview_part2, "varnookGuide_sessionGoal_cuboidReview_part2"},
      {&CommonSJx::varnookGuide_sessionGoal_cuboidReview_part3, "varnookGuide_sessionGoal_cuboidReview_part3"},
      {&CommonSJx::varnookGuide_sessionGoal_cuboidReview_part4, "varnookGuide_sessionGoal_cuboidReview_part4"},
      {&CommonSJx::varnookGuide_sessionGoal_cuboidReview_part5, "varnookGuide_sessionGoal_cuboidReview_part5"},
      {&CommonSJx::varnookGuide_sessionGoal_reviewClassification_part1,
       "varnookGuide_sessionGoal_reviewClassification_part1"},
      {&CommonSJx::varnookGuide_sessionGoal_reviewClassification_part2,
       "varnookGuide_sessionGoal_reviewClassification_part2"},
      {&CommonSJx::varnookGuide_sessionGoal_title, "varnookGuide_sessionGoal_title"},
      {&CommonSJx::varnookGuide_sessionGoal_topLevelClassifyObject, "varnookGuide_sessionGoal_topLevelClassifyObject"},
      {&CommonSJx::wallet_balanceInsights_columnStatus, "wallet_balanceInsights_columnStatus"},
      {&CommonSJx::wallet_balanceInsights_columnTasks, "wallet_balanceInsights_columnTasks"},
      {&CommonSJx::wallet_balanceInsights_columnTime, "wallet_balanceInsights_columnTime"},
      {&CommonSJx::wallet_balanceInsights_earnedLabel, "wallet_balanceInsights_earnedLabel"},
      {&CommonSJx::wallet_balanceInsights_maximumLabel, "wallet_balanceInsights_maximumLabel"},
      {&CommonSJx::wallet_balanceInsights_ofLabel, "wallet_balanceInsights_ofLabel"},
      {&CommonSJx::wallet_balanceInsights_statusAccepted, "wallet_balanceInsights_statusAccepted"},
      {&CommonSJx::wallet_balanceInsights_statusOverlooked, "wallet_balanceInsights_statusOverlooked"},
      {&CommonSJx::wallet_balanceInsights_statusPending, "wallet_balanceInsights_statusPending"},
      {&CommonSJx::wallet_balanceInsights_statusRejected, "wallet_balanceInsights_statusRejected"},
      {&CommonSJx::wallet_balanceInsights_statusReviewWork, "wallet_balanceInsights_statusReviewWork"},
      {&CommonSJx::wallet_currentBalance, "wallet_currentBalance"},
  };
  // A catalogue that answers every key with its own name shows which key a member asked for
  // (several of these keys share the empty English text).
  QByteArray catalogue = "{";
  for (const auto& [member, key] : members) catalogue += QByteArray("\"") + key + "\": \"" + key + "\",";
  catalogue += R"json("wallet_currentPeriod_from": ["wallet_currentPeriod_from ", 1]})json";
  setCatalogueSourceForTesting([catalogue](const QString& locale) -> std::optional<QByteArray> {
    if (locale == "de") return catalogue;
    return std::nullopt;
  });
  resetMessageLookupForTesting();
  scope_->setLocale(Locale("de"));
  for (const auto& [member, key] : members) EXPECT_EQ((texts_.*member)(view_), key);
  EXPECT_EQ(texts_.wallet_currentPeriod_from(view_, "May 1"), "wallet_currentPeriod_from May 1");
}

TEST_F(CommonSJxTest, AViewWithoutLoadedTextsFailsLikeSOf) {
  QWidget outside;
  EXPECT_THROW(texts_.auth_login_back(&outside), std::logic_error);
  EXPECT_THROW(texts_.taskHistoryPage_numTasks(&outside, 1), std::logic_error);
}

TEST_F(CommonSJxTest, ProvidedAsTheSharedTextsTheyLabelTasks) {
  EXPECT_EQ(ostrel_common::CommonS::maybeOf(view_), nullptr);
  EXPECT_THROW(ostrel_common::TaskUiInfo::forTaskName("box").labelBuilder(view_), std::logic_error);
  ostrel_common::CommonS::provide(&root_, &texts_);
  EXPECT_EQ(&ostrel_common::CommonS::of(view_), &texts_);
  EXPECT_EQ(ostrel_common::TaskUiInfo::forTaskName("review.box").labelBuilder(view_), "Review Box");
  EXPECT_EQ(ostrel_common::TaskUiInfo::forTaskName("review.data collection").labelBuilder(view_), "Data Collection");
  EXPECT_EQ(ostrel_common::TaskUiInfo::forTaskName("image segmentation").labelBuilder(view_), "Image Segmentation");
}

}  // namespace
}  // namespace varnook::i18n
