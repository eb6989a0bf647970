#include "platform/scene3d/obj_loader.h"

#include <gtest/gtest.h>

#include "platform/scene3d/objects.h"

namespace platform::scene3d {
namespace {

TEST(ObjLoader, OneMeshPerMaterialWithTheLibrarysColours) {
  const ObjMaterialSet set = parseMtl("newmtl red\nKd 1 0 0\nmap_Kd paint.png\nnewmtl glass\nKd 0 0 1\nd 0.25\n");
  ASSERT_EQ(set.materials.size(), 2u);
  EXPECT_EQ(set.materials[0].diffuseTexture, "paint.png");
  const auto object = parseObj(
      "mtllib any.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nusemtl red\nf 1 2 3 4\nusemtl glass\nf 1 2 3\n", &set);
  ASSERT_TRUE(object);
  ASSERT_EQ(object->children().size(), 2u);
  auto& red = dynamic_cast<Mesh&>(*object->children()[0]);
  auto& glass = dynamic_cast<Mesh&>(*object->children()[1]);
  EXPECT_EQ(red.geometry->attribute("position")->count(), 6) << "the quad in two triangles";
  EXPECT_EQ(red.material->color, vec3(1, 0, 0));
  EXPECT_FLOAT_EQ(glass.material->opacity, 0.25f);
  EXPECT_TRUE(glass.material->transparent);

  const auto plain = parseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", nullptr);
  ASSERT_TRUE(plain);
  EXPECT_EQ(dynamic_cast<Mesh&>(*plain->children()[0]).material->color, vec3(1, 1, 1));
}

TEST(ObjLoader, TextsWithoutFacesGiveNothingAndBrokenFacesFail) {
  EXPECT_EQ(parseObj("", nullptr), nullptr);
  EXPECT_EQ(parseObj("v 1 2 3\n# nothing else\n", nullptr), nullptr);
  EXPECT_THROW(parseObj("v 0 0 0\nf 1 2 3\n", nullptr), ObjFormatError);
  EXPECT_THROW(parseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -7\n", nullptr), ObjFormatError);
}

}  // namespace
}  // namespace platform::scene3d
