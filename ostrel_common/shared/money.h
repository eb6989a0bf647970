#pragma once
// Money amounts and the table of currencies they are written with.
#include <cstdint>
#include <optional>
#include <string>

#include "ostrel_common/shared/duration_format.h"  // MoneyFormatter

namespace ostrel_common {

struct Currency {
  std::string code;  // ISO 4217, e.g. "USD"
  int decimalDigits = 2;
  std::string symbol;
  std::string country;
  std::string unit;
  std::string name;
  bool operator==(const Currency&) const = default;
};

// An amount in the currency's minor units (cents for "USD").
struct Money {
  std::int64_t minorUnits = 0;
  std::string currencyCode;
  bool operator==(const Money&) const = default;
};

// The currencies money can be written in: a few common ones, plus those registered at start-up.
class Currencies {
 public:
  static std::optional<Currency> find(const std::string& code);
  // Adds or replaces the currency of that code.
  static void registerCurrency(Currency currency);
};

// Extends the table before any money is written.
struct CurrenciesInitializer {
  static void init();
};

}  // namespace ostrel_common
