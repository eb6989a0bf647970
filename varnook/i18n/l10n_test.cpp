#include "varnook/i18n/generated/l10n.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

#include "varnook/i18n/app_localization_delegate.h"
#include "varnook/i18n/localization_scope.h"
#include "varnook/i18n/message_lookup.h"
#include "varnook/i18n/qstring_test_printer.h"

namespace varnook::i18n {
namespace {

// Catalogues for the tests: German lacks most keys, Russian exercises its own plural rules.
const char* const kGerman = R"json({
  "datasetTags_title": "Schlagwörter",
  "common_cancel": "",
  "common_retry": "Erneut versuchen",
  "datasetTags_count": [1, " von ", 2, " Schlagwörtern"],
  "activitySearch_termLimitReached": ["Höchstens ", 1, " Begriffe."],
  "entityTable_statusLabel": {"select": 1, "cases": {"active": "Aktiv", "other": "Fehler"}},
  "activitySearch_moments": {"plural": 1, "forms": {"one": [1, " Moment"], "other": [1, " Momente"]}},
  "lineReview_state": {"select": 1, "cases": {"waiting": ["Wartet (", 1, ")"], "other": [1]}},
  "datasetTags_remove": ["Entfernen ", 3],
  "qcIssues_visibleCount": [1, " von ", 2, " Meldungen"]
})json";
const char* const kRussian = R"json({
  "activitySearch_moments": {"plural": 1, "forms": {"one": [1, " момент"], "few": [1, " момента"], "many": [1, " моментов"], "other": [1, " момента"]}}
})json";

class STest : public ::testing::Test {
 protected:
  void SetUp() override {
    setCatalogueSourceForTesting([](const QString& locale) -> std::optional<QByteArray> {
      if (locale == "de") return QByteArray(kGerman);
      if (locale == "ru") return QByteArray(kRussian);
      if (locale == "en") {
        const auto data = builtInCatalogue("en");
        return QByteArray(data->data(), static_cast<qsizetype>(data->size()));
      }
      return QByteArray("{}");
    });
    resetMessageLookupForTesting();
  }
  void TearDown() override {
    setCatalogueSourceForTesting({});
    resetMessageLookupForTesting();
  }
};

TEST_F(STest, TranslatedKeysComeFromTheCatalogueAndMissingOnesFallBackToEnglish) {
  const S s = S::load(Locale("de"));
  EXPECT_EQ(s.datasetTags_title(), QString::fromUtf8("Schlagwörter"));
  EXPECT_EQ(s.datasetTags_add(), S::load(Locale("pt")).datasetTags_add());  // English default
  S::load(Locale("de"));
  // An empty translation is an answer, not a gap.
  EXPECT_EQ(s.common_cancel(), QString());
  EXPECT_EQ(s.datasetTags_count(3, 20), QString::fromUtf8("3 von 20 Schlagwörtern"));
  EXPECT_EQ(s.datasetTags_errorMaxReached(20), "You can assign up to 20 tags.");
  // A builder naming an argument that the key does not pass cannot answer: English shows.
  EXPECT_EQ(s.datasetTags_remove("car"), "Remove car");
}

