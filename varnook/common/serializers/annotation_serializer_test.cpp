#include "varnook/common/serializers/annotation_serializer.h"

#include <gtest/gtest.h>

#include "ostrel_api/generated/models_03.h"
#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_telemetry/telemetry.h"

namespace varnook::common {
namespace {

using json = nlohmann::ordered_json;
using ostrel_common::FormatException;

// Collects what the readers print instead of writing it to the console.
class PrintCapture {
 public:
  PrintCapture() {
    previous_ = ostrel_telemetry::setDebugPrintSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~PrintCapture() { ostrel_telemetry::setDebugPrintSink(previous_); }
  bool contains(const std::string& text) const {
    for (const auto& l : lines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;

 private:
  ostrel_telemetry::DebugPrintSink previous_;
};

json snippet(json items) {
  return {{"projects", json::array({{{"uid", "p-1"}, {"name", "Cars"}}, {{"uid", nullptr}, {"name", "Bikes"}}})},
          {"results", json::array({{{"items", std::move(items)}}})}};
}

json boxEntry() {
  return {{"type", "box"},
          {"data", {{"left", 1}, {"top", "2.5"}, {"width", 10}, {"height", 20.0}}},
          {"status", "accepted"},
          {"uid", "u-1"},
          {"object", "car"},
          {"object_uuid", "6f0d2a1e-3b4c-4d5e-8f90-a1b2c3d4e5f6"},
          {"project_index", 0},
          {"_annotator", {{"name", "Ann"}, {"user_uid", "a1"}, {"user_name", "ann"}, {"picture", "p.png"}}},
          {"_reviewer", {{"name", "Rev"}}},
          {"metadata", {{"provenance", {{"origin", "manual_draw"}}}}},
          {"was_edited", true},
          {"items", json::array({{{"type", "classification"}, {"data", "red"}, {"object", "color"}, {"status", "accepted"}}})}};
}

TEST(AnnotationSerializer, ReadsABoxEntryWithEveryField) {
  PrintCapture capture;
  const auto list = AnnotationSerializer::fromExportSnippet(snippet(json::array({boxEntry()})), "https://x/img.png");
  ASSERT_EQ(list.size(), 1u);
  const auto* box = dynamic_cast<const Box*>(list[0].get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->boxData().rect(), Rect::fromLTWH(1, 2.5, 10, 20));
  EXPECT_EQ(box->status(), AnnotationStatus::accepted);
  EXPECT_EQ(box->uid(), "u-1");
  EXPECT_EQ(box->object(), "car");
  EXPECT_EQ(box->objectUuid(), QUuid::fromString(QStringLiteral("6f0d2a1e-3b4c-4d5e-8f90-a1b2c3d4e5f6")));
  ASSERT_TRUE(box->project());
  EXPECT_EQ(box->project()->name, "Cars");
  EXPECT_EQ(box->fields().annotatorName, "Ann");
  EXPECT_EQ(box->fields().annotatorUid, "a1");
  EXPECT_EQ(box->fields().annotatorUsername, "ann");
  EXPECT_EQ(box->fields().annotatorPicture, "p.png");
  EXPECT_EQ(box->fields().reviewerName, "Rev");
  EXPECT_EQ(box->wasEdited(), true);
  EXPECT_EQ(AnnotationSource::of(*box), AnnotationSource::manual());
  ASSERT_EQ(box->children().size(), 1u);
  const auto* child = dynamic_cast<const Classification*>(box->children()[0].get());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->classificationData().value(), "red");
  EXPECT_EQ(child->strObject(), "color");
  EXPECT_FALSE(child->wasEdited().has_value()) << "the edited flag is kept for boxes and masks only";
}

TEST(AnnotationSerializer, TopLevelShapes) {
  PrintCapture capture;
  EXPECT_TRUE(AnnotationSerializer::fromExportSnippet(json(nullptr), std::nullopt).empty());
  EXPECT_TRUE(AnnotationSerializer::fromExportSnippet(json::array({1, 2}), std::nullopt).empty());
  EXPECT_TRUE(capture.contains("The export snippet is not a map"));
  EXPECT_TRUE(AnnotationSerializer::fromExportSnippet(json{{"projects", json::array()}}, std::nullopt).empty());
  json nullGroup = {{"projects", json::array()}, {"results", json::array({{{"items", nullptr}}})}};
  EXPECT_TRUE(AnnotationSerializer::fromExportSnippet(nullGroup, std::nullopt).empty());
  EXPECT_THROW(AnnotationSerializer::fromExportSnippet(json{{"projects", json::array()}, {"results", 3}}, std::nullopt),
               FormatException);
  EXPECT_THROW(AnnotationSerializer::fromExportSnippet(json{{"projects", 1}, {"results", json::array()}}, std::nullopt),
               FormatException);
  EXPECT_THROW(AnnotationSerializer::fromExportSnippet(json{{"projects", json::array()}, {"results", json::array({1})}},
                                                       std::nullopt),
               FormatException);
}

TEST(AnnotationSerializer, BadEntriesAreDroppedWithTheirSubtreeAndLogged) {
  struct Case {
    const char* name;
    json entry;
    const char* logged;
  };
  json withBadChild = boxEntry();
  withBadChild["type"] = "unknown";
  json badProject = boxEntry();
  badProject["project_index"] = 5;
  json badUuid = boxEntry();
  badUuid["object_uuid"] = "not-a-uuid";
  json boxWithoutData = boxEntry();
  boxWithoutData.erase("data");
  json badBox = boxEntry();
  badBox["data"].erase("left");
  const Case cases[] = {
      {"unknown code (children go too)", withBadChild, "Invalid annotation task name: unknown"},
      {"project index outside the list", badProject, "Unable to parse annotation: Project index out of range: 5"},
      {"malformed uuid", badUuid, "Invalid UUID"},
      {"box without data", boxWithoutData, nullptr},
      {"box data without left", badBox, "Unable to parse to BoxData. Invalid JSON"},
      {"entry that is not a map", json(7), "Unable to parse annotation"},
      {"type missing", json{{"data", 1}}, "Unable to parse annotation"},
  };
  for (const auto& c : cases) {
    PrintCapture capture;
    const auto list = AnnotationSerializer::fromExportSnippet(snippet(json::array({c.entry, boxEntry()})), std::nullopt);
    ASSERT_EQ(list.size(), 1u) << c.name;
    EXPECT_EQ(list[0]->uid(), "u-1") << c.name;
    if (c.logged) EXPECT_TRUE(capture.contains(c.logged)) << c.name;
  }
}

TEST(AnnotationSerializer, TaskCodesAndSkippedClassifications) {
  PrintCapture capture;
  const json skipped = {{"type", "classification"}, {"object", "weather"}, {"skip_reason", "too dark"}};
  const json noData = {{"type", "classification"}, {"object", "weather"}};
  const json prefixed = {{"type", "x.box.y"}, {"data", {{"left", 0}, {"top", 0}, {"width", 1}, {"height", 1}}}};
  const json crop = {{"type", "crop"}, {"data", json::object()}};
  const json cuboidWithoutNear = {{"type", "cuboid"}, {"data", {{"end", {{"x", 1}, {"yy", {1, 2}}}}}}};

  auto list = AnnotationSerializer::fromExportSnippet(snippet(json::array({skipped, noData, prefixed, crop, cuboidWithoutNear})),
                                                      std::nullopt);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_NE(dynamic_cast<const Box*>(list[0].get()), nullptr);
  EXPECT_EQ(list[1], InvalidAnnotation::constant());
  EXPECT_EQ(list[2], InvalidAnnotation::constant());

  list = AnnotationSerializer::fromExportSnippet(snippet(json::array({skipped, noData})), std::nullopt, true);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(static_cast<const Classification&>(*list[0]).classificationData().value(), "too dark");
  EXPECT_EQ(static_cast<const Classification&>(*list[1]).classificationData().value(), "No Data");
  EXPECT_TRUE(capture.contains("Cannot parse status: null"));
}

TEST(AnnotationSerializer, ObjectMasksInlineUrlBackedAndMissing) {
  PrintCapture capture;
  const json inlineMask = {{"type", "object mask"},
                           {"uid", "m-1"},
                           {"object", "road"},
                           {"was_edited", false},
                           {"data", {{"rle", {2, 3, 1}}, {"image_width", 3}, {"image_height", 2}, {"uncertainty", true}}}};
  const json urlMask = {{"type", "object mask"}, {"uid", "m-2"}, {"data", {{"data_url", "https://cdn.example/masks/a.json?sig=1"}}}};
  const json missing = {{"type", "object mask"}, {"uid", "m-3"}, {"object", "sky"}};
  const auto list = AnnotationSerializer::fromExportSnippet(snippet(json::array({inlineMask, urlMask, missing})), std::nullopt);
  ASSERT_EQ(list.size(), 2u);
  const auto& loaded = static_cast<const ObjectMask&>(*list[0]);
  EXPECT_EQ(loaded.loadStatus(), MaskLoadStatus::loaded);
  EXPECT_FALSE(loaded.dataUrl());
  EXPECT_EQ(loaded.maskData().mask()->toRle(), (std::vector<std::int64_t>{2, 3, 1}));
  EXPECT_EQ(loaded.maskData().uncertainty(), true);
  EXPECT_EQ(loaded.wasEdited(), false);

  const auto& placeholder = static_cast<const ObjectMask&>(*list[1]);
  EXPECT_EQ(placeholder.loadStatus(), MaskLoadStatus::loading);
  EXPECT_EQ(placeholder.dataUrl(), QUrl(QStringLiteral("https://cdn.example/masks/a.json?sig=1")));
  EXPECT_EQ(placeholder.maskData().mask()->imageWidth(), 1);
  EXPECT_EQ(placeholder.maskData().mask()->imageHeight(), 1);
  EXPECT_EQ(placeholder.maskData().mask()->setPixelCount(), 0);
  EXPECT_TRUE(capture.contains("[AnnotationSerializer._parseExportSnippetResultItems] ObjectMask missing both data and "
                               "data_url (uid=m-3, object=sky). Dropping annotation."));
}

TEST(AnnotationSerializer, CuboidEdgesAndTheirErrors) {
  const json edge = {{"x", "10"}, {"yy", {5, 50}}, {"xz", {1, 2}}};
  const Edge e = EdgeSerializer::fromJson(edge);
  EXPECT_EQ(e.x, 10);
  EXPECT_EQ(e.yy, std::make_pair(5.0, 50.0));
  EXPECT_EQ(e.xz, std::make_pair(1.0, 2.0));
  try {
    EdgeSerializer::fromJson(json{{"x", 1}});
    FAIL();
  } catch (const FormatException& error) {
    EXPECT_STREQ(error.what(), "Unable to parse to Edge. Invalid JSON");
  }
  try {
    CuboidDataSerializer::fromJson(json{{"near", edge}, {"end", edge}, {"side", edge}, {"far", nullptr}});
    FAIL();
  } catch (const FormatException& error) {
    EXPECT_STREQ(error.what(), "Unable to parse to CuboidData. Invalid JSON");
  }
  EXPECT_ANY_THROW(EdgeSerializer::fromJson(json{{"x", true}, {"yy", {1, 2}}}));
  EXPECT_THROW(EdgeSerializer::fromJson(json{{"x", 1}, {"yy", {1}}}), FormatException);
}

TEST(ObjectMaskSerializer, PayloadRoundTripAndMinimalKeys) {
  auto plain = ObjectMaskSerializer::dataFromJson(json{{"rle", {1, 2}}, {"image_width", 3}, {"image_height", 1}});
  const json written = ObjectMaskSerializer::dataToJson(*plain);
  std::vector<std::string> keys;
  for (const auto& [k, v] : written.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"rle", "image_width", "image_height"}));

