#include "ostrel_common/navigation/common_analytics.h"

#include "platform/providers/registry.h"

namespace ostrel_common {

std::shared_ptr<CommonAnalytics> CommonAnalytics::of(platform::Registry& registry) {
  return registry.read<CommonAnalytics>();
}

}  // namespace ostrel_common
