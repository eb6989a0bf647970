#pragma once
// What a page puts into the application toolbar: builders of the left, centre and right regions
// and whether, for customers, the regions scroll as one row. Builders are compared by identity:
// a page that wants the toolbar rebuilt publishes a configuration with new builders.
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace varnook {

using ToolbarItemsBuilder = std::function<std::vector<QWidget*>()>;
using ToolbarItemsBuilderPtr = std::shared_ptr<const ToolbarItemsBuilder>;

inline ToolbarItemsBuilderPtr toolbarItems(ToolbarItemsBuilder builder) {
  return std::make_shared<const ToolbarItemsBuilder>(std::move(builder));
}

struct ToolbarConfig {
  ToolbarItemsBuilderPtr left;
  ToolbarItemsBuilderPtr center;
  ToolbarItemsBuilderPtr right;
  bool scrollableRegionsForCustomers = false;
  bool operator==(const ToolbarConfig&) const = default;

  // The items of one region; a missing builder gives none.
  static std::vector<QWidget*> build(const ToolbarItemsBuilderPtr& builder) {
    return builder ? (*builder)() : std::vector<QWidget*>{};
  }
};

}  // namespace varnook
