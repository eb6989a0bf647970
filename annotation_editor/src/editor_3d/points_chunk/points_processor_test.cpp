#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/points_chunk/points_processor.h"
#include "ostrel_binary/half_float.h"

namespace annotation_editor {
namespace {

using platform::workers::WireList;
using platform::workers::WireMap;
using platform::workers::WireValue;
using V = Eigen::Vector3d;

std::vector<std::uint16_t> codesOf(const std::vector<float>& xyz) {
  std::vector<std::uint16_t> codes(xyz.size());
  ostrel_binary::HalfFloatUtils::toHalfFloats(xyz, codes);
  return codes;
}

TEST(PointsProcessor, InsideTestCountsEveryPointAndKeepsFacesInside) {
  // Sensor at (10, 0, 0); box from (10, 0, 0) to (11, 1, 1) in world coordinates.
  auto codes = codesOf({0, 0, 0,  1, 1, 1,  0.5f, 0.5f, 0.5f,  2, 0, 0,  0.5f, 0.5f, 0.5f});
  codes[12] = 0x7E00;  // the last point's x is NaN
  AsyncPointProcessorService service;
  const auto results = service.processPoints({codes, V(10, 0, 0), V(10, 0, 0), V(11, 1, 1)});
  ASSERT_EQ(results.size(), 1u);
  const auto& inside = dynamic_cast<const PointsInsideChunkProcessorResult&>(*results[0]);
  EXPECT_EQ(inside.pointIndices, (std::vector<std::int64_t>{0, 1, 2}));
  const auto inverted = service.processPoints({codes, V(10, 0, 0), V(11, 0, 0), V(10, 1, 1)});
  EXPECT_TRUE(dynamic_cast<const PointsInsideChunkProcessorResult&>(*inverted[0]).pointIndices.empty());
  const auto none = service.processPoints({{}, V::Zero(), V::Zero(), V::Ones()});
  EXPECT_TRUE(dynamic_cast<const PointsInsideChunkProcessorResult&>(*none[0]).pointIndices.empty());
}

TEST(PointsProcessor, RequestAndResultsRoundTripAndForeignTypesFail) {
  const PointProcessorDataServiceRequest request{{1, 2, 3}, V(1, 2, 3), std::nullopt, V(4, 5, 6)};
  const auto back = PointProcessorDataServiceRequestMarshaller::unmarshal(
      WireValue(std::make_shared<WireMap>(PointProcessorDataServiceRequestMarshaller::marshal(request))));
  EXPECT_EQ(back.points, request.points);
  EXPECT_FALSE(back.chunkMin);
  EXPECT_EQ(back.chunkMax, V(4, 5, 6));

  auto result = std::make_shared<PointsInsideChunkProcessorResult>();
  result->pointIndices = {3, 7, 9};
  const auto list = PointsProcessorResultsMarshaller::marshal({result, result});
  const auto read = PointsProcessorResultsMarshaller::unmarshal(WireValue(std::make_shared<WireList>(list)));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(dynamic_cast<const PointsInsideChunkProcessorResult&>(*read[1]).pointIndices, result->pointIndices);
  const WireList other{WireValue(std::make_shared<WireMap>(WireMap{{"type", std::string("Other")}}))};
  try {
    PointsProcessorResultsMarshaller::unmarshal(WireValue(std::make_shared<WireList>(other)));
    ADD_FAILURE();
  } catch (const PointsProcessorWireError& e) {
    EXPECT_STREQ(e.what(), "Unknown PointsProcessorResult type");
  }
}

TEST(PointsProcessor, RunsInTheWorkerPool) {
  AsynchronousPointsProcessor processor;
  auto data = std::make_shared<const std::vector<std::uint16_t>>(codesOf({0, 0, 0, 5, 5, 5}));
  auto future = processor.processPoints(ostrel_common::Box3(V(-1, -1, -1), V(1, 1, 1)), OlpGeometry{data, "fp16"}, V::Zero());
  future.waitForFinished();
  const auto results = future.result();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(dynamic_cast<const PointsInsideChunkProcessorResult&>(*results[0]).pointIndices, std::vector<std::int64_t>{0});
  processor.dispose();
  auto late = processor.processPoints(ostrel_common::Box3(V::Zero(), V::Ones()), OlpGeometry{data, "fp16"}, V::Zero());
  EXPECT_THROW(late.waitForFinished(), platform::workers::WorkerStateError);
}

}  // namespace
}  // namespace annotation_editor
