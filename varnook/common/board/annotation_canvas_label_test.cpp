#include "varnook/common/board/annotation_canvas_label.h"

#include <gtest/gtest.h>

namespace varnook::common {
namespace {

using Mode = AnnotationCanvasLabelTextMode;
using Kind = CanvasLabelItem::Kind;

AnnotationPtr classification(std::string value, std::optional<AnnotationStatus> status, std::string name) {
  AnnotationFields f;
  f.status = status;
  return std::make_shared<const Classification>(std::make_shared<const ClassificationData>(std::move(value), name), std::move(f));
}

std::shared_ptr<const Box> box(std::vector<AnnotationPtr> children, std::optional<std::string> object, std::string uid = "") {
  AnnotationFields f;
  f.children = std::move(children);
  if (!uid.empty()) f.uid = uid;
  return std::make_shared<const Box>(std::make_shared<const BoxData>(0, 0, 5, 5), std::move(f), std::move(object));
}

std::vector<std::string> texts(const std::vector<CanvasLabelItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.text);
  return out;
}

TEST(AnnotationCanvasLabels, SingleChips) {
  EXPECT_FALSE(AnnotationCanvasLabels::single(*box({}, std::nullopt), Mode::object, {}));
  const auto car = AnnotationCanvasLabels::single(*box({classification("x", AnnotationStatus::pending, "k")}, "Car"), Mode::object, {});
  ASSERT_TRUE(car);
  EXPECT_EQ(car->primary.at(0).text, "car");
  EXPECT_TRUE(car->primary.at(0).classificationIcon);
  const auto uid = AnnotationCanvasLabels::single(*box({}, "car", "abcdef0123456789"), Mode::taskResultUid, {});
  ASSERT_TRUE(uid);
  EXPECT_EQ(uid->primary.at(0).text, "abcdef01");
  EXPECT_EQ(uid->primary.at(0).tooltip, "abcdef0123456789");
}

TEST(AnnotationCanvasLabels, LabelModeChips) {
  // No accepted value: the object name alone, with the icon for the unaccepted classification.
  auto content = AnnotationCanvasLabels::styledLabelChips(*box({classification("red", AnnotationStatus::pending, "color")}, "Car"), {});
  EXPECT_EQ(texts(content.primary), std::vector<std::string>{"Car"});
  EXPECT_TRUE(content.primary[0].classificationIcon);

  // Coloured by "color": its value first and framed, the other classification's after a gap, dimmed.
  const auto both = box({classification("sedan", AnnotationStatus::accepted, "type"),
                         classification("red", AnnotationStatus::accepted, "Color")},
                        "car");
  CanvasLabelOptions byColor{.colorMode = AnnotationColorMode::byClassification, .colorModeClassificationName = "color"};
  content = AnnotationCanvasLabels::styledLabelChips(*both, byColor);
  EXPECT_EQ(texts(content.primary), (std::vector<std::string>{"red", "sedan"}));
  EXPECT_TRUE(content.primary[0].framed);
  EXPECT_EQ(content.primary[0].color, content.labelColor);
  EXPECT_FALSE(content.primary[1].framed);
  EXPECT_EQ(content.primary[1].topGap, 16);
  EXPECT_EQ(content.primary[1].color, kDimmedChipColor);
  EXPECT_EQ(content.background, AnnotationCanvasLabels::darken(content.labelColor, 40));

  const auto longValue = box({classification(std::string(50, 'v'), AnnotationStatus::accepted, "k")}, "car");
  EXPECT_EQ(AnnotationCanvasLabels::styledLabelChips(*longValue, {}).primary[0].text, std::string(40, 'v') + "...");
}

TEST(AnnotationCanvasLabels, MultiValueCardsDropTheRepeatedName) {
  const auto annotation = box({classification("Car", AnnotationStatus::accepted, "type")}, "car", "task-result-uid-0001");
  const std::vector<Mode> objectAndLabel{Mode::object, Mode::label};

  auto content = AnnotationCanvasLabels::multiValue(*annotation, objectAndLabel, {.colorMode = AnnotationColorMode::label});
  ASSERT_TRUE(content);
  EXPECT_EQ(texts(content->primary), std::vector<std::string>{"car"});
  EXPECT_TRUE(content->secondary.empty());

  content = AnnotationCanvasLabels::multiValue(*annotation, objectAndLabel, {.colorMode = AnnotationColorMode::byClassification});
  ASSERT_TRUE(content);
  EXPECT_EQ(texts(content->primary), std::vector<std::string>{"Car"});
  EXPECT_TRUE(content->secondary.empty());

  content = AnnotationCanvasLabels::multiValue(
      *annotation, objectAndLabel,
      {.colorMode = AnnotationColorMode::byClassification, .colorModeClassificationName = "type"});
  ASSERT_TRUE(content);
  EXPECT_EQ(texts(content->primary), std::vector<std::string>{"Car"});
  EXPECT_EQ(texts(content->secondary), std::vector<std::string>{"car"});
  EXPECT_EQ(content->secondary[0].kind, Kind::secondaryChip);

  content = AnnotationCanvasLabels::multiValue(*annotation, {Mode::taskResultUid}, {});
  ASSERT_TRUE(content);
  EXPECT_TRUE(content->primary.empty());
  ASSERT_EQ(content->secondary.size(), 1u);
  EXPECT_EQ(content->secondary[0].kind, Kind::idLine);
  EXPECT_EQ(content->secondary[0].text, "task-res");
  EXPECT_EQ(content->secondary[0].color, kNeutralIdLineColor);
  EXPECT_EQ(content->secondary[0].tooltip, "Task Result UID \u2014 Copy to clipboard");

  EXPECT_FALSE(AnnotationCanvasLabels::multiValue(*box({}, std::nullopt), {Mode::object, Mode::trackingUid}, {}));
}

TEST(AnnotationCanvasLabels, TrackingIds) {
  AnnotationFields f;
  const QUuid uuid = QUuid::fromString(QStringLiteral("6f0d2a1e-3b4c-4d5e-8f90-a1b2c3d4e5f6"));
  auto m = std::make_shared<ostrel_common::SegmentationMask2D>(ostrel_common::SegmentationMask2D::fromRle(2, 2, {4}));
  const ObjectMask mask(std::make_shared<const ostrel_common::ObjectMaskAnnotationData>(m, uuid), f, "road");
  auto content = AnnotationCanvasLabels::multiValue(mask, {Mode::trackingUid}, {.colorMode = AnnotationColorMode::trackingUid});
  ASSERT_TRUE(content);
  EXPECT_EQ(texts(content->primary), std::vector<std::string>{"6f0d2a1e"});
  content = AnnotationCanvasLabels::multiValue(mask, {Mode::trackingUid}, {.colorMode = AnnotationColorMode::object});
  ASSERT_TRUE(content);
  EXPECT_EQ(content->secondary.at(0).fullId, "6f0d2a1e-3b4c-4d5e-8f90-a1b2c3d4e5f6");
  EXPECT_EQ(content->secondary.at(0).text, "6f0d2a1e");

  AnnotationCanvasLabelView view(*content, nullptr);
  EXPECT_GT(view.sizeHint().height(), 0);
  EXPECT_FALSE(view.grab().toImage().isNull());
}

}  // namespace
}  // namespace varnook::common
