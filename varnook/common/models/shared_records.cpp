#include "varnook/common/models/shared_records.h"

#include "varnook/common/utils/formatters.h"

namespace varnook::common {

QRgb ObjectDistributionObject::colorForKey(const std::string& key) {
  if (key == "box") return 0xFFFF5C00;
  if (key == "classification") return 0xFFBC2929;
  return 0xFFA422E1;
}

ConfidenceBreakdownObjectCategory ConfidenceBreakdownObjectCategory::of(const std::string& key) {
  return {key, toCapitalized(QString::fromStdString(key))};
}

bool CuboidVisibility::isCuboidVisible(const std::string& instanceUid, const std::set<std::string>& hidden, bool hideAll,
                                       const std::optional<std::string>& isolated) {
  if (isolated) return *isolated == instanceUid;
  if (hideAll) return false;
  return hidden.count(instanceUid) == 0;
}

}  // namespace varnook::common
