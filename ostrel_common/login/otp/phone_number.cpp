#include "ostrel_common/login/otp/phone_number.h"

#include <phonenumbers/logger.h>
#include <phonenumbers/phonenumberutil.h>

#include <QLocale>
#include <QString>
#include <algorithm>
#include <set>

namespace ostrel_common::login {

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

std::string digitsOf(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  return std::string(text.substr(first, last - first + 1));
}

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

// The library's instance; it logs nothing (its messages could quote a typed number).
const PhoneNumberUtil* phoneUtil() {
  static const PhoneNumberUtil* util = [] {
    PhoneNumberUtil* instance = PhoneNumberUtil::GetInstance();
    instance->SetLogger(new i18n::phonenumbers::NullLogger());
    return instance;
  }();
  return util;
}

const std::set<std::string>& supportedRegions() {
  static const std::set<std::string> regions = [] {
    std::set<std::string> out;
    phoneUtil()->GetSupportedRegions(&out);
    return out;
  }();
  return regions;
}

}  // namespace

std::string E164PhoneNumber::toString() const {
  return "E164PhoneNumber(" + e164 + ", valid=" + (valid ? "true" : "false") +
         ", dialable=" + (dialable ? "true" : "false") + ")";
}

bool isKnownPhoneRegion(std::string_view countryCode) {
  return supportedRegions().contains(upper(countryCode));
}

E164PhoneNumber normalizePhoneNumber(std::string_view countryCode, std::string_view input) {
  const std::string text = trimmed(input);
  const std::string region = upper(countryCode);
  const std::string digits = digitsOf(text);
  if (!supportedRegions().contains(region)) return {"+" + digits, false, false};

  const bool plus = !text.empty() && text.front() == '+';
  const bool international = plus || (digits.size() >= 3 && digits.starts_with("00"));
  std::string candidate;
  if (plus) {
    candidate = "+" + digitsOf(std::string_view(text).substr(1));
  } else if (international) {
    candidate = "+" + digits.substr(2);
  } else {
    candidate = digits;
  }

  const PhoneNumberUtil* util = phoneUtil();
  PhoneNumber parsed;
  if (util->Parse(candidate, region, &parsed) != PhoneNumberUtil::NO_PARSING_ERROR) {
    return {"+" + digitsOf(candidate), false, false};
  }
  std::string national;
  util->GetNationalSignificantNumber(parsed, &national);
  E164PhoneNumber result;
  result.e164 = "+" + std::to_string(parsed.country_code()) + national;
  result.valid = util->IsValidNumber(parsed);
  const std::size_t count = result.e164.size() - 1;
  result.dialable = result.valid || (count >= 8 && count <= 15);
  return result;
}

bool numberValidForCountry(std::string_view number, std::string_view countryCode) {
  const std::string text = trimmed(number);
  if (text.empty()) return false;
  const std::string region = upper(countryCode);
  if (!supportedRegions().contains(region)) return true;
  const PhoneNumberUtil* util = phoneUtil();
  PhoneNumber parsed;
  if (util->Parse(text, region, &parsed) != PhoneNumberUtil::NO_PARSING_ERROR) return false;
  return util->IsValidNumber(parsed);
}

const std::vector<PhoneCountry>& phoneCountries() {
  static const std::vector<PhoneCountry> countries = [] {
    std::vector<PhoneCountry> out;
    const PhoneNumberUtil* util = phoneUtil();
    for (const std::string& code : supportedRegions()) {
      const QLocale::Territory territory = QLocale::codeToTerritory(QString::fromStdString(code));
      // Regions Qt has no name for (a few non-geographic entities) are shown by their code.
      const QString name = territory == QLocale::AnyTerritory ? QString::fromStdString(code)
                                                              : QLocale::territoryToString(territory);
      out.push_back({code, name.toStdString(), std::to_string(util->GetCountryCodeForRegion(code))});
    }
    std::sort(out.begin(), out.end(), [](const PhoneCountry& a, const PhoneCountry& b) { return a.name < b.name; });
    return out;
  }();
  return countries;
}

}  // namespace ostrel_common::login
