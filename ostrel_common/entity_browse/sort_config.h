#pragma once
// The sort of an entity browse page: a field and a direction.
#include <string>

namespace ostrel_common {

struct SortConfig {
  std::string field;
  bool ascending = true;
  bool operator==(const SortConfig&) const = default;

  // The API's "ordering" value: the field, or "-" and the field when descending.
  std::string orderingParam() const { return ascending ? field : "-" + field; }
};

}  // namespace ostrel_common
