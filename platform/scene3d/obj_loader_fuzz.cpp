// Feeds arbitrary text to the OBJ and MTL readers: each gives a model, nothing, or its typed
// error. The first half of the input is read as a material library for the second.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/scene3d/obj_loader.h"
#include "platform/scene3d/objects.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view mtl = text.substr(0, size / 2);
  const std::string_view obj = text.substr(size / 2);
  platform::scene3d::ObjMaterialSet set;
  try {
    set = platform::scene3d::parseMtl(mtl);
  } catch (const platform::scene3d::ObjFormatError&) {
  }
  try {
    const auto object = platform::scene3d::parseObj(obj, &set);
    if (object) {
      for (const auto& child : object->children()) {
        const auto& mesh = dynamic_cast<const platform::scene3d::Mesh&>(*child);
        if (mesh.geometry->attribute("position")->count() % 3 != 0) __builtin_trap();
      }
    }
  } catch (const platform::scene3d::ObjFormatError&) {
  }
  return 0;
}
