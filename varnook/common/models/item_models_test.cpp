#include <gtest/gtest.h>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_telemetry/telemetry.h"
#include "varnook/common/models/data_modification.h"
#include "varnook/common/models/dataset_item_with_parsed_annotations.h"
#include "varnook/common/models/task_name.h"
#include "varnook/i18n/texts_of.h"

namespace varnook::common {
namespace {

using json = nlohmann::ordered_json;

class Quiet {
 public:
  Quiet() : previous_(ostrel_telemetry::setDebugPrintSink([this](std::string_view l) { lines.emplace_back(l); })) {}
  ~Quiet() { ostrel_telemetry::setDebugPrintSink(previous_); }
  std::vector<std::string> lines;

 private:
  ostrel_telemetry::DebugPrintSink previous_;
};

AnnotationPtr withStatus(std::optional<AnnotationStatus> status) {
  AnnotationFields f;
  f.status = status;
  return std::make_shared<const Box>(std::make_shared<const BoxData>(0, 0, 1, 1), std::move(f));
}

TEST(TaskNames, ServerCodesKindsAndDisplayNames) {
  Quiet quiet;
  EXPECT_EQ(TaskNameFactory::fromOstrelServerCode("image segmentation"), TaskName::imageSegmentation);
  EXPECT_EQ(TaskNameFactory::fromOstrelServerCode("Box"), std::nullopt);
  EXPECT_EQ(TaskNameFactory::fromOstrelServerCode("image_segmentation"), std::nullopt);
  EXPECT_EQ(quiet.lines.empty(), false);
  EXPECT_EQ(TaskNameFactory::forAnnotation(*withStatus(std::nullopt)), TaskName::box);
  EXPECT_EQ(TaskNameFactory::forAnnotation(*InvalidAnnotation::constant()), std::nullopt);
  try {
    correspondingTaskName(*InvalidAnnotation::constant());
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Cannot map annotation: InvalidAnnotation");
  }
  const auto& texts = varnook::i18n::textsOf(nullptr);
  EXPECT_EQ(getUserFriendlyName(TaskName::classification, texts), QStringLiteral("Classify"));
  EXPECT_EQ(getUserFriendlyName(TaskName::objectMask, texts), QStringLiteral("Object Mask"));
  for (const auto code : {"box", "cuboid", "classification", "crop", "polygon", "image segmentation", "object mask"}) {
    EXPECT_EQ(serverCodeOf(*TaskNameFactory::fromOstrelServerCode(code)), code);
  }
}

TEST(DatasetItemWithParsedAnnotations, PlaybackBoundsRules) {
  auto bounds = [](json origin, std::int64_t duration, std::int64_t start, std::int64_t end) {
    return json{{"origin_ns", std::move(origin)}, {"duration_ns", duration}, {"start_offset_ns", start}, {"end_offset_ns", end}};
  };
  constexpr std::int64_t k2p53 = 9'007'199'254'740'992;
  EXPECT_EQ(parseVideoPlaybackBounds(bounds("0", 3'000'000, 0, 2'000'000)), (VideoPlaybackBounds{3'000'000, 2'000'000, 0}));
  EXPECT_TRUE(parseVideoPlaybackBounds(bounds("0", k2p53 - 1, 0, 2'000'000)));
  EXPECT_FALSE(parseVideoPlaybackBounds(json(nullptr)));
  json noDuration = bounds("0", 3'000'000, 0, 2'000'000);
  noDuration.erase("duration_ns");
  for (const json& bad : {bounds(0, 3'000'000, 0, 2'000'000), bounds("0", 3'000'000, 0, 999'999),
                          bounds("0", k2p53, 0, 2'000'000), bounds("0", 1'000'000, 0, 2'000'000),
                          bounds("0", 3'000'000, -1, 2'000'000), bounds("0", 9'000'000, 1'500'000, 2'400'000), noDuration,
                          json::array()}) {
    EXPECT_THROW(parseVideoPlaybackBounds(bad), ostrel_common::FormatException) << bad.dump();
  }
}

TEST(DatasetItemWithParsedAnnotations, FullAndListItems) {
  Quiet quiet;
  const json snippet = {{"projects", json::array()},
                        {"results", json::array({{{"items", json::array({{{"type", "crop"}, {"data", json::object()}}})}}})}};
  ostrel_api::DatasetItem item;
  item.key = "k";
  item.url = "https://h/i.png";
  item.gpu_texture_url = "https://h/t.ktx2";
  item.export_snippet = ostrel_api::JsonValue(snippet);
  item.playback_bounds = ostrel_api::JsonValue(json{{"origin_ns", "0"}, {"duration_ns", 5'000'000}, {"start_offset_ns", 0}, {"end_offset_ns", 4'000'000}});
  const auto full = DatasetItemWithParsedAnnotations::fromDatasetItem(item, false, 3);
  ASSERT_EQ(full.parsedAnnotations.size(), 1u);
  EXPECT_EQ(full.parsedAnnotations[0], InvalidAnnotation::constant());
  EXPECT_TRUE(full.isVendorRecording);
  EXPECT_EQ(full.semanticRank, 3);
  EXPECT_FALSE(full.item.gpu_texture_url);

  item.playback_bounds = ostrel_api::JsonValue(json{{"origin_ns", 0}});
  EXPECT_THROW(DatasetItemWithParsedAnnotations::fromDatasetItem(item), ostrel_common::FormatException);

  ostrel_api::DatasetListItem listItem;
  listItem.key = "k";
  listItem.export_snippet = ostrel_api::JsonValue(snippet);
  const auto fromList = DatasetItemWithParsedAnnotations::fromDatasetListItem(listItem);
  EXPECT_TRUE(fromList.parsedAnnotations.empty());
  EXPECT_FALSE(fromList.isVendorRecording);
  EXPECT_EQ(fromList.item.key, "k");
}

TEST(DatasetItemStatus, TheLastUnacceptedStatusDecides) {
  using S = AnnotationStatus;
  EXPECT_EQ(getDatasetItemStatus({}), DatasetItemStatus::none);
  EXPECT_EQ(getDatasetItemStatus({withStatus(S::pending), withStatus(S::overlooked)}), DatasetItemStatus::unattempted);
  EXPECT_EQ(getDatasetItemStatus({withStatus(S::overlooked), withStatus(S::rejected)}), DatasetItemStatus::pending);
  EXPECT_EQ(getDatasetItemStatus({withStatus(S::rejected), withStatus(S::accepted), withStatus(std::nullopt)}),
            DatasetItemStatus::partiallyAccepted);
  const auto& texts = varnook::i18n::textsOf(nullptr);
  EXPECT_EQ(datasetItemStatusString(texts, DatasetItemStatus::partiallyAccepted), QStringLiteral("Partially accepted"));
  EXPECT_TRUE(datasetItemStatusString(texts, DatasetItemStatus::none).isEmpty());
}

TEST(DataModification, AppliesToACopyOfTheList) {
  struct Entity {
    int id;
    std::string name;
  };
  const auto same = [](const Entity& a, const Entity& b) { return a.id == b.id; };
  const std::vector<Entity> list{{1, "a"}, {2, "b"}, {1, "c"}};
  auto names = [](const std::vector<Entity>& l) {
    std::string s;
    for (const auto& e : l) s += e.name;
    return s;
  };
  using Event = DataModification<Entity>;
  const Event added{DataModificationType::added, Entity{1, "x"}};
  const Event updated{DataModificationType::updated, Entity{1, "x"}};
  const Event updatedElsewhere{DataModificationType::updated, Entity{9, "x"}};
  const Event removed{DataModificationType::removed, Entity{1, ""}};
  EXPECT_EQ(names(added.applyToList(list, same)), "abcx");
  EXPECT_EQ(names(updated.applyToList(list, same)), "xbc");
  EXPECT_EQ(names(updatedElsewhere.applyToList(list, same)), "abc");
  EXPECT_EQ(names(removed.applyToList(list, same)), "b");
  EXPECT_EQ(names(list), "abc");
  EXPECT_EQ(added.applyToList({}, same).size(), 1u);
  EXPECT_TRUE(removed.applyToList({}, same).empty());
  EXPECT_TRUE(updated.applyToList({}, same).empty());
}

}  // namespace
}  // namespace varnook::common
