#include "platform/scene3d/obj_loader.h"

#include <tiny_obj_loader.h>

#include <map>
#include <sstream>

#include "platform/scene3d/objects.h"

namespace platform::scene3d {

namespace {

std::vector<tinyobj::material_t> toTiny(const ObjMaterialSet& set) {
  std::vector<tinyobj::material_t> out;
  for (const auto& m : set.materials) {
    tinyobj::material_t t{};  // every texture option zeroed, as the parser would set them
    t.name = m.name;
    for (int c = 0; c < 3; ++c) t.diffuse[c] = m.diffuse[c];
    t.dissolve = m.opacity;
    t.diffuse_texname = m.diffuseTexture;
    out.push_back(std::move(t));
  }
  return out;
}

// Hands the already parsed library to every "mtllib" line, whatever file it names.
class GivenMaterials : public tinyobj::MaterialReader {
 public:
  explicit GivenMaterials(const ObjMaterialSet* set) : set_(set) {}
  bool operator()(const std::string&, std::vector<tinyobj::material_t>* materials, std::map<std::string, int>* map,
                  std::string*, std::string*) override {
    if (!set_) return true;
    for (auto& m : toTiny(*set_)) {
      (*map)[m.name] = static_cast<int>(materials->size());
      materials->push_back(std::move(m));
    }
    return true;
  }

 private:
  const ObjMaterialSet* set_;
};

}  // namespace

ObjMaterialSet parseMtl(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::map<std::string, int> map;
  std::vector<tinyobj::material_t> materials;
  std::string warning, error;
  tinyobj::LoadMtl(&map, &materials, &in, &warning, &error);
  if (!error.empty()) throw ObjFormatError("Malformed material library: " + error);
  ObjMaterialSet set;
  for (const auto& m : materials) {
    set.materials.push_back({m.name, vec3(m.diffuse[0], m.diffuse[1], m.diffuse[2]), static_cast<float>(m.dissolve),
                             m.diffuse_texname});
  }
  return set;
}

std::shared_ptr<Object3D> parseObj(std::string_view text, const ObjMaterialSet* materials) {
  std::istringstream in{std::string(text)};
  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> used;
  std::string warning, error;
  GivenMaterials reader(materials);
  if (!tinyobj::LoadObj(&attrib, &shapes, &used, &warning, &error, &in, &reader, true, false)) {
    throw ObjFormatError("Malformed OBJ geometry: " + error);
  }
  const int vertexCount = static_cast<int>(attrib.vertices.size() / 3);
  std::map<int, std::vector<float>> positionsByMaterial;
  for (const auto& shape : shapes) {
    const auto& mesh = shape.mesh;
    std::size_t offset = 0;
    for (std::size_t f = 0; f < mesh.num_face_vertices.size(); ++f) {
      const int corners = mesh.num_face_vertices[f];
      const int material = f < mesh.material_ids.size() ? mesh.material_ids[f] : -1;
      if (offset + static_cast<std::size_t>(corners) > mesh.indices.size()) throw ObjFormatError("Malformed OBJ face");
      if (corners == 3) {
        auto& positions = positionsByMaterial[material];
        for (int c = 0; c < 3; ++c) {
          const int v = mesh.indices[offset + c].vertex_index;
          if (v < 0 || v >= vertexCount) throw ObjFormatError("OBJ face refers to a missing vertex");
          for (int k = 0; k < 3; ++k) positions.push_back(attrib.vertices[3 * v + k]);
        }
      }
      offset += static_cast<std::size_t>(corners);
    }
  }
  if (positionsByMaterial.empty()) return nullptr;
  auto group = std::make_shared<Object3D>();
  for (auto& [id, positions] : positionsByMaterial) {
    auto geometry = std::make_shared<BufferGeometry>();
    geometry->setAttribute("position", std::make_shared<BufferAttribute>(std::move(positions), 3));
    geometry->computeBoundingSphere();
    auto material = std::make_shared<BasicMaterial>();
    if (id >= 0 && id < static_cast<int>(used.size())) {
      const auto& m = used[static_cast<std::size_t>(id)];
      material->color = vec3(m.diffuse[0], m.diffuse[1], m.diffuse[2]);
      material->opacity = static_cast<float>(m.dissolve);
      material->transparent = m.dissolve < 1;
    }
    auto mesh = std::make_shared<Mesh>(geometry, material);
    if (id >= 0 && id < static_cast<int>(used.size())) mesh->name = used[static_cast<std::size_t>(id)].name;
    group->add(mesh);
  }
  return group;
}

}  // namespace platform::scene3d