TEST_F(STest, EnglishDefaultsWriteArgumentsByTheirTextForms) {
  const S s = S::load(Locale("pt"));  // no catalogue: every member answers in English
  EXPECT_EQ(s.issue2d_issueCount(1234), "2D issues: 1234");
  EXPECT_EQ(s.issue2d_issueCount(-5), "2D issues: -5");
  EXPECT_EQ(s.datasetTags_count(3, 20), "3 of 20 tags");
  EXPECT_EQ(s.common_duration_secondsWithFraction("12", "5"), "12.5s");
  EXPECT_EQ(s.helpButtonItemsVersion("1.2.3"), "1.2.3");
  EXPECT_EQ(s.datasetReadme_charCount(2.0, 1e-7), "2.0 of 1e-7 characters");
  EXPECT_EQ(s.feedback_sequenceViewer_submitError(std::nan("")), "Error: NaN");
  EXPECT_EQ(s.feedback_datasetGridCard_archiveMessage("Roads"),
            "Are you sure you want to archive \"Roads\"? It will be hidden from your dataset list.");
  EXPECT_EQ(s.entityBrowse_noResultsForSearch("x{1}''"), "No results for \"x{1}''\"");
  EXPECT_EQ(s.activitySearch_noTermsMatch("car"), QString::fromUtf8("No terms match “car”."));
  EXPECT_EQ(s.learning_pleaseCompleteRequiredLesson().left(2), "\n\n");
  // Doubled apostrophes are the text's own, in the default and in the English catalogue alike.
  EXPECT_EQ(s.org_account_description(), "Manage your organization''s profile information.");
  EXPECT_EQ(S::load(Locale("en")).org_account_description(), "Manage your organization''s profile information.");
}

TEST_F(STest, FixedArgumentGettersHandTheirValueToTheCatalogue) {
  const S s = S::load(Locale("de"));
  EXPECT_EQ(s.activitySearch_termLimitReached(), QString::fromUtf8("Höchstens 12 Begriffe."));
  EXPECT_EQ(s.detailPanelForksLabel(), "1 forks");
  S::load(Locale("en"));
  EXPECT_EQ(s.activitySearch_termLimitReached(), "A filter can use at most 12 terms. Remove one to add another.");
  EXPECT_EQ(s.classifyBySelector_formTitle(), "1. Classify By");
}

TEST_F(STest, EnglishPluralFormsFollowExactCountsThenEnglishRules) {
  struct Case {
    const char* locale;
    qint64 count;
    const char* expected;
  };
  const Case cases[] = {
      {"en", 0, "Merges 0 frame segments into a single 4D polyline (7 points)."},
      {"en", 1, "Merges 1 frame segment into a single 4D polyline (7 points)."},
      {"en", 5, "Merges 5 frame segments into a single 4D polyline (7 points)."},
      // No catalogue entry in Russian or French: the English forms keep English rules.
      {"ru", 21, "Merges 21 frame segments into a single 4D polyline (7 points)."},
      {"fr", 0, "Merges 0 frame segments into a single 4D polyline (7 points)."},
      {"ht", 1, "Merges 1 frame segment into a single 4D polyline (7 points)."},
  };
  for (const auto& c : cases) {
    const S s = S::load(Locale(c.locale));
    EXPECT_EQ(s.convertPolyline_mergeSummaryFrames(c.count, 7), c.expected) << c.locale << " " << c.count;
  }
  const S s = S::load(Locale("en"));
  EXPECT_EQ(s.publicDatasets_facets_resultsCount(0), "No datasets");
  EXPECT_EQ(s.publicDatasets_facets_resultsCount(1), "1 dataset");
  EXPECT_EQ(s.publicDatasets_facets_resultsCount(2), "2 datasets");
  EXPECT_EQ(s.semsegUnmasked_ready(0), "No new masks found. Existing masks are unchanged.");
  EXPECT_EQ(s.activitySearch_moments(0), "0 moments");
  EXPECT_EQ(s.activitySearch_momentsFrom(1, "Lab"), "1 moment from Lab");
  EXPECT_EQ(s.sessionCard_minutesLabel(1), "min");
  EXPECT_EQ(s.convertPolyline_splitSummarySegments(1, 5, 5, "all frames"),
            QString::fromUtf8("Creates a 3D polyline with a segment on frame 5–5 (1 frame, all frames)."));
  EXPECT_EQ(s.convertPolyline_splitSummarySegments(3, 4, 6, "all frames"),
            QString::fromUtf8("Creates a 3D polyline with segments on frames 4–6 (3 frames, all frames)."));
  EXPECT_EQ(s.qcIssues_visibleCount(3, 1), "Showing 3 of 1 issue");
  EXPECT_EQ(s.qcIssues_visibleCount(3, 9), "Showing 3 of 9 issues");
}

