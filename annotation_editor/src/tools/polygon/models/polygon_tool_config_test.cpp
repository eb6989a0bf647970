#include "annotation_editor/src/tools/polygon/models/polygon_tool_config.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace annotation_editor {
namespace {

using Json = nlohmann::ordered_json;
using ostrel_common::Polyline2dType;

TEST(PolygonToolConfig, ClosedUnlessStoredAsTheBooleanFalse) {
  EXPECT_EQ(PolygonToolConfigSerializer::toJson({Polyline2dType::singleLineOpen}).dump(), R"({"closed":false})");
  EXPECT_EQ(PolygonToolConfigSerializer::toJson({Polyline2dType::singleLineClosed}).dump(), R"({"closed":true})");
  EXPECT_THROW(PolygonToolConfigSerializer::toJson({Polyline2dType::complex}), std::logic_error);
  const Json open = Json::parse(R"({"closed":false})");
  EXPECT_EQ(PolygonToolConfigSerializer::fromJson(&open).type, Polyline2dType::singleLineOpen);
  for (const char* text : {R"({"closed":"false"})", "{}", R"({"closed":0})", "[]"}) {
    const Json json = Json::parse(text);
    EXPECT_EQ(PolygonToolConfigSerializer::fromJson(&json).type, Polyline2dType::singleLineClosed) << text;
  }
  EXPECT_EQ(PolygonToolConfigSerializer::fromJson(nullptr).type, Polyline2dType::singleLineClosed);
}

TEST(PracticePolygonData, ReadsMissingValuesAsDefaultsAndRefusesWrongTypes) {
  const auto open = PracticePolygonData::fromJson(Json::parse(R"({"vertices":[{"x":10,"y":5},{"x":20}],"closed":false})"));
  EXPECT_EQ(open.vertices, (std::vector<QPointF>{{10, 5}, {20, 0}}));
  EXPECT_FALSE(open.closed);
  EXPECT_TRUE(PracticePolygonData::fromJson(Json::parse("{}")).closed);
  for (const char* text : {R"({"vertices":{}})", R"({"closed":"yes"})", R"({"vertices":[{"x":"1"}]})"}) {
    EXPECT_THROW(PracticePolygonData::fromJson(Json::parse(text)), std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace annotation_editor
