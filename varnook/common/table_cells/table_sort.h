#pragma once
// Browse pages keep their sort as a SortConfig; their tables speak OsTableSort.
#include <optional>

#include "ostrel_common/entity_browse/sort_config.h"
#include "ostrel_ui_kit/components/platform_specific/web/table/os_table_column.h"

namespace varnook::common {

inline std::optional<ostrel_ui_kit::OsTableSort> osTableSortFrom(const std::optional<ostrel_common::SortConfig>& sort) {
  if (!sort) return std::nullopt;
  return ostrel_ui_kit::OsTableSort{QString::fromStdString(sort->field), sort->ascending};
}

inline std::optional<ostrel_common::SortConfig> sortConfigFromOsTableSort(
    const std::optional<ostrel_ui_kit::OsTableSort>& sort) {
  if (!sort) return std::nullopt;
  return ostrel_common::SortConfig{sort->key.toStdString(), sort->ascending};
}

}  // namespace varnook::common
