#include "annotation_editor/src/tools/box/direct/box_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "ostrel_common/models/support/model_errors.h"

namespace annotation_editor {
namespace {

using Json = nlohmann::ordered_json;

TEST(BoxData, JsonFormKeepsKeyOrderAndReadsLooseNumbers) {
  const BoxData box = BoxData::fromRect(QRectF(QPointF(10, 20), QPointF(110, 70)));
  EXPECT_EQ(box, BoxData(10, 20, 100, 50));
  EXPECT_EQ(BoxDataSerializer::toJson(box).dump(), R"({"left":10.0,"top":20.0,"width":100.0,"height":50.0})");
  EXPECT_EQ(BoxDataSerializer::fromJson(Json::parse(R"({"left":"10","top":20,"width":100.5,"height":50})")),
            BoxData(10, 20, 100.5, 50));
  // Not normalised: right < left is a negative width.
  EXPECT_EQ(BoxData::fromRect(QRectF(QPointF(10, 0), QPointF(0, 5))).width(), -10);

  for (const char* text : {R"({"left":1,"top":2,"width":3})", R"({"left":1,"top":2,"width":3,"height":null})", "[1,2]"}) {
    const Json json = Json::parse(text);
    try {
      BoxDataSerializer::fromJson(json);
      ADD_FAILURE() << text;
    } catch (const ostrel_common::FormatException& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to parse to BoxData. Invalid JSON " + json.dump());
    }
  }
  EXPECT_ANY_THROW(BoxDataSerializer::fromJson(Json::parse(R"({"left":true,"top":2,"width":3,"height":4})")));
}

TEST(BoxData, HitTestBandsAreCachedWithinATenThousandthAndIgnoredByEquality) {
  const BoxData box(0, 0, 100, 50);
  const auto [outer, inner] = box.getHitTestRects(8);
  EXPECT_EQ(outer, QRectF(-4, -4, 108, 58));
  EXPECT_EQ(inner, QRectF(4, 4, 92, 42));
  EXPECT_EQ(box.getHitTestRects(8.00005).first, outer);  // cached pair for a nearby width
  EXPECT_EQ(box.getHitTestRects(8.001).first, QRectF(-4.0005, -4.0005, 108.001, 58.001));
  EXPECT_EQ(box, BoxData(0, 0, 100, 50));
  // A band wider than the box leaves an inner rectangle that holds no point.
  EXPECT_TRUE(BoxData(0, 0, 10, 10).hitsOutline(QPointF(5, 5), 20));
  EXPECT_FALSE(box.hitsOutline(QPointF(50, 25), 8));
  EXPECT_TRUE(box.hitsOutline(QPointF(50, 2), 8));
  EXPECT_FALSE(box.hitsOutline(QPointF(50, -5), 8));
}

TEST(BoxFigure, IsDrawnFromThePolygonThroughTheSideMidpoints) {
  const auto figure = BoxFigure::fromRect({}, QRectF(QPointF(0, 0), QPointF(100, 50)));
  std::vector<QPointF> vertices;
  for (const auto& v : figure->data().polygon.polygon->vertices()) vertices.push_back(v.position.toQPointF());
  EXPECT_EQ(vertices, (std::vector<QPointF>{{50, 0}, {100, 25}, {50, 50}, {0, 25}}));
  EXPECT_EQ(figure->rect(), QRectF(0, 0, 100, 50));
  EXPECT_TRUE(figure->isValid());
  // Without a uid every figure gets its own.
  EXPECT_NE(figure, BoxFigure::fromRect({}, QRectF(QPointF(0, 0), QPointF(100, 50))));

  const auto moved = figure->copyWith({.rect = QRectF(1, 2, 3, 4), .isShowingOriginalBox = true});
  EXPECT_EQ(moved->uid(), figure->uid());
  EXPECT_EQ(moved->rect(), QRectF(1, 2, 3, 4));
  EXPECT_TRUE(moved->isShowingOriginalBox());

  // Fewer than two vertices: no box, and a copy needs a rectangle.
  const BoxFigure empty(std::string("e"), PolygonBasedBoxFigureData{}, {});
  EXPECT_FALSE(empty.isValid());
  try {
    empty.copyWith({});
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Cannot create BoxFigure copy without a rect");
  }
}

TEST(BoxFigure, FromAnotherKindOfBoxKeepsItsPlaceButNotItsPolygonStroke) {
  PolygonBasedBoxFigureAttributes attributes;
  attributes.stroke.color = Qt::red;
  attributes.polygonAttributes = PolygonFigureAttributes{};
  const auto other = PolygonBasedBoxFigure::fromRect(attributes, QRectF(5, 5, 10, 10), std::string("p"),
                                                     QUuid::createUuid(), QRectF(0, 0, 1, 1));
  const auto box = BoxFigure::fromPolygonBasedBoxFigure(*other);
  EXPECT_EQ(box->uid(), "p");
  EXPECT_EQ(box->rect(), QRectF(5, 5, 10, 10));
  EXPECT_EQ(box->originalBox(), QRectF(0, 0, 1, 1));
  EXPECT_EQ(box->attributes().stroke.color, QColor(Qt::red));
  EXPECT_FALSE(box->attributes().polygonAttributes);
}

}  // namespace
}  // namespace annotation_editor
