#pragma once
// Reading and writing the addresses the application routes: a small URI-reference reader that
// never throws, and the percent-encodings of path segments and query components.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "varnook/common/query_parameters.h"

namespace varnook::common {

struct UriReference {
  std::string scheme;                   // empty when the reference has none
  std::optional<std::string> authority; // present after "//"
  std::string path;                     // still percent-encoded
  std::optional<std::string> query;     // after "?", still encoded
  std::optional<std::string> fragment;  // after "#"
};

// Splits a URI reference into its parts. Absent when the authority cannot be read (bad port,
// unbalanced IP literal, characters a host may not hold). Percent escapes are not checked: a
// "%" that starts no escape stays a literal "%".
std::optional<UriReference> parseUriReference(std::string_view text);

// Path segments of a path, decoded: a leading "/" is skipped, the empty path has none, and
// "/a//b/" gives "a", "", "b", "".
std::vector<std::string> pathSegments(std::string_view path);

// Query values of an encoded query: "+" is a space, pairs without "=" have the empty value,
// empty pairs are skipped.
QueryParameters splitQuery(std::string_view query);

// Decodes valid "%XX" escapes; anything else is kept as it is. With `plusAsSpace`, "+" is a space.
std::string percentDecode(std::string_view text, bool plusAsSpace = false);

// A query key or value: unreserved characters stay, a space becomes "+", the rest is escaped.
void appendQueryComponent(std::string& out, std::string_view text);
// One path segment: characters a segment may hold stay ("@" and ":" included); "/", "?", "#",
// "%", spaces, controls and non-ASCII bytes are escaped, so any text survives a round trip.
void appendPathSegment(std::string& out, std::string_view text);
std::string encodePathSegment(std::string_view text);

// "?k=v&k2=v2" for the parameters (a key with several values repeats), or nothing when empty.
void appendQuery(std::string& out, const QueryParameters& parameters);

}  // namespace varnook::common