TEST_F(STest, ATextHoldingAPluralIsTranslatedAsAWhole) {
  // The plural inside only builds the English text; a catalogue answers with one builder that
  // receives both counts.
  S s = S::load(Locale("de"));
  EXPECT_EQ(s.qcIssues_visibleCount(1, 1), "1 von 1 Meldungen");
  s = S::load(Locale("ru"));
  EXPECT_EQ(s.qcIssues_visibleCount(1, 1), "Showing 1 of 1 issue");
  EXPECT_EQ(s.qcIssues_visibleCount(5, 21), "Showing 5 of 21 issues");
  EXPECT_EQ(s.qcIssues_visibleCount(0, 0), "Showing 0 of 0 issues");
}

TEST_F(STest, PlainKeysShowTheWordingTheirScreensUse) {
  // Keys whose English texts come from the screens that show them, not from their names.
  struct Case {
    QString (S::*member)() const;
    const char* english;
  };
  const Case cases[] = {
      {&S::pageFrame_supportButton_tooltip, "Contact support"},
      {&S::homeButtonLogout, "Logout"},
      {&S::waitlistAccessTitle, "You're on the waitlist"},
      {&S::leftMenuDatasetsMyDatasets, "Your datasets"},
      {&S::datasetHeader_showDetails, "Show dataset details"},
      {&S::datasetItemsHeaderTabsOverview, "Data Card"},
      {&S::datasetVisibilityLabelPrivate, "private"},
      {&S::captureSubmissions_rejectReason_badFraming, "Poor framing"},
      {&S::captureSubmissions_rejectReason_wrongTask, "Task recorded doesn't match task requested"},
      {&S::gsplats_couldNotReadFile, "Could not read that file."},
      {&S::imageTo3d_loadingViewer, "Loading 3D viewer..."},
      {&S::entityBrowse_sortNameAscending, "Name \u00B7 Ascending"},
      {&S::org_invite_goToOrganizations, "Go to Organizations"},
      {&S::sequence_isolateSelectedPolyline, "Isolate selected"},
      {&S::coworkerPayouts_listHeader_bonusWeeks, "Bonus weeks"},
  };
  // Without a catalogue the members' own English shows; the English catalogue holds the same.
  for (const char* locale : {"pt", "en"}) {
    const S s = S::load(Locale(locale));
    for (const auto& c : cases) EXPECT_EQ((s.*c.member)(), QString::fromUtf8(c.english)) << locale;
  }
}

TEST_F(STest, CataloguePluralsUseTheirLanguagesRules) {
  S s = S::load(Locale("ru"));
  EXPECT_EQ(s.activitySearch_moments(1), QString::fromUtf8("1 момент"));
  EXPECT_EQ(s.activitySearch_moments(21), QString::fromUtf8("21 момент"));
  EXPECT_EQ(s.activitySearch_moments(3), QString::fromUtf8("3 момента"));
  EXPECT_EQ(s.activitySearch_moments(11), QString::fromUtf8("11 моментов"));
  s = S::load(Locale("de"));
  EXPECT_EQ(s.activitySearch_moments(0), QString::fromUtf8("0 Momente"));
}

TEST_F(STest, SelectMembersMatchTheChoiceThenItsShortNameThenOther) {
  S s = S::load(Locale("en"));
  EXPECT_EQ(s.entityTable_statusLabel("active"), "Live");
  EXPECT_EQ(s.entityTable_statusLabel("error"), "Error");
  EXPECT_EQ(s.entityTable_statusLabel("no-such-status"), "Error");
  EXPECT_EQ(s.datasetSettingsMenuItems("dangerZone"), "Danger zone");
  EXPECT_EQ(s.lineReview_state(EnumValue{"LineReviewState", "in_pool"}), "In the queue");
  EXPECT_EQ(s.lineReview_state(QString("custom state")), "custom state");
  // The English catalogue answers too, and it receives the member name.
  EXPECT_EQ(s.lineReview_state(EnumValue{"LineReviewState", "gone"}), "gone");
  s = S::load(Locale("pt"));
  EXPECT_EQ(s.lineReview_state(EnumValue{"LineReviewState", "gone"}), "LineReviewState.gone");
  EXPECT_EQ(s.lineReview_state(EnumValue{"LineReviewState", "passed"}), "Already passed");
  s = S::load(Locale("de"));
  EXPECT_EQ(s.entityTable_statusLabel("active"), "Aktiv");
  // The catalogue receives an enumeration value by its member name.
  EXPECT_EQ(s.lineReview_state(EnumValue{"LineReviewState", "waiting"}), "Wartet (waiting)");
  EXPECT_EQ(s.lineReview_state(EnumValue{"LineReviewState", "gone"}), "gone");
}