  const json full = {{"rle", {0, 4, 2}},
                     {"image_width", 3},
                     {"image_height", 2},
                     {"tracking_uid", "6f0d2a1e-3b4c-4d5e-8f90-a1b2c3d4e5f6"},
                     {"classifications", {{"color", "red"}, {"count", 3}}},
                     {"attributes", {{"note", {1, 2}}}},
                     {"uncertainty", false}};
  const auto read = ObjectMaskSerializer::dataFromJson(full);
  EXPECT_EQ(read->classifications().at("count"), "3");
  const auto again = ObjectMaskSerializer::dataFromJson(ObjectMaskSerializer::dataToJson(*read));
  EXPECT_EQ(again->mask()->toRle(), read->mask()->toRle());
  EXPECT_EQ(again->trackingUid(), read->trackingUid());
  EXPECT_EQ(again->classifications(), read->classifications());
  EXPECT_EQ(again->attributes(), read->attributes());
  EXPECT_EQ(again->uncertainty(), false);

  // Non-map classifications and attributes read as empty; wrong types of the required keys fail.
  const auto lenient = ObjectMaskSerializer::dataFromJson(
      json{{"rle", json::array()}, {"image_width", 1}, {"image_height", 1}, {"classifications", 3}, {"attributes", "x"}});
  EXPECT_TRUE(lenient->classifications().empty());
  EXPECT_TRUE(lenient->attributes().empty());
  for (const json& bad : {json{{"rle", "1,2"}, {"image_width", 1}, {"image_height", 1}},
                          json{{"rle", {1.5}}, {"image_width", 1}, {"image_height", 1}},
                          json{{"rle", {1}}, {"image_width", -1}, {"image_height", 1}},
                          json{{"rle", {1}}, {"image_height", 1}},
                          json{{"rle", {1}}, {"image_width", 1}, {"image_height", 1}, {"uncertainty", "yes"}},
                          json{{"rle", {1}}, {"image_width", 1}, {"image_height", 1}, {"tracking_uid", "zz"}}}) {
    EXPECT_THROW(ObjectMaskSerializer::dataFromJson(bad), FormatException) << bad.dump();
  }
}

ostrel_api::DatasetItemAnnotationNode node(const std::string& task, json data, std::vector<ostrel_api::DatasetItemAnnotationNode> children = {}) {
  ostrel_api::DatasetItemAnnotationNode n;
  ostrel_api::DatasetItemAnnotation info;
  info.task_name = task;
  info.task_object = "obj";
  info.data = ostrel_api::JsonValue(std::move(data));
  n.annotation_info = info;
  n.status = "pending";
  n.uid = "n-" + task;
  ostrel_api::AnnotationUser user;
  user.full_name = "Ann Lee";
  user.uid = "a1";
  user.username = "ann";
  n.annotator = user;
  for (auto& c : children) n.children.push_back(std::move(c));
  return n;
}

TEST(AnnotationSerializer, AnnotationNodes) {
  PrintCapture capture;
  auto parent = node("box", json{{"left", 0}, {"top", 0}, {"width", 2}, {"height", 2}},
                     {node("classification", json::object()), node("classification", json{{"classified_as", "red"}})});
  const auto a = AnnotationSerializer::fromAnnotationNode(parent);
  const auto* box = dynamic_cast<const Box*>(a.get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->status(), AnnotationStatus::pending);
  EXPECT_EQ(box->fields().annotatorName, "Ann Lee");
  EXPECT_EQ(box->fields().annotatorUsername, "ann");
  EXPECT_FALSE(box->project());
  ASSERT_EQ(box->children().size(), 2u);
  EXPECT_EQ(box->children()[0], InvalidAnnotation::constant());
  EXPECT_TRUE(capture.contains("Unable to create a classfication annotation with `null` value"));
  EXPECT_EQ(static_cast<const Classification&>(*box->children()[1]).classificationData().value(), "red");

  EXPECT_EQ(AnnotationSerializer::fromAnnotationNode(node("object mask", json{{"foo", 1}})), InvalidAnnotation::constant());
  EXPECT_TRUE(capture.contains("[AnnotationSerializer.fromAnnotationNode] ObjectMask missing both data_url and inline rle "
                               "(uid=n-object mask, object=obj). Dropping annotation."));
  const auto url = AnnotationSerializer::fromAnnotationNode(node("object mask", json{{"data_url", "https://h/m.json"}}));
  EXPECT_EQ(static_cast<const ObjectMask&>(*url).loadStatus(), MaskLoadStatus::loading);
  EXPECT_EQ(AnnotationSerializer::fromAnnotationNode(node("x.box", json::object())), InvalidAnnotation::constant());
  EXPECT_EQ(AnnotationSerializer::fromAnnotationNode(node("box", json::array())), InvalidAnnotation::constant());
  EXPECT_EQ(AnnotationSerializer::fromAnnotationNode(node("crop", json::object())), InvalidAnnotation::constant());
}

TEST(AnnotationSerializer, DeepNestingIsRefusedNotFollowed) {
  PrintCapture capture;
  json entry = {{"type", "classification"}, {"data", "leaf"}, {"object", "x"}};
  // Far past the cap, yet shallow enough for the JSON library's own recursive copies under the
  // sanitizers' larger stack frames.
  for (int i = 0; i < 1000; ++i) {
    entry = json{{"type", "classification"}, {"data", "v"}, {"object", "x"}, {"items", json::array({std::move(entry)})}};
  }
  const auto list = AnnotationSerializer::fromExportSnippet(snippet(json::array({entry})), std::nullopt);
  ASSERT_EQ(list.size(), 1u);
  int depth = 0;
  for (const Annotation* a = list[0].get(); !a->children().empty(); a = a->children()[0].get()) ++depth;
  EXPECT_EQ(depth, 200);
  EXPECT_TRUE(capture.contains("nested too deeply"));
}

}  // namespace
}  // namespace varnook::common
