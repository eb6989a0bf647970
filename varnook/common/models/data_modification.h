#pragma once
// What a repository publishes when it adds, updates or removes an entity, so that lists showing
// such entities follow without reloading.
#include <algorithm>
#include <functional>
#include <vector>

namespace varnook::common {

enum class DataModificationType { added, updated, removed };

template <typename T>
struct DataModification {
  DataModificationType type;
  // The entity after the change; for `removed`, the entity that was removed.
  T body;

  // A new list with the change applied: `added` appends (no test), `updated` replaces the first
  // element the test matches, `removed` drops every element it matches.
  std::vector<T> applyToList(const std::vector<T>& list, const std::function<bool(const T& element, const T& body)>& sameEntity) const {
    std::vector<T> out = list;
    switch (type) {
      case DataModificationType::added:
        out.push_back(body);
        break;
      case DataModificationType::updated: {
        auto it = std::find_if(out.begin(), out.end(), [&](const T& e) { return sameEntity(e, body); });
        if (it != out.end()) *it = body;
        break;
      }
      case DataModificationType::removed:
        std::erase_if(out, [&](const T& e) { return sameEntity(e, body); });
        break;
    }
    return out;
  }
};

}  // namespace varnook::common
