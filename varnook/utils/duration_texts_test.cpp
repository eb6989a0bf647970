#include "varnook/utils/duration_texts.h"

#include <gtest/gtest.h>

namespace varnook {
namespace {

using namespace std::chrono;

TEST(DurationTexts, ApplicationFormUsesTheApplicationTexts) {
  const i18n::S s = i18n::S::load(i18n::Locale("en"));
  const auto texts = appDurationTexts(s);
  EXPECT_EQ(ostrel_common::formatDurationText(texts, duration_cast<microseconds>(hours(1) + minutes(2) + seconds(3))),
            "01h 02m 03s");
  EXPECT_EQ(ostrel_common::formatDurationText(texts, duration_cast<microseconds>(seconds(7) + milliseconds(250)), 2),
            "07.25s");
}

}  // namespace
}  // namespace varnook
