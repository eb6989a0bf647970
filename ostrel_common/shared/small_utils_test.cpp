#include "ostrel_common/shared/small_utils.h"

#include <gtest/gtest.h>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {
namespace {

TEST(SmallUtils, CachedPropertyRecomputesNone) {
  int calls = 0;
  CachedProperty<int> none([&]() -> std::optional<int> {
    ++calls;
    return std::nullopt;
  });
  none.value();
  none.value();
  EXPECT_EQ(calls, 2);
  CachedProperty<int> some([&]() -> std::optional<int> { return ++calls; });
  EXPECT_EQ(some.value(), 3);
  EXPECT_EQ(some.value(), 3);
}

TEST(SmallUtils, Uuids) {
  const QUuid id = QUuid::fromString(QStringLiteral("6a1f0c1e-2b3d-4e5f-8a9b-0c1d2e3f4a5b"));
  EXPECT_TRUE(UuidParser::compareUids(UuidOrText(id), "6A1F0C1E-2B3D-4E5F-8A9B-0C1D2E3F4A5B"));
  EXPECT_TRUE(UuidParser::compareUids(std::nullopt, std::nullopt));
  EXPECT_FALSE(UuidParser::compareUids(std::nullopt, "6a1f0c1e-2b3d-4e5f-8a9b-0c1d2e3f4a5b"));
  EXPECT_THROW(UuidParser::parseNullable("nope"), FormatException);
  EXPECT_EQ(UuidParser::parseNullable(std::nullopt), std::nullopt);
  EXPECT_EQ(UuidParser::randomUuid(7), UuidParser::randomUuid(7));
  EXPECT_NE(UuidParser::randomUuid(), UuidParser::randomUuid());
  EXPECT_EQ(UidFormatter::uidShort("abc"), "abc");
  EXPECT_EQ(UuidFormatter::uidShort(id), "6a1f0c");
  EXPECT_EQ(PlatformChecker::instance().platformName(), "macos");
}

TEST(SmallUtils, FileNamesNumbersAndAddresses) {
  EXPECT_TRUE(FilenameMatcher::isVideoFilename("clip.mp4"));
  EXPECT_FALSE(FilenameMatcher::isVideoFilename("clip.MP4"));
  EXPECT_TRUE(FilenameMatcher::isVideoFilenameUri("https://h/a/b/clip.webm?sig=1"));
  EXPECT_FALSE(FilenameMatcher::isVideoFilenameUri("https://h/a/clip.mp4/"));
  EXPECT_TRUE(FilenameMatcher::isSimpleImageFilenameUri("https://h/x.jpeg"));
  EXPECT_FALSE(FilenameMatcher::isSimpleImageFilenameUri("https://h/x.tiff"));

  EXPECT_EQ(parseToDouble("1e3"), 1000);
  EXPECT_EQ(parseToDouble(3), 3);
  EXPECT_EQ(parseToDouble(" 2.5 "), 2.5);
  try {
    parseToDouble(true);
    FAIL();
  } catch (const FormatException& e) {
    EXPECT_STREQ(e.what(), "Cannot parse `true` to double");
  }
  EXPECT_THROW(parseToDouble("0x10"), FormatException);
  EXPECT_THROW(parseToDouble("1.5abc"), FormatException);

  EXPECT_TRUE(std::regex_match("a.b+c@mail.example.org", emailRe()));
  EXPECT_FALSE(std::regex_match("a@-bad.org", emailRe()));
  EXPECT_FALSE(std::regex_match("no-at.org", emailRe()));
}

TEST(SmallUtils, ComparisonsAndLists) {
  EXPECT_FALSE(nearlyEqual(1.0, 1.0001));
  EXPECT_TRUE(nearlyEqual(1.0, 1.00009));
  EXPECT_TRUE(NearlyEqualCheck::nearEqual(-0.00005));
  EXPECT_TRUE(OffsetNearlyEqualCheck::nearEqual({1, 2}, {1.00001, 2}));

  std::vector<std::string> list{"a", "b"};
  insertValueBetweenElements(list, std::string("v"));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "v", "b"}));
  EXPECT_EQ(insertValueBetween(std::vector<int>{1}, 0), std::vector<int>{1});
  EXPECT_EQ(insertValueBetween(std::vector<int>{1, 2, 3}, 0), (std::vector<int>{1, 0, 2, 0, 3}));

  std::vector<int> values{1, 2, 3};
  int visited = 0;
  EXPECT_TRUE(anyIndexed<int>(values, [&](std::size_t i, const int& v) {
    ++visited;
    return i == 1 && v == 2;
  }));
  EXPECT_EQ(visited, 2);
  EXPECT_THROW(anyIndexed<int>(values, [&](std::size_t, const int&) {
                 values.push_back(9);
                 return false;
               }),
               std::logic_error);
  EXPECT_EQ(maxCrossPlatformInt, 4294967296LL);
}

TEST(SmallUtils, TimingIsNestedAndSurvivesFailures) {
  std::vector<std::string> lines;
  auto previous = ostrel_telemetry::setDebugPrintSink([&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_THROW(logTimeSync([] { logTimeSync([] { throw std::runtime_error("boom"); }, "inner"); }, "outer"),
               std::runtime_error);
  logTimeSync([] {}, "again");
  ostrel_telemetry::setDebugPrintSink(previous);
  EXPECT_EQ(lines.front(), "\t outer | start");
  EXPECT_EQ(lines.at(1), "\t\t inner | start");
  bool innerTime = false, againAtTop = false;
  for (const auto& l : lines) {
    innerTime |= l.rfind("\t\t inner | time: 0:00:00.", 0) == 0;
    againAtTop |= l == "\t again | start";
  }
  EXPECT_TRUE(innerTime);
  EXPECT_TRUE(againAtTop);
}

}  // namespace
}  // namespace ostrel_common
