#include "ostrel_common/shared/small_utils.h"

#include <QUrl>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

std::optional<QUuid> UuidParser::parseNullable(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return parseUuid(*text);
}

bool UuidParser::compareUids(const std::optional<UuidOrText>& first, const std::optional<std::string>& second) {
  if (!first && !second) return true;
  if (!first || !second) return false;
  const QUuid a = std::holds_alternative<QUuid>(*first) ? std::get<QUuid>(*first) : parseUuid(std::get<std::string>(*first));
  return a == parseUuid(*second);
}

QUuid UuidParser::randomUuid(std::optional<std::int64_t> randomSeed) {
  return randomSeed ? uuidFromSeed(*randomSeed) : newRandomUuid();
}

PlatformChecker& PlatformChecker::instance() {
  static PlatformChecker checker;
  return checker;
}

namespace {

int& timingIndent() {
  static int indent = 0;
  return indent;
}

// H:MM:SS.ffffff
std::string elapsedText(std::chrono::microseconds elapsed) {
  const long long us = elapsed.count();
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld.%06lld", us / 3'600'000'000LL, us / 60'000'000LL % 60,
                us / 1'000'000LL % 60, us % 1'000'000LL);
  return buffer;
}

std::string lastPathSegment(const std::string& address) {
  const QString path = QUrl(QString::fromStdString(address)).path();
  return path.mid(path.lastIndexOf('/') + 1).toStdString();
}

}  // namespace

void logTimeSync(const std::function<void()>& function, const std::string& name) {
  int& indent = timingIndent();
  ++indent;
  const std::string tabs(std::size_t(indent), '\t');
  ostrel_telemetry::debugPrint(tabs + " " + name + " | start");
  const auto started = std::chrono::steady_clock::now();
  struct Finish {
    int& indent;
    const std::string& tabs;
    const std::string& name;
    std::chrono::steady_clock::time_point started;
    ~Finish() {
      // Whole milliseconds, as the start was noted.
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
      ostrel_telemetry::debugPrint(tabs + " " + name + " | time: " + elapsedText(ms));
      --indent;
    }
  } finish{indent, tabs, name, started};
  try {
    function();
  } catch (...) {
    ostrel_telemetry::debugPrintException(std::current_exception());
    throw;
  }
}

std::string UuidFormatter::uidShort(const QUuid& uuid) { return UidFormatter::uidShort(uuidToText(uuid)); }

bool FilenameMatcher::isVideoFilename(const std::string& name) {
  static const std::regex pattern(R"(^.*\.(mp4|webm|mkv|flv|vob|ogv|ogg|avi|mov|wmv|mpg|mpeg)$)");
  return std::regex_match(name, pattern);
}

bool FilenameMatcher::isVideoFilenameUri(const std::string& address) { return isVideoFilename(lastPathSegment(address)); }

bool FilenameMatcher::isSimpleImageFilenameUri(const std::string& address) {
  static const std::regex pattern(R"(^.*\.(jpg|jpeg|png|webp)$)");
  return std::regex_match(lastPathSegment(address), pattern);
}

double parseToDouble(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  const std::string shown = value.is_string() ? value.get<std::string>() : value.dump();
  const FormatException failure("Cannot parse `" + shown + "` to double");
  if (!value.is_string()) throw failure;
  std::string text = value.get<std::string>();
  const auto first = text.find_first_not_of(" \t\n\r");
  const auto last = text.find_last_not_of(" \t\n\r");
  if (first == std::string::npos) throw failure;
  text = text.substr(first, last - first + 1);
  if (text == "NaN") return std::nan("");
  if (text == "Infinity" || text == "+Infinity") return INFINITY;
  if (text == "-Infinity") return -INFINITY;
  // Only decimal forms: no hexadecimal numbers and no "inf"/"nan" spellings.
  if (text.find_first_not_of("0123456789+-.eE") != std::string::npos) throw failure;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) throw failure;
  return parsed;
}

const std::regex& emailRe() {
  static const std::regex pattern(
      R"(^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?(?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*$)");
  return pattern;
}

}  // namespace ostrel_common
