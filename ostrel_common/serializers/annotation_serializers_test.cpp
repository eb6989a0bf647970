#include "ostrel_common/serializers/annotation_serializers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace ostrel_common {
namespace {

using Json = nlohmann::ordered_json;

struct SeenEdge {
  int from;
  int to;
  std::vector<std::string> labels;
  std::optional<Polyline2dEdgeCurve> curve;
  bool operator==(const SeenEdge&) const = default;
};

int indexOf(const Polyline2d& p, const QUuid& uid) {
  for (std::size_t i = 0; i < p.vertices().size(); ++i) {
    if (p.vertices()[i].uid == uid) return static_cast<int>(i);
  }
  return -1;
}

// Stored edges by vertex index, in storage order.
std::vector<SeenEdge> edgesOf(const Polyline2d& p) {
  std::vector<SeenEdge> result;
  for (const auto& entry : p.adjacencyList()) {
    for (const auto& edge : entry.edges) {
      SeenEdge seen{indexOf(p, entry.vertex.uid), indexOf(p, edge.connectedVertex.uid), {}, edge.curve};
      for (const auto& c : edge.classifications) seen.labels.push_back(c.label);
      result.push_back(seen);
    }
  }
  return result;
}

std::vector<Offset> positionsOf(const Polyline2d& p) {
  std::vector<Offset> result;
  for (const auto& v : p.vertices()) result.push_back(v.position);
  return result;
}

TEST(PolygonDataSerializerTest, GraphFormChainAndAxes) {
  auto chain = PolygonDataSerializer::fromJson(Json::parse(R"({"points":[0,0,10,0,10,10],"edges":[0,-2]})"));
  EXPECT_EQ(positionsOf(*chain), (std::vector<Offset>{{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_EQ(edgesOf(*chain), (std::vector<SeenEdge>{{0, 1, {}, {}}, {1, 2, {}, {}}}));
  EXPECT_EQ(chain->type(), Polyline2dType::complex);
  EXPECT_FALSE(chain->zValues().has_value());
  EXPECT_FALSE(chain->axes().has_value());
  EXPECT_FALSE(chain->object().has_value());
  EXPECT_TRUE(chain->classificationPipeline().has_value() && chain->classificationPipeline()->empty());

  auto z = PolygonDataSerializer::fromJson(Json::parse(R"({"axes":3,"points":[0,0,1,5,5,2],"edges":[0,1]})"));
  EXPECT_EQ(positionsOf(*z), (std::vector<Offset>{{0, 0}, {5, 5}}));
  EXPECT_EQ(z->zValues(), (std::vector<double>{1, 2}));
  EXPECT_EQ(z->axes(), 3);

  auto four = PolygonDataSerializer::fromJson(Json::parse(R"({"axes":4,"points":[1,2,9,9,3,"4.5",9,9],"edges":[]})"));
  EXPECT_EQ(positionsOf(*four), (std::vector<Offset>{{1, 2}, {3, 4.5}}));
  EXPECT_FALSE(four->zValues().has_value());
}

TEST(PolygonDataSerializerTest, GraphFormClassificationsCurvesAndMetadata) {
  const auto json = Json::parse(R"({
    "points":[0,0,10,0,10,10,0,10], "edges":[0,1,1,2,2,3],
    "edges_classifications":[{"name":"occlusion","classes":["occluded","visible"],"edges_classes":[1,-1,2]}],
    "edges_curves":[null,{"cp1":{"x":1,"y":2},"cp2":{"x":"3","y":4}},{"cp1":{"x":1,"y":2}}],
    "type":"singleLineOpen",
    "trackingUid":"6f1c2b1e-0a6b-4c39-9c57-4d1e2b3a4c5d",
    "sequenceUid":"7f1c2b1e-0a6b-4c39-9c57-4d1e2b3a4c5d",
    "objectName":"car","objectNamePlural":"cars"})");
  auto p = PolygonDataSerializer::fromJson(json, std::string("https://x/batch_12_sf_bev/a.png"));
  EXPECT_EQ(edgesOf(*p), (std::vector<SeenEdge>{{0, 1, {"visible"}, {}},
                                               {1, 2, {}, Polyline2dEdgeCurve{{1, 2}, {3, 4}}},
                                               {2, 3, {}, {}}}));
  EXPECT_EQ(p->type(), Polyline2dType::singleLineOpen);
  EXPECT_EQ(p->trackingUid(), parseUuid("6f1c2b1e-0a6b-4c39-9c57-4d1e2b3a4c5d"));
  EXPECT_EQ(p->sequenceUid(), parseUuid("7f1c2b1e-0a6b-4c39-9c57-4d1e2b3a4c5d"));
  EXPECT_EQ(p->object(), AnnotationObject::fromNames("car", "cars"));
  EXPECT_EQ(p->object()->color, 0xFFA422E1u);
  EXPECT_EQ(p->classificationPipeline(),
            (std::vector<Polyline2dEdgeClassificationBy>{{"occlusion", {"occluded", "visible"}}}));

  // A given object uid wins over the document's.
  const QUuid given = newRandomUuid();
  EXPECT_EQ(PolygonDataSerializer::fromJson(json, std::nullopt, given)->trackingUid(), given);
}

TEST(PolygonDataSerializerTest, VertexListForm) {
  const Json triangle = Json::parse(R"({"vertices":[{"x":0,"y":0},{"x":"10","y":0},{"x":10,"y":10}]})");
  auto closed = PolygonDataSerializer::fromJson(triangle);
  EXPECT_EQ(closed->type(), Polyline2dType::singleLineClosed);
  EXPECT_EQ(positionsOf(*closed), (std::vector<Offset>{{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_EQ(closed->totalConnectionsCount(), 3);

  const QUuid given = newRandomUuid();
  auto curved = PolygonDataSerializer::fromJson(
      Json::parse(R"({"vertices":[{"x":0,"y":0},{"x":5,"y":0}],"closed":true,
                      "edges_curves":[{"cp1":{"x":1,"y":1},"cp2":{"x":4,"y":1}}]})"),
      std::nullopt, given);
  EXPECT_EQ(curved->type(), Polyline2dType::singleLineClosed);
  EXPECT_EQ(edgesOf(*curved), (std::vector<SeenEdge>{{0, 1, {}, Polyline2dEdgeCurve{{1, 1}, {4, 1}}}}));
  EXPECT_EQ(curved->trackingUid(), given);

  auto open = PolygonDataSerializer::fromJson(
      Json::parse(R"({"vertices":[{"x":0,"y":0},{"x":5,"y":0},{"x":5,"y":5}],"closed":false,"edges_curves":[null]})"));
  EXPECT_EQ(open->type(), Polyline2dType::singleLineOpen);
  EXPECT_EQ(edgesOf(*open), (std::vector<SeenEdge>{{0, 1, {}, {}}, {1, 2, {}, {}}}));

  // "vertices" decides the form even next to "points"; the graph keys are not read.
  auto both = PolygonDataSerializer::fromJson(
      Json::parse(R"({"vertices":[{"x":1,"y":1}],"points":[0,0],"edges":[0,5],"trackingUid":"bad"})"));
  EXPECT_EQ(positionsOf(*both), (std::vector<Offset>{{1, 1}}));

  // Every read makes fresh vertex uids.
  auto again = PolygonDataSerializer::fromJson(triangle);
  EXPECT_NE(again->vertices()[0].uid, closed->vertices()[0].uid);
}

enum class Kind { type, format, range };

TEST(PolygonDataSerializerTest, MalformedDocumentsGiveTypedErrors) {
  struct Case {
    const char* json;
    Kind kind;
    const char* message;  // expected text, or empty when only the kind matters
  };
  const Case cases[] = {
      {R"({"edges":[]})", Kind::type, ""},
      {R"({"points":[0,0]})", Kind::type, ""},
      {R"({"points":"0,0","edges":[]})", Kind::type, ""},
      {R"({"axes":"2","points":[],"edges":[]})", Kind::type, ""},
      {R"({"points":[0,0,1],"edges":[]})", Kind::range, ""},
      {R"({"points":[0,0],"edges":[0,1]})", Kind::range, ""},
      {R"({"points":[0,0,1,1],"edges":[0,-3]})", Kind::range, ""},
      {R"({"points":[0,0,1,1],"edges":[-1,1]})", Kind::range, ""},
      {R"({"points":[0,0,1,1],"edges":[0]})", Kind::range, ""},
      {R"({"axes":0,"points":[0,0],"edges":[]})", Kind::range, ""},
      {R"({"axes":1,"points":[0,0],"edges":[]})", Kind::range, ""},
      {R"({"points":[null,0],"edges":[]})", Kind::type, ""},
      {R"({"points":["1x",0],"edges":[]})", Kind::format, ""},
      {R"({"points":[true,0],"edges":[]})", Kind::type, "Can't convert to double: true"},
      {R"({"points":[[1],0],"edges":[]})", Kind::type, "Can't convert to double: [1]"},
      {R"({"points":[],"edges":[],"type":"ring"})", Kind::format, "Unknown polyline type: ring"},
      {R"({"points":[],"edges":[],"type":3})", Kind::type, ""},
      {R"({"points":[],"edges":[],"trackingUid":"nope"})", Kind::format, ""},
      {R"({"points":[],"edges":[],"sequenceUid":12})", Kind::type, ""},
      {R"({"points":[],"edges":[],"objectName":"car"})", Kind::type, ""},
      {R"({"points":[],"edges":[],"edges_classifications":[{"name":"a","classes":["b"]}]})", Kind::type, ""},
      {R"({"points":[],"edges":[],"edges_classifications":[{"name":"a","classes":[1],"edges_classes":[]}]})",
       Kind::type, ""},
      {R"({"points":[0,0,1,1],"edges":[0,1],"edges_curves":[{"cp1":{"x":1},"cp2":{"x":1,"y":1}}]})", Kind::type,
       ""},
      {R"({"vertices":null})", Kind::format, "`vertices` is missing in JSON"},
      {R"({"vertices":{"x":1}})", Kind::format, "`vertices` must be a list"},
      {R"({"vertices":[1]})", Kind::type, ""},
      {R"({"vertices":[{"x":1,"y":"z"}]})", Kind::format, ""},
      {R"({"vertices":[],"closed":"yes"})", Kind::type, ""},
      {R"([1,2])", Kind::type, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      PolygonDataSerializer::fromJson(Json::parse(c.json));
      ADD_FAILURE() << "no error";
    } catch (const ArgumentError& e) {
      EXPECT_EQ(c.kind, Kind::type) << e.what();
      if (*c.message) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
    } catch (const FormatException& e) {
      EXPECT_EQ(c.kind, Kind::format) << e.what();
      if (*c.message) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
    } catch (const IndexError& e) {
      EXPECT_EQ(c.kind, Kind::range) << e.what();
    }
  }
}

TEST(PolygonDataSerializerTest, ClassificationPipelineOnlyForOcclusionImages) {
  EXPECT_TRUE(PolygonDataSerializer::classificationPipelineForImage(std::nullopt).empty());
  EXPECT_TRUE(PolygonDataSerializer::classificationPipelineForImage(std::string("https://x/a.png")).empty());
  EXPECT_EQ(PolygonDataSerializer::classificationPipelineForImage(std::string("s3://b/batch-3-lane-bev/1.png")),
            (std::vector<Polyline2dEdgeClassificationBy>{{"occlusion", {"occluded", "visible"}}}));
}

TEST(SegmentationMaskRleSerializerTest, ReadsMaskAndRejectsBadKeys) {
  const auto mask = SegmentationMaskRleSerializer::fromJson(Json::parse(
      R"({"image_width":640,"image_height":480,"left":2.0,"top":3.5,"width":4.0,"height":2,"rle":[1,3,4]})"));
  EXPECT_EQ(mask.imageWidth(), 640);
  EXPECT_EQ(mask.imageHeight(), 480);
  EXPECT_EQ(mask.rect(), Rect::fromLTRB(2, 3.5, 6, 5.5));
  EXPECT_EQ(mask.rle(), (SegmentationMaskRle::RunList{1, 3, 4}));

  const char* bad[] = {
      R"({"image_height":1,"left":0.0,"top":0.0,"width":1.0,"height":1.0,"rle":[]})",
      R"({"image_width":1.5,"image_height":1,"left":0.0,"top":0.0,"width":1.0,"height":1.0,"rle":[]})",
      R"({"image_width":1,"image_height":1,"left":"0","top":0.0,"width":1.0,"height":1.0,"rle":[]})",
      R"({"image_width":1,"image_height":1,"left":0.0,"top":0.0,"width":1.0,"height":1.0})",
      R"({"image_width":1,"image_height":1,"left":0.0,"top":0.0,"width":1.0,"height":1.0,"rle":[1.5]})",
      R"({"image_width":99999999999,"image_height":1,"left":0.0,"top":0.0,"width":1.0,"height":1.0,"rle":[]})",
      R"(null)",
  };
  for (const char* json : bad) {
    SCOPED_TRACE(json);
    EXPECT_THROW(SegmentationMaskRleSerializer::fromJson(Json::parse(json)), ArgumentError);
  }
}

TEST(Polyline2dTypeSerializerTest, KnownNamesAndUnknownText) {
  EXPECT_EQ(Polyline2dTypeSerializer::fromJsonValue("complex"), Polyline2dType::complex);
  EXPECT_EQ(Polyline2dTypeSerializer::fromJsonValue("singleLineClosed"), Polyline2dType::singleLineClosed);
  EXPECT_EQ(Polyline2dTypeSerializer::fromJsonValue("singleLineOpen"), Polyline2dType::singleLineOpen);
  try {
    Polyline2dTypeSerializer::fromJsonValue("Complex");
    ADD_FAILURE();
  } catch (const FormatException& e) {
    EXPECT_STREQ(e.what(), "Unknown polyline type: Complex");
  }
}

}  // namespace
}  // namespace ostrel_common
