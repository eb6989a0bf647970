#include "ostrel_common/loaders/texture_pool.h"

#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {

TextureKey TextureKey::fromDynamic(const nlohmann::ordered_json& value) {
  if (value.is_object()) {
    auto url = value.find("url");
    if (url != value.end() && url->is_string()) {
      TextureKey key{url->get<std::string>(), std::nullopt};
      auto gpu = value.find("gpuUrl");
      if (gpu != value.end() && gpu->is_string()) key.gpuUrl = gpu->get<std::string>();
      return key;
    }
  }
  throw ArgumentError(std::string("Invalid texture key type: ") + value.type_name());
}

}  // namespace ostrel_common
