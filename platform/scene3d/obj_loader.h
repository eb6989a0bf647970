#pragma once
// Wavefront OBJ geometry and MTL material libraries from text (over tinyobjloader). Nothing here
// touches the file system: a material library is parsed on its own and handed to the OBJ parse.
// Meshes get unlit materials of the library's diffuse colour and dissolve.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene3d/object3d.h"

namespace platform::scene3d {

class ObjFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ObjMaterial {
  std::string name;
  Vec3 diffuse = Vec3::Ones();
  float opacity = 1;
  std::string diffuseTexture;  // file name of the colour map, as written; empty when none
};

struct ObjMaterialSet {
  std::vector<ObjMaterial> materials;
};

// Throws ObjFormatError when the library cannot be read.
ObjMaterialSet parseMtl(std::string_view text);
// A group holding one mesh per material the faces use (faces without material share one white
// mesh); none when the text holds no face. Throws ObjFormatError on malformed geometry.
std::shared_ptr<Object3D> parseObj(std::string_view text, const ObjMaterialSet* materials);

}  // namespace platform::scene3d
