#include "varnook/i18n/bloc/i18n_bloc.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel_telemetry/telemetry.h"
#include "platform/testing/qt_test_env.h"

namespace varnook::i18n {
namespace {

// Stands in for the settings repository: saved values in memory, failures on demand.
class FakeLanguageRepository : public PreferredLanguageRepository {
 public:
  std::optional<Locale> saved;
  std::vector<Locale> writes;
  bool failReads = false;
  bool failWrites = false;

  QCoro::Task<std::optional<Locale>> getPreferredLanguage() override {
    if (failReads) throw std::runtime_error("preferences unreadable");
    // A copy: QCoro's return_value moves from an lvalue it is given.
    co_return std::optional<Locale>(saved);
  }
  QCoro::Task<> savePreferredLanguage(Locale locale) override {
    if (failWrites) throw std::runtime_error("preferences not writable");
    writes.push_back(locale);
    saved = locale;
    co_return;
  }
};

class I18nBlocTest : public platform::testing::QtTest {
 protected:
  void SetUp() override {
    previousSink_ = ostrel_telemetry::setDebugPrintSink([this](std::string_view line) { printed_ += line; });
  }
  void TearDown() override {
    ostrel_telemetry::setDebugPrintSink(previousSink_);
    QtTest::TearDown();
  }

  // Runs the start-up restore and returns the state that it settles on.
  I18nState start(I18nBloc& bloc) {
    bloc.add(I18nAppStarted{});
    platform::testing::pumpEvents(20);
    return bloc.state();
  }

  std::shared_ptr<FakeLanguageRepository> repository_ = std::make_shared<FakeLanguageRepository>();
  std::string printed_;
  ostrel_telemetry::DebugPrintSink previousSink_;
};

TEST_F(I18nBlocTest, StartRestoresASupportedSavedLanguageAndRewritesAnUnsupportedOne) {
  struct Case {
    std::optional<Locale> saved;
    Locale expected;
    std::optional<Locale> written;
  };
  const Case cases[] = {
      {std::nullopt, Locale("en"), std::nullopt},
      {Locale("ja", QString("")), Locale("ja", QString("")), std::nullopt},
      {Locale("es", QString("MX")), Locale("es", QString("MX")), std::nullopt},
      {Locale("pt", QString("")), Locale("en"), Locale("en")},
      {Locale("iw", QString("")), Locale("en"), Locale("en")},  // read as "he": not supported
  };
  for (const auto& c : cases) {
    auto repository = std::make_shared<FakeLanguageRepository>();
    repository->saved = c.saved;
    I18nBloc bloc(Locale("en"), repository);
    EXPECT_EQ(bloc.state().locale, Locale("en"));
    EXPECT_EQ(start(bloc).locale, c.expected) << (c.saved ? c.saved->toText().toStdString() : "none");
    if (c.written) {
      ASSERT_EQ(repository->writes.size(), 1u);
      EXPECT_EQ(repository->writes.front(), *c.written);
    } else {
      EXPECT_TRUE(repository->writes.empty());
    }
  }
}

TEST_F(I18nBlocTest, StartFallsBackToTheDefaultWhenReadingOrRewritingFails) {
  repository_->failReads = true;
  repository_->saved = Locale("de");
  I18nBloc reading(Locale("en"), repository_);
  EXPECT_EQ(start(reading).locale, Locale("en"));

  auto unwritable = std::make_shared<FakeLanguageRepository>();
  unwritable->saved = Locale("pt");
  unwritable->failWrites = true;
  I18nBloc rewriting(Locale("en"), unwritable);
  EXPECT_EQ(start(rewriting).locale, Locale("en"));
  ASSERT_TRUE(unwritable->saved.has_value());
  EXPECT_EQ(unwritable->saved->toText().toStdString(), "pt");  // whatever the failed write left stays
  EXPECT_TRUE(printed_.empty());               // start-up failures are not reported
}

TEST_F(I18nBlocTest, ChangingTheLanguageSavesThenPublishesIt) {
  I18nBloc bloc(Locale("en"), repository_);
  start(bloc);
  std::vector<Locale> published;
  auto subscription = bloc.listen([&published](const I18nState& s) { published.push_back(s.locale); });

  bloc.add(I18nLanguageChanged{Locale("ko")});
  platform::testing::pumpEvents(20);
  EXPECT_EQ(bloc.state().locale, Locale("ko"));
  ASSERT_EQ(repository_->writes.size(), 1u);
  EXPECT_EQ(repository_->writes.back(), Locale("ko"));

  bloc.add(I18nLanguageChanged{Locale("pt", QString("BR"))});
  platform::testing::pumpEvents(20);
  EXPECT_EQ(bloc.state().locale, Locale("en"));
  EXPECT_EQ(repository_->writes.back(), Locale("en"));

  bloc.add(I18nLanguageChanged{std::nullopt});
  bloc.add(I18nLanguageChanged{Locale("fr", QString("CA"))});
  platform::testing::pumpEvents(20);
  EXPECT_EQ(bloc.state().locale, Locale("fr", QString("CA")));
  EXPECT_EQ(published, (std::vector<Locale>{Locale("ko"), Locale("en"), Locale("fr", QString("CA"))}));
}

TEST_F(I18nBlocTest, AFailedSaveKeepsTheLanguageOnScreenAndReachesTelemetry) {
  repository_->saved = Locale("de");
  I18nBloc bloc(Locale("en"), repository_);
  EXPECT_EQ(start(bloc).locale, Locale("de"));
  repository_->failWrites = true;
  bloc.add(I18nLanguageChanged{Locale("ja")});
  platform::testing::pumpEvents(20);
  EXPECT_EQ(bloc.state().locale, Locale("de"));
  EXPECT_NE(printed_.find("preferences not writable"), std::string::npos);
}

}  // namespace
}  // namespace varnook::i18n
