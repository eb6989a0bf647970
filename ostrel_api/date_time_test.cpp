#include "ostrel_api/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "ostrel_api/api_exception.h"
#include "ostrel_api/generated/models.h"

namespace ostrel_api {
namespace {

// Runs the date tests under several zones; restores the zone afterwards.
class DateTimeInZone : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    hadTz_ = old != nullptr;
    if (hadTz_) oldTz_ = old;
    setenv("TZ", GetParam(), 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz_) {
      setenv("TZ", oldTz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_P(DateTimeInZone, ZonedTextsConvertToUtc) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"2024-05-01T10:30:00+02:00", "2024-05-01T08:30:00.000Z"},
      {"2024-05-06T07:08:09Z", "2024-05-06T07:08:09.000Z"},
      {"2024-05-01T08:30:00.000250Z", "2024-05-01T08:30:00.000250Z"},
      {"2024-05-01 08:30:00.1234567z", "2024-05-01T08:30:00.123456Z"},
      {"2024-12-31T23:30:00-0130", "2025-01-01T01:00:00.000Z"},
      {"0987-12-31T00:00:00Z", "0987-12-31T00:00:00.000Z"},
      {"987-12-31T00:00:00Z", "0987-12-31T00:00:00.000Z"},
      {"-0001-01-01T00:00:00Z", "-0001-01-01T00:00:00.000Z"},
      {"+012345-06-07T00:00:00Z", "+012345-06-07T00:00:00.000Z"},
      {"2024-02-29T12:00Z", "2024-02-29T12:00:00.000Z"},
  };
  for (const auto& c : cases) {
    const DateTime t = DateTime::parse(c.in);
    EXPECT_TRUE(t.isUtc()) << c.in;
    EXPECT_EQ(t.toIso8601Utc(), c.out) << c.in;
    EXPECT_EQ(DateTime::parse(t.toIso8601Utc()), t) << c.in;  // the reader accepts the writer's form
  }
}

TEST_P(DateTimeInZone, LocalTextsKeepTheirCalendarDate) {
  const DateTime day = DateTime::parse("2024-05-01");
  EXPECT_FALSE(day.isUtc());
  EXPECT_EQ(day.toDateText(), "2024-05-01");
  EXPECT_EQ(DateTime::local(987, 3, 5).toDateText(), "987-03-05");
  EXPECT_EQ(DateTime::local(2024, 11, 12).toDateText(), "2024-11-12");
  EXPECT_EQ(DateTime::parse("987-03-05").toDateText(), "987-03-05");
  EXPECT_EQ(DateTime::parse(DateTime::local(987, 3, 5).toDateText()), DateTime::local(987, 3, 5));

  // A local date-time goes through the zone in force when written in UTC.
  const DateTime local = DateTime::parse("2024-01-15T12:00:00");
  std::tm tm{};
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 0;
  tm.tm_mday = 15;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  const std::time_t expected = mktime(&tm);
  EXPECT_EQ(local.utcMicros(), static_cast<std::int64_t>(expected) * 1'000'000);
  EXPECT_NE(local, local.toUtc());
}

TEST_P(DateTimeInZone, DateFieldsAreWrittenWithoutZoneConversion) {
  const Json history = Json::parse(R"({"total_task_count": 1, "total_session_count": 1, "date_from": "2024-05-01", "date_to": "2024-05-03T23:30:00+05:00"})");
  const Json out = History::fromJson(history).toJson();
  EXPECT_EQ(out.at("date_from"), "2024-05-01");
  // A zoned value is UTC: its own date is the UTC date.
  EXPECT_EQ(out.at("date_to"), "2024-05-03");
}

INSTANTIATE_TEST_SUITE_P(Zones, DateTimeInZone,
                         ::testing::Values("UTC0", "America/New_York", "Asia/Tokyo", "Pacific/Kiritimati"));

TEST(DateTimeParse, RejectsTextsThatAreNoDates) {
  for (const char* text : {"", "yesterday", "2024-13-01", "2024-02-30", "2024-05-01T25:00:00Z", "2024-05-01T10",
                           "2024-05-01T10:00:00+25:00", "2024-05-01T10:00:00Zjunk", "2024/05/01", "1234567-01-01",
                           "2024-05-01T10:00:00."}) {
    EXPECT_THROW(DateTime::parse(text), ApiFormatError) << text;
  }
}

TEST(DateTimeValue, BuildsOnlyWhatTheReaderAccepts) {
  EXPECT_THROW(DateTime::utc(2024, 2, 30), ApiFormatError);
  EXPECT_THROW(DateTime::utc(280000, 1, 1), ApiFormatError);
  const DateTime far = DateTime::utc(270000, 1, 1);
  EXPECT_EQ(far.toIso8601Utc(), "+270000-01-01T00:00:00.000Z");
  EXPECT_EQ(DateTime::parse(far.toIso8601Utc()), far);
}

TEST(DateTimeValue, EqualityNeedsSameInstantAndMarking) {
  EXPECT_EQ(DateTime::utc(2024, 5, 1, 8, 30), DateTime::parse("2024-05-01T10:30:00+02:00"));
  EXPECT_NE(DateTime::utc(2024, 5, 1), DateTime::local(2024, 5, 1));
  EXPECT_EQ(hashOf(DateTime::utc(2024, 5, 1)), hashOf(DateTime::parse("2024-05-01T00:00:00Z")));
}

}  // namespace
}  // namespace ostrel_api
