#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "annotation_editor/src/editor_3d/navigation/octree_worker_service.h"

namespace annotation_editor {
namespace {

using Marshaller = OctreePointCloudApproximationNodeFlatMarshaller;
using platform::workers::ByteBuffer;
using platform::workers::WireValue;
using V = Eigen::Vector3d;

std::int32_t i32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

TEST(OctreeWire, OneNodeIsNinetySixBytesWithoutChildren) {
  PointCloudApproximationOctreeNode node(0.1, 0, 0, 1, 1, 1, 1, 8);
  const auto bytes = Marshaller::marshal(node);
  ASSERT_EQ(bytes.size(), 96u);
  EXPECT_EQ(i32At(bytes, 0), 1);
  for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(i32At(bytes, 4 + 60 + 4 * slot), -1);
  const auto back = Marshaller::unmarshal(WireValue(bytes));
  EXPECT_FALSE(back->hasContentBox());
  EXPECT_FALSE(back->hasContentAverageZ());
  EXPECT_EQ(back->minVertexX, static_cast<double>(0.1f));  // narrowed to single precision
  EXPECT_EQ(back->depth, 1);
  EXPECT_EQ(back->maxDepth, 8);
}

TEST(OctreeWire, SwappedContentCornersAreNormalisedAndBuffersAccepted) {
  PointCloudApproximationOctreeNode node(0, 0, 0, 4, 4, 4, 1, 1);
  node.ensureContentBoxFitsPoint(V(1, 2, 3));
  auto bytes = Marshaller::marshal(node);
  // Swap the stored minimum and maximum x.
  float minX = 3.5f;
  std::memcpy(bytes.data() + 4 + 24, &minX, 4);
  const auto shared = std::make_shared<const std::vector<std::uint8_t>>(bytes);
  const auto back = Marshaller::unmarshal(WireValue(ByteBuffer{shared}));
  ASSERT_TRUE(back->hasContentBox());
  EXPECT_EQ(back->contentMin().x(), 1);
  EXPECT_EQ(back->contentMax().x(), 3.5);
  EXPECT_EQ(back->contentAverageZ(), 3);
}

TEST(OctreeWire, RefusesOtherKindsAndMalformedBuffers) {
  try {
    Marshaller::unmarshal(WireValue(std::string("abc")));
    ADD_FAILURE();
  } catch (const platform::workers::WorkerStateError& e) {
    EXPECT_STREQ(e.what(), "Unsupported wire type for octree: String");
  }
  const auto good = Marshaller::marshal(*PointCloudToOctreeConverter::approximatePointsWithOctree(
      3, VectorPointsRange(std::vector<V>{V(0, 0, 0), V(1, 1, 1)}), V::Zero()));
  auto truncated = good;
  truncated.resize(good.size() - 1);
  auto selfLinked = good;
  const std::int32_t zero = 0;
  std::memcpy(selfLinked.data() + 4 + 60, &zero, 4);  // root's slot 0 points at the root
  auto huge = good;
  const std::int32_t many = 0x7FFFFFFF;
  std::memcpy(huge.data(), &many, 4);
  for (const auto& bad : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{0, 0, 0, 0}, truncated, selfLinked, huge}) {
    EXPECT_THROW(Marshaller::unmarshal(WireValue(bad)), OctreeWireError);
  }
}

TEST(OctreeWire, BuiltTreeRoundTripsInPreorder) {
  std::vector<V> points;
  for (int i = 0; i < 200; ++i) points.emplace_back(std::sin(i) * 20, std::cos(i * 0.7) * 20, (i % 7) * 0.3);
  const auto root = PointCloudToOctreeConverter::approximatePointsWithOctree(8, VectorPointsRange(points), V(1, 2, 3));
  const auto bytes = Marshaller::marshal(*root);
  const auto back = Marshaller::unmarshal(std::span<const std::uint8_t>(bytes));
  EXPECT_EQ(Marshaller::marshal(*back), bytes);
  EXPECT_NEAR(back->contentMin().z(), 3, 1e-6);
}

TEST(OctreeRequest, MarshalsAndRefusesBadRequests) {
  FrameDataServiceRequest request{{0x3C00, 0, 0}, V(1, 2, 3), 8};
  const auto map = std::make_shared<platform::workers::WireMap>(FrameDataServiceRequestMarshaller::marshal(request));
  const auto back = FrameDataServiceRequestMarshaller::unmarshal(WireValue(map));
  EXPECT_EQ(back.points, request.points);
  EXPECT_EQ(back.sensorPosition, request.sensorPosition);
  EXPECT_EQ(back.maxDepth, 8);
  for (const std::int64_t depth : {0, -1, 100}) {
    auto bad = std::make_shared<platform::workers::WireMap>(*map);
    (*bad)["maxDepth"] = depth;
    EXPECT_THROW(FrameDataServiceRequestMarshaller::unmarshal(WireValue(bad)), OctreeWireError);
  }
  auto missing = std::make_shared<platform::workers::WireMap>(*map);
  missing->erase("sY");
  EXPECT_THROW(FrameDataServiceRequestMarshaller::unmarshal(WireValue(missing)), OctreeWireError);
}

TEST(OctreeCreator, BuildsInAWorkerAndFailsAfterStop) {
  AsynchronousOctreeForApproximationCreator creator;
  ostrel_binary::Float16LikeArray points(6);
  const std::uint16_t codes[] = {0x3C00, 0x3C00, 0x3C00, 0x4000, 0x4000, 0x4000};  // (1,1,1), (2,2,2)
  points.setAll(0, codes);
  auto future = creator.approximateFrameData(fp16GeometryFromLegacyPointArray(points), V(10, 0, 0));
  future.waitForFinished();
  const auto root = future.result();
  EXPECT_EQ(root->maxDepth, 8);
  EXPECT_DOUBLE_EQ(root->contentMin().x(), 11);
  EXPECT_DOUBLE_EQ(root->contentMax().z(), 2);
  creator.dispose();
  creator.dispose();  // stopping twice does nothing
  auto late = creator.approximateFrameData(fp16GeometryFromLegacyPointArray(points), V::Zero());
  EXPECT_THROW(late.waitForFinished(), platform::workers::WorkerStateError);
}

}  // namespace
}  // namespace annotation_editor
