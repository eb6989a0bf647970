#include "ostrel_common/models/sequence_status/sequence_meta.h"

namespace ostrel_common {

std::string SequenceMetaExtensions::extractNameFromKey(const SequenceMeta& meta) {
  const auto slash = meta.key.rfind('/');
  return slash == std::string::npos ? meta.key : meta.key.substr(slash + 1);
}

}  // namespace ostrel_common
