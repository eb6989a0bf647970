#include "ostrel_common/views/product_specific_widgets_builder.h"

#include "platform/providers/registry.h"

namespace ostrel_common {

std::shared_ptr<ProductSpecificWidgetsBuilder> ProductSpecificWidgetsBuilder::of(platform::Registry& registry) {
  return registry.read<ProductSpecificWidgetsBuilder>();
}

}  // namespace ostrel_common
