#include "ostrel_common/shared/money.h"

#include <gtest/gtest.h>

#include <limits>

namespace ostrel_common {
namespace {

TEST(Money, TheShillingIsRegisteredAtStartAndAmountsAreWrittenWithGroupingAndTwoDecimals) {
  EXPECT_FALSE(Currencies::find("KES"));
  CurrenciesInitializer::init();
  EXPECT_EQ(Currencies::find("KES"),
            (Currency{"KES", 2, "Ksh", "Kenya", "Shilling", "Kenyan Shilling"}));

  Currencies::registerCurrency({"BHD", 3, "BD", "Bahrain", "Dinar", "Bahraini Dinar"});
  Currencies::registerCurrency({"JPY", 0, "¥", "Japan", "Yen", "Yen"});
  const struct {
    Money money;
    const char* text;
  } cases[] = {
      {{123456789, "KES"}, "Ksh1,234,567.89"},
      {{5, "USD"}, "$0.05"},
      {{100000, "USD"}, "$1,000.00"},
      {{99999, "USD"}, "$999.99"},
      {{-123456, "EUR"}, "-€1,234.56"},
      {{1234, "JPY"}, "¥1,234.00"},
      {{1999995, "BHD"}, "BD2,000.00"},  // three minor digits round to two
      {{1234, "XXX"}, "XXX12.34"},
      {{std::numeric_limits<std::int64_t>::min(), "USD"}, "-$92,233,720,368,547,758.08"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MoneyFormatter::formatWithGroupingSeparator(c.money), c.text);
  }
}

}  // namespace
}  // namespace ostrel_common
