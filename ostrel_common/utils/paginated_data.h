#pragma once
// One page of a server list, and the cursor of the page after it.
#include <optional>
#include <string>
#include <vector>

namespace ostrel_common {

template <class T>
struct PaginatedData {
  std::optional<std::string> previous;
  std::optional<std::string> next;
  std::vector<T> results;
  bool operator==(const PaginatedData&) const = default;
};

// The "cursor" query value of a next-page link, decoded as a form field (the last one when there
// are several); none for an absent or empty link or one without a cursor. A link that is no URL
// throws FormatException.
std::optional<std::string> getNextCursorFromNextUriString(const std::optional<std::string>& next);

}  // namespace ostrel_common
