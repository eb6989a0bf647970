#pragma once
// Phone numbers as the code login types them: normalised to E.164 for a chosen country,
// validated against the numbering plans, and the table of countries with their calling codes.
#include <string>
#include <string_view>
#include <vector>

namespace ostrel_common::login {

struct E164PhoneNumber {
  std::string e164;  // "+" and digits
  bool valid = false;
  bool dialable = false;
  bool operator==(const E164PhoneNumber&) const = default;
  std::string toString() const;
};

// The typed input as an E.164 number for the ISO 3166-1 alpha-2 `countryCode` (any letter
// case). Never throws: input the library cannot parse gives "+" and its digits, not valid.
E164PhoneNumber normalizePhoneNumber(std::string_view countryCode, std::string_view input);

// Whether `number`, read as a national number of `countryCode`, is valid there. A blank number
// is not; a country the numbering plans do not know accepts any non-blank number.
bool numberValidForCountry(std::string_view number, std::string_view countryCode);

// Whether the numbering plans know the region (upper-case ISO code).
bool isKnownPhoneRegion(std::string_view countryCode);

struct PhoneCountry {
  std::string isoCode;   // upper case, "US"
  std::string name;      // English name
  std::string dialCode;  // "1"
};
// Every region the numbering plans know, sorted by English name in plain character order.
const std::vector<PhoneCountry>& phoneCountries();

}  // namespace ostrel_common::login
