#include "ostrel_common/models/drawing_config/polygon_paint_config.h"

#include <gtest/gtest.h>

#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {
namespace {

class RoleUser : public CommonUser {
 public:
  RoleUser(std::optional<bool> staff, bool coworker) : staff_(staff), coworker_(coworker) {}
  std::string uid() const override { return "u"; }
  TrainingResults trainingResults() const override { return {}; }
  bool shouldSeeNotEditedAnnotations() const override { return false; }
  std::optional<bool> isStaff() const override { return staff_; }
  bool isCoworker() const override { return coworker_; }

 private:
  std::optional<bool> staff_;
  bool coworker_;
};

TEST(PolygonPaintConfigTest, WithUserDerivesRoleFlagsAndCopiesTheRest) {
  const auto none = PolygonPaintConfig::withUser(true, nullptr);
  EXPECT_FALSE(none.showDirection);
  EXPECT_FALSE(none.highlightDuplicatedPoints);
  EXPECT_TRUE(none.largeVertices);

  RoleUser staff(true, false);
  const auto hidden = PolygonPaintConfig::withUser(false, &staff, {.forceHideDirection = true});
  EXPECT_FALSE(hidden.showDirection);
  EXPECT_TRUE(hidden.highlightDuplicatedPoints);

  PendingVertexConfig pending;
  pending.firstConnectionVertexIndex = 1;
  const auto full = PolygonPaintConfig::withUser(
      false, &staff,
      {.cropFromCameraDistance = 12.5,
       .cropPolygonMask = std::vector<Offset>{{0, 0}, {1, 0}, {0, 1}},
       .pendingVertexPaintConfig = PendingVertexPaintConfig{pending, [] { return Offset{3, 4}; }}});
  EXPECT_TRUE(full.showDirection);
  EXPECT_EQ(full.cropFromCameraDistance, 12.5);
  EXPECT_EQ(full.cropPolygonMask->size(), 3u);
  ASSERT_TRUE(full.pendingVertexPaintConfig);
  EXPECT_EQ(full.pendingVertexPaintConfig->first, pending);
  EXPECT_EQ(full.pendingVertexPaintConfig->second(), (Offset{3, 4}));

  RoleUser coworker(std::nullopt, true);
  const auto c = PolygonPaintConfig::withUser(false, &coworker);
  EXPECT_FALSE(c.showDirection);
  EXPECT_TRUE(c.highlightDuplicatedPoints);
}

class NamedStation : public FigureClassificationStationConfig {
 public:
  explicit NamedStation(std::string name) : name_(std::move(name)) {}
  bool equals(const FigureClassificationStationConfig& other) const override {
    auto* o = dynamic_cast<const NamedStation*>(&other);
    return o != nullptr && o->name_ == name_;
  }

 private:
  std::string name_;
};

TEST(ObjectClassificationPipelineConfigurationTest, EqualityComparesStationsByValueAndPipelineSelectsByTool) {
  const auto car = AnnotationObject::fromNames("car", "cars");
  ObjectClassificationPipelineConfiguration a{car, {std::make_shared<NamedStation>("occlusion")}, {}};
  ObjectClassificationPipelineConfiguration b{car, {std::make_shared<NamedStation>("occlusion")}, {}};
  EXPECT_TRUE(a == b);
  b.stations = {std::make_shared<NamedStation>("truncation")};
  EXPECT_FALSE(a == b);
  b.stations = a.stations;
  b.tools = {TaskName::polygon};
  EXPECT_FALSE(a == b);

  ObjectClassificationPipelineConfiguration boxOnly{AnnotationObject::fromNames("sign", "signs"), {}, {TaskName::box}};
  const auto pipeline = pipelineForTask({b, a, boxOnly}, TaskName::polygon);
  ASSERT_EQ(pipeline.size(), 2u);
  EXPECT_TRUE(pipeline[0] == b);
  EXPECT_TRUE(pipeline[1] == a);
  EXPECT_EQ(pipelineForTask({b, a, boxOnly}, TaskName::box).size(), 2u);
}

TEST(JsonMapExtensionsTest, GetArrayReturnEmptyOnNull) {
  const auto map = nlohmann::ordered_json::parse(
      R"({"null": null, "maps": [{"a": 1}, {"b": 2}], "mixed": [{"a": 1}, 3], "number": 4})");
  EXPECT_TRUE(JsonMapExtensions::getArrayReturnEmptyOnNull(map, "missing").empty());
  EXPECT_TRUE(JsonMapExtensions::getArrayReturnEmptyOnNull(map, "null").empty());
  const auto maps = JsonMapExtensions::getArrayReturnEmptyOnNull(map, "maps");
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0]["a"], 1);
  EXPECT_EQ(maps[1]["b"], 2);
  EXPECT_THROW(JsonMapExtensions::getArrayReturnEmptyOnNull(map, "mixed"), FormatException);
  EXPECT_THROW(JsonMapExtensions::getArrayReturnEmptyOnNull(map, "number"), FormatException);
  EXPECT_THROW(JsonMapExtensions::getArrayReturnEmptyOnNull(nlohmann::ordered_json::array(), "x"), FormatException);
}

}  // namespace
}  // namespace ostrel_common
