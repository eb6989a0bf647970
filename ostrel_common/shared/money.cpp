#include "ostrel_common/shared/money.h"

#include <map>
#include <mutex>

namespace ostrel_common {

namespace {

std::mutex& tableMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, Currency>& table() {
  static std::map<std::string, Currency> currencies = {
      {"USD", {"USD", 2, "$", "United States", "Dollar", "US Dollar"}},
      {"EUR", {"EUR", 2, "€", "European Union", "Euro", "Euro"}},
      {"GBP", {"GBP", 2, "£", "United Kingdom", "Pound", "Pound Sterling"}},
  };
  return currencies;
}

std::string grouped(std::uint64_t whole) {
  std::string digits = std::to_string(whole);
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::optional<Currency> Currencies::find(const std::string& code) {
  std::lock_guard lock(tableMutex());
  const auto it = table().find(code);
  if (it == table().end()) return std::nullopt;
  return it->second;
}

void Currencies::registerCurrency(Currency currency) {
  std::lock_guard lock(tableMutex());
  std::string code = currency.code;
  table()[code] = std::move(currency);
}

void CurrenciesInitializer::init() {
  Currencies::registerCurrency({"KES", 2, "Ksh", "Kenya", "Shilling", "Kenyan Shilling"});
}

std::string MoneyFormatter::formatWithGroupingSeparator(const Money& money) {
  const auto currency = Currencies::find(money.currencyCode);
  const int digits = currency ? currency->decimalDigits : 2;
  // Magnitude without overflow for the most negative amount.
  const bool negative = money.minorUnits < 0;
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(money.minorUnits) : static_cast<std::uint64_t>(money.minorUnits);
  std::uint64_t scale = 1;
  for (int i = 0; i < digits; ++i) scale *= 10;
  std::uint64_t whole = magnitude / scale;
  std::uint64_t fraction = magnitude % scale;
  // Exactly two decimals: more minor digits round half up, fewer are padded.
  std::uint64_t cents = fraction;
  if (digits > 2) {
    const std::uint64_t drop = scale / 100;
    cents = (fraction + drop / 2) / drop;
    if (cents == 100) {
      cents = 0;
      ++whole;
    }
  } else {
    for (int i = digits; i < 2; ++i) cents *= 10;
  }
  std::string out = negative ? "-" : "";
  out += currency ? currency->symbol : money.currencyCode;
  out += grouped(whole);
  out += '.';
  if (cents < 10) out += '0';
  out += std::to_string(cents);
  return out;
}

}  // namespace ostrel_common