TEST_F(STest, AnInstanceFollowsTheLatestLoad) {
  EXPECT_THROW(S::lastLoaded(), std::logic_error);
  EXPECT_EQ(currentLocaleName(), "en_US");
  const S early = S::load(Locale("en"));
  EXPECT_EQ(early.common_retry(), "Retry");
  S::load(Locale("de", QString("AT")));
  EXPECT_EQ(currentLocaleName(), "de_AT");
  EXPECT_EQ(early.common_retry(), "Erneut versuchen");
  EXPECT_EQ(S::lastLoaded().common_retry(), "Erneut versuchen");
}

TEST_F(STest, LoadNamesTheLocaleAndFindsCataloguesByLanguage) {
  struct Case {
    Locale locale;
    const char* name;
  };
  const Case cases[] = {
      {Locale("en", QString("US")), "en_US"},
      {Locale("de", QString("")), "de"},
      {Locale("de"), "de"},
      {Locale("de", QString("DD")), "de_DE"},
      {Locale("zh", QString("CN"), QString("Hans")), "zh_Hans_CN"},
      {Locale("iw", QString("IL")), "he_IL"},
  };
  for (const auto& c : cases) {
    S::load(c.locale);
    EXPECT_EQ(currentLocaleName(), c.name);
  }
  S::load(Locale("de", QString("CH")));
  EXPECT_EQ(S::lastLoaded().datasetTags_title(), QString::fromUtf8("Schlagwörter"));
}

TEST_F(STest, OfFindsTheNearestScopeThatHoldsS) {
  QWidget root;
  auto* child = new QWidget(&root);
  EXPECT_EQ(S::maybeOf(child), nullptr);
  EXPECT_THROW(S::of(child), std::logic_error);
  auto* scope = new LocalizationScope(&root);
  EXPECT_EQ(S::maybeOf(child), nullptr);  // nothing loaded yet
  scope->setLocale(Locale("de"));
  ASSERT_NE(S::maybeOf(child), nullptr);
  EXPECT_EQ(S::of(child).datasetTags_title(), QString::fromUtf8("Schlagwörter"));
  EXPECT_EQ(S::maybeOf(&root), scope->s());
  QWidget outside;
  EXPECT_EQ(S::maybeOf(&outside), nullptr);
  // An unsupported language loads English.
  scope->setLocale(Locale("pt"));
  EXPECT_EQ(*scope->locale(), Locale("en"));
  EXPECT_EQ(S::of(child).common_retry(), "Retry");
}

TEST(AppLocalizationDelegateTest, SupportsTheTenLanguagesWhateverTheCountry) {
  const AppLocalizationDelegate delegate;
  EXPECT_TRUE(delegate.isSupported(Locale("en", QString("GB"))));
  EXPECT_TRUE(delegate.isSupported(Locale("zh", QString("TW"))));
  EXPECT_TRUE(delegate.isSupported(Locale("ht")));
  EXPECT_FALSE(delegate.isSupported(Locale("pt", QString("BR"))));
  EXPECT_FALSE(delegate.isSupported(Locale("iw")));
  EXPECT_FALSE(delegate.shouldReload(AppLocalizationDelegate{}));
}

}  // namespace
}  // namespace varnook::i18n
