#include "ostrel_common/models/mask/mask_annotation_data.h"

#include <gtest/gtest.h>

#include "ostrel_common/models/mask/testing/naive_mask.h"
#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {
namespace {

using testing::pathRects;
using Rects = std::vector<std::tuple<double, double, double, double>>;

std::shared_ptr<SegmentationMask2D> maskOf(int w, int h, SegmentationMask2D::RunList runs) {
  return std::make_shared<SegmentationMask2D>(SegmentationMask2D::fromRle(w, h, std::move(runs)));
}

TEST(ObjectMaskAnnotationDataTest, RectAndEquality) {
  auto mask = maskOf(10, 10, {12, 3, 85});
  ObjectMaskAnnotationData a(mask);
  EXPECT_EQ(a.rect(), Rect::fromLTRB(2, 1, 5, 2));
  EXPECT_EQ(ObjectMaskAnnotationData(maskOf(10, 10, {100})).rect(), Rect{});

  ObjectMaskAnnotationData b(maskOf(10, 10, {12, 3, 85}));
  EXPECT_TRUE(a.equals(b));  // same size and edit counter
  EXPECT_EQ(a.hashCode(), b.hashCode());
  b.mask()->setPixel(0, 0, true);
  EXPECT_FALSE(a.equals(b));

  const QUuid uid = QUuid::fromString(QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"));
  ObjectMaskAnnotationData c(mask, uid, {{"color", "red"}}, {{"k", 1}}, true);
  ObjectMaskAnnotationData d(mask, uid, {{"color", "red"}}, {{"k", 1}}, true);
  EXPECT_TRUE(c.equals(d));
  EXPECT_FALSE(c.equals(ObjectMaskAnnotationData(mask, uid, {{"color", "blue"}}, {{"k", 1}}, true)));
  EXPECT_FALSE(c.equals(ObjectMaskAnnotationData(mask, uid, {{"color", "red"}}, {{"k", 2}}, true)));
  EXPECT_FALSE(c.equals(ObjectMaskAnnotationData(mask, uid, {{"color", "red"}}, {{"k", 1}}, false)));
  EXPECT_FALSE(c.equals(ObjectMaskAnnotationData(mask, std::nullopt, {{"color", "red"}}, {{"k", 1}}, true)));
  EXPECT_FALSE(c.equals(ImageSegmentationAnnotationData(SegmentationMaskRle(1, 1, Rect{}, nullptr))));

  // Maps are equal whatever the order of their keys, at any depth; lists keep their order.
  const auto attributes = nlohmann::ordered_json::parse(R"({"a":1,"nested":{"x":[1,{"p":1,"q":2}],"y":null}})");
  const auto reordered = nlohmann::ordered_json::parse(R"({"nested":{"y":null,"x":[1,{"q":2,"p":1}]},"a":1.0})");
  ObjectMaskAnnotationData f(mask, uid, {{"color", "red"}, {"size", "big"}}, attributes, true);
  ObjectMaskAnnotationData g(mask, uid, {{"size", "big"}, {"color", "red"}}, reordered, true);
  EXPECT_TRUE(f.equals(g));
  EXPECT_EQ(f.hashCode(), g.hashCode());
  for (const char* differs : {R"({"a":1,"nested":{"x":[{"p":1,"q":2},1],"y":null}})",
                              R"({"a":1,"nested":{"x":[1,{"p":1,"q":3}],"y":null}})",
                              R"({"a":1,"nested":{"x":[1,{"p":1,"q":2}]}})",
                              R"({"a":[1],"nested":{"x":[1,{"p":1,"q":2}],"y":null}})",
                              R"({"a":1,"nested":{"x":[1,{"p":1,"q":2}],"z":null}})"}) {
    EXPECT_FALSE(f.equals(ObjectMaskAnnotationData(mask, uid, {{"color", "red"}, {"size", "big"}},
                                                   nlohmann::ordered_json::parse(differs), true)))
        << differs;
  }
  EXPECT_FALSE(f.equals(ObjectMaskAnnotationData(mask, uid, {{"size", "big"}, {"color", "blue"}}, attributes, true)));
  EXPECT_FALSE(f.equals(ObjectMaskAnnotationData(mask, uid, {{"size", "big"}}, attributes, true)));

  // the annotation keeps its own copy of the caller's maps
  ObjectMaskAnnotationData::Classifications mine{{"size", "small"}};
  ObjectMaskAnnotationData e(mask, std::nullopt, mine);
  mine["size"] = "large";
  EXPECT_EQ(e.classifications().at("size"), "small");
}

TEST(ObjectMaskAnnotationDataTest, JsonRoundTrip) {
  const QUuid uid = QUuid::fromString(QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"));
  ObjectMaskAnnotationData a(maskOf(4, 2, {1, 2, 1, 1, 3}), uid, {{"b", "x"}, {"a", "y"}},
                             {{"z", {1, 2}}, {"n", nullptr}}, false);
  const auto json = a.toJson();
  EXPECT_EQ(json.dump(),
            R"({"rle":[1,2,1,1,3],"image_width":4,"image_height":2,"tracking_uid":"1b4e28ba-2fa1-11d2-883f-0016d3cca427",)"
            R"("classifications":{"b":"x","a":"y"},"attributes":{"z":[1,2],"n":null},"uncertainty":false})");
  const auto back = ObjectMaskAnnotationData::fromJson(nlohmann::ordered_json::parse(json.dump()));
  EXPECT_EQ(back->toJson(), json);
  EXPECT_TRUE(back->mask()->tiles().empty());  // still compact
  EXPECT_TRUE(back->mask()->contentEquals(*a.mask()));

  const auto minimal = ObjectMaskAnnotationData(maskOf(3, 1, {3})).toJson();
  EXPECT_EQ(minimal.dump(), R"({"rle":[3],"image_width":3,"image_height":1})");
}

TEST(ObjectMaskAnnotationDataTest, MalformedJsonIsRefused) {
  const char* bad[] = {
      R"([])",
      R"({"image_width":4,"image_height":2})",
      R"({"rle":"1,2","image_width":4,"image_height":2})",
      R"({"rle":[1.5],"image_width":4,"image_height":2})",
      R"({"rle":[18446744073709551615],"image_width":4,"image_height":2})",
      R"({"rle":[1],"image_width":-4,"image_height":2})",
      R"({"rle":[1],"image_width":4,"image_height":"2"})",
      R"({"rle":[1],"image_width":4,"image_height":9999999999})",
      R"({"rle":[1],"image_width":4,"image_height":2,"tracking_uid":"nope"})",
      R"({"rle":[1],"image_width":4,"image_height":2,"classifications":{"a":1}})",
      R"({"rle":[1],"image_width":4,"image_height":2,"attributes":[1]})",
      R"({"rle":[1],"image_width":4,"image_height":2,"uncertainty":"yes"})",
  };
  for (const char* text : bad) EXPECT_THROW(ObjectMaskAnnotationData::fromJson(nlohmann::ordered_json::parse(text)), FormatException) << text;
}

TEST(SegmentationMaskRleTest, RunsWrapAcrossRowsOfTheRectangle) {
  SegmentationMaskRle rle(100, 100, Rect::fromLTRB(10, 20, 14, 22),
                          std::make_shared<const SegmentationMaskRle::RunList>(SegmentationMaskRle::RunList{1, 6, 1}));
  EXPECT_EQ(pathRects(rle.getPath()), (Rects{{11, 20, 14, 21}, {10, 21, 13, 22}}));
  EXPECT_EQ(rle.getAnnotationEnclosingRect(), Rect::fromLTRB(10, 20, 14, 22));
  ImageSegmentationAnnotationData data(rle, "a.png");
  EXPECT_EQ(data.rect(), Rect::fromLTRB(10, 20, 14, 22));

  // a set run ending exactly at a row end adds nothing on the next row; a long one fills
  // whole middle rows
  SegmentationMaskRle exact(100, 100, Rect::fromLTRB(0, 0, 4, 5),
                            std::make_shared<const SegmentationMaskRle::RunList>(SegmentationMaskRle::RunList{2, 2, 1, 11, 4}));
  EXPECT_EQ(pathRects(exact.getPath()), (Rects{{2, 0, 4, 1}, {1, 1, 4, 2}, {0, 2, 4, 3}, {0, 3, 4, 4}}));

  SegmentationMaskRle none(100, 100, Rect::fromLTRB(0, 0, 4, 5),
                           std::make_shared<const SegmentationMaskRle::RunList>(SegmentationMaskRle::RunList{20}));
  EXPECT_EQ(none.getAnnotationEnclosingRect(), Rect{});
}

TEST(SegmentationMaskRleTest, MalformedValuesDrawNothingOrStopAtTheRectangle) {
  auto list = [](SegmentationMaskRle::RunList r) { return std::make_shared<const SegmentationMaskRle::RunList>(std::move(r)); };
  EXPECT_EQ(SegmentationMaskRle(1, 1, Rect::fromLTRB(5, 5, 5, 9), list({0, 4})).getPath().elementCount(), 0);
  EXPECT_EQ(SegmentationMaskRle(1, 1, Rect::fromLTRB(0, 0, NAN, 9), list({0, 4})).getPath().elementCount(), 0);
  const auto huge = SegmentationMaskRle(1, 1, Rect::fromLTRB(0, 0, 2, 3), list({1, std::numeric_limits<std::int64_t>::max()}));
  EXPECT_EQ(pathRects(huge.getPath()), (Rects{{1, 0, 2, 1}, {0, 1, 2, 2}, {0, 2, 2, 3}}));
  EXPECT_EQ(pathRects(SegmentationMaskRle(1, 1, Rect::fromLTRB(0, 0, 2, 2), list({-3, 1, -1, 1})).getPath()),
            (Rects{{0, 0, 1, 1}, {1, 0, 2, 1}}));
}

TEST(SegmentationMaskRleTest, EqualityFollowsTheRunListObject) {
  auto runs = std::make_shared<const SegmentationMaskRle::RunList>(SegmentationMaskRle::RunList{1, 2});
  SegmentationMaskRle a(5, 5, Rect::fromLTRB(0, 0, 2, 2), runs);
  SegmentationMaskRle b(5, 5, Rect::fromLTRB(0, 0, 2, 2), runs);
  SegmentationMaskRle c(5, 5, Rect::fromLTRB(0, 0, 2, 2), std::make_shared<const SegmentationMaskRle::RunList>(*runs));
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.hashCode(), b.hashCode());
  EXPECT_FALSE(a == c);
  EXPECT_FALSE(a == SegmentationMaskRle(5, 6, Rect::fromLTRB(0, 0, 2, 2), runs));
}

}  // namespace
}  // namespace ostrel_common
