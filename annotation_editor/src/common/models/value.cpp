#include "annotation_editor/src/common/models/value.h"

#include <cxxabi.h>

#include <cstdlib>

namespace annotation_editor {

std::string typeName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Messages show the class name without its namespace.
  const auto colon = name.rfind("::");
  if (colon != std::string::npos && name.find('<') == std::string::npos) name = name.substr(colon + 2);
  return name;
}

}  // namespace annotation_editor
