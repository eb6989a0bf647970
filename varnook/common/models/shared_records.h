#pragma once
// Small value types several features share.
#include <QRgb>
#include <QString>
#include <optional>
#include <set>
#include <string>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace varnook::common {

enum class MediaTypeKind { application };

struct MediaType {
  MediaTypeKind type = MediaTypeKind::application;
  std::string subtype;
  bool operator==(const MediaType&) const = default;
  static MediaType json() { return {MediaTypeKind::application, "json"}; }
};

// A form field: its first value, whether the user has touched it, its error and current value.
template <typename Value, typename Error>
struct FieldInfoTyped {
  Value initialValue{};
  bool untouched = true;
  std::optional<Error> error;
  Value value{};

  bool operator==(const FieldInfoTyped& o) const {
    return value == o.value && untouched == o.untouched && initialValue == o.initialValue && error == o.error;
  }
  // A new value marks the field touched; the error changes only when one is given.
  FieldInfoTyped copyWith(Value next, std::optional<std::optional<Error>> nextError = std::nullopt) const {
    FieldInfoTyped out = *this;
    out.value = std::move(next);
    out.untouched = false;
    if (nextError) out.error = *nextError;
    return out;
  }
};

struct ObjectDistributionObject {
  std::string key;
  ostrel_ui_kit::UIKitIcon icon;
  QRgb color = 0;
  long long count = 0;
  bool operator==(const ObjectDistributionObject&) const = default;
  // Cuboid #A422E1, box #FF5C00, classification #BC2929; others the cuboid colour.
  static QRgb colorForKey(const std::string& key);
};

struct ConfidenceBreakdownObjectCategory {
  std::string key;
  QString displayName;  // the key capitalised
  bool operator==(const ConfidenceBreakdownObjectCategory&) const = default;
  static ConfidenceBreakdownObjectCategory of(const std::string& key);
};

enum class DatasetSyncInfoMessage { queued, alreadyRunning };

struct CuboidVisibility {
  // An isolated instance alone is visible; otherwise none while all are hidden; otherwise every
  // instance that is not hidden.
  static bool isCuboidVisible(const std::string& instanceUid, const std::set<std::string>& hidden, bool hideAll,
                              const std::optional<std::string>& isolated);
};

}  // namespace varnook::common
