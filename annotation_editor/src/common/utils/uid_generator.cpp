#include "annotation_editor/src/common/utils/uid_generator.h"

#include "ostrel_common/models/support/uuid_util.h"

namespace annotation_editor {

std::string UidGenerator::getUid() { return ostrel_common::uuidToText(ostrel_common::newRandomUuid()); }

}  // namespace annotation_editor
