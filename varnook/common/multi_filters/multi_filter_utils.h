#pragma once
// Combining independent filters, and the choice logic of the multi-choice dropdown.
#include <QString>

#include <algorithm>
#include <vector>

namespace varnook {

// The items every filter let through. Each result set is given in its iteration order; no set
// means no filtering at all; several sets intersect in the first set's order.
template <typename T>
std::vector<T> getResultListFromFilteredSets(const std::vector<T>& allItems, const std::vector<std::vector<T>>& sets) {
  if (sets.empty()) return allItems;
  std::vector<T> result;
  for (const T& value : sets.front()) {
    const bool inAll = std::all_of(sets.begin() + 1, sets.end(), [&](const std::vector<T>& set) {
      return std::find(set.begin(), set.end(), value) != set.end();
    });
    const bool seen = std::find(result.begin(), result.end(), value) != result.end();
    if (inAll && !seen) result.push_back(value);
  }
  return result;
}

// The trigger text: empty, the one value, "All" when as many values as options are chosen,
// else "<n> selected".
template <typename T, typename ToText>
QString multiChoiceDisplayValue(const std::vector<T>& options, const std::vector<T>& selected, ToText toText) {
  if (selected.empty()) return QString();
  if (selected.size() == 1) return toText(selected.front());
  if (selected.size() == options.size()) return QStringLiteral("All");
  return QStringLiteral("%1 selected").arg(selected.size());
}

// Ticking an option: its first occurrence goes when chosen, else it is appended.
template <typename T>
std::vector<T> multiChoiceToggled(std::vector<T> selected, const T& option) {
  auto it = std::find(selected.begin(), selected.end(), option);
  if (it != selected.end()) {
    selected.erase(it);
  } else {
    selected.push_back(option);
  }
  return selected;
}

}  // namespace varnook
