#pragma once
// UUID helpers of the shared models: canonical text, strict parsing, random (version 4, from the
// system's secure random source) and time-based (version 1) identities.
#include <QUuid>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel_common {

// Lower-case 8-4-4-4-12 hexadecimal.
std::string uuidToText(const QUuid& uuid);

// Accepts the canonical hyphenated form (any letter case), optionally in braces. None otherwise.
std::optional<QUuid> tryParseUuid(std::string_view text);
// As tryParseUuid; throws FormatException for text that is no UUID.
QUuid parseUuid(std::string_view text);

// Version-4 UUID from a cryptographically secure random source.
QUuid newRandomUuid();
// Version-1 (time-based) UUID: current time in 100 ns since 1582-10-15, random clock sequence
// and a random multicast node id (no hardware address leaves the machine).
QUuid newTimeBasedUuid();

// A UUID derived from an integer: the same integer gives the same UUID in every run.
QUuid uuidFromSeed(std::int64_t seed);

}  // namespace ostrel_common
