#pragma once
#include <string>

namespace annotation_editor {

// Identifiers of figures and handles: random version-4 UUIDs in lower-case canonical form.
struct UidGenerator {
  static std::string getUid();
};

}  // namespace annotation_editor
