#include "ostrel_common/models/support/uuid_util.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <array>

#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {

std::string uuidToText(const QUuid& uuid) {
  return uuid.toString(QUuid::WithoutBraces).toLower().toStdString();
}

std::optional<QUuid> tryParseUuid(std::string_view text) {
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash) {
      if (c != '-') return std::nullopt;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return std::nullopt;
    }
  }
  return QUuid::fromString(QLatin1String(text.data(), static_cast<qsizetype>(text.size())));
}

QUuid parseUuid(std::string_view text) {
  auto parsed = tryParseUuid(text);
  if (!parsed) throw FormatException("Invalid UUID: " + std::string(text));
  return *parsed;
}

QUuid newRandomUuid() { return QUuid::createUuid(); }

namespace {
QUuid fromBytes(const std::array<std::uint8_t, 16>& b) {
  QByteArray bytes(reinterpret_cast<const char*>(b.data()), 16);
  return QUuid::fromRfc4122(bytes);
}
}  // namespace

QUuid newTimeBasedUuid() {
  // 100 ns intervals between 1582-10-15 and 1970-01-01.
  constexpr std::uint64_t gregorianOffset = 0x01B21DD213814000ULL;
  static std::uint64_t lastTime = 0;
  std::uint64_t t = static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()) * 10000ULL + gregorianOffset;
  if (t <= lastTime) t = lastTime + 1;  // keeps ids unique within one millisecond
  lastTime = t;
  auto* rng = QRandomGenerator::system();
  const std::uint32_t clockSeq = rng->generate() & 0x3FFF;
  std::array<std::uint8_t, 16> b{};
  const std::uint32_t timeLow = static_cast<std::uint32_t>(t & 0xFFFFFFFFULL);
  const std::uint16_t timeMid = static_cast<std::uint16_t>((t >> 32) & 0xFFFF);
  const std::uint16_t timeHi = static_cast<std::uint16_t>(((t >> 48) & 0x0FFF) | 0x1000);
  b[0] = timeLow >> 24; b[1] = timeLow >> 16; b[2] = timeLow >> 8; b[3] = timeLow;
  b[4] = timeMid >> 8; b[5] = timeMid;
  b[6] = timeHi >> 8; b[7] = timeHi;
  b[8] = static_cast<std::uint8_t>(((clockSeq >> 8) & 0x3F) | 0x80);
  b[9] = static_cast<std::uint8_t>(clockSeq);
  const quint64 node = rng->generate64();
  for (int i = 0; i < 6; ++i) b[10 + i] = static_cast<std::uint8_t>(node >> (8 * i));
  b[10] |= 0x01;  // multicast bit: a random node id, not a hardware address
  return fromBytes(b);
}

QUuid uuidFromSeed(std::int64_t seed) {
  // splitmix64: small, fixed and identical on every platform.
  std::uint64_t state = static_cast<std::uint64_t>(seed);
  auto next = [&state]() {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
  };
  std::array<std::uint8_t, 16> b{};
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t v = next();
    b[4 * i] = v >> 24; b[4 * i + 1] = v >> 16; b[4 * i + 2] = v >> 8; b[4 * i + 3] = v;
  }
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
  return fromBytes(b);
}

}  // namespace ostrel_common
