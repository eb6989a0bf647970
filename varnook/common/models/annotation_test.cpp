#include "varnook/common/models/annotation.h"

#include <gtest/gtest.h>

#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"
#include "varnook/common/models/annotation_colors.h"

namespace varnook::common {
namespace {

using json = nlohmann::ordered_json;
using ostrel_ui_kit::UIKitColorsForObjects;

AnnotationPtr classification(std::string value, std::optional<AnnotationStatus> status, std::string name = "color",
                             std::vector<AnnotationPtr> children = {}) {
  AnnotationFields f;
  f.status = status;
  f.children = std::move(children);
  return std::make_shared<const Classification>(std::make_shared<const ClassificationData>(std::move(value), name), std::move(f));
}

std::shared_ptr<const Box> box(std::vector<AnnotationPtr> children = {}, std::string object = "car") {
  AnnotationFields f;
  f.children = std::move(children);
  return std::make_shared<const Box>(std::make_shared<const BoxData>(0, 0, 10, 10), std::move(f), object);
}

std::shared_ptr<const ObjectMask> mask(std::vector<AnnotationPtr> children, std::optional<QUuid> tracking) {
  AnnotationFields f;
  f.children = std::move(children);
  auto m = std::make_shared<ostrel_common::SegmentationMask2D>(ostrel_common::SegmentationMask2D::fromRle(4, 4, {5, 2}));
  return std::make_shared<const ObjectMask>(std::make_shared<const ostrel_common::ObjectMaskAnnotationData>(m, tracking),
                                            std::move(f), "road");
}

TEST(AnnotationModel, EqualityByKindAndCountedFields) {
  EXPECT_TRUE(box({}, "car")->equals(*box({}, "bus"))) << "a box's object does not take part";
  EXPECT_FALSE(box({classification("red", AnnotationStatus::accepted)})->equals(*box()));
  const auto m = mask({}, std::nullopt);
  EXPECT_TRUE(m->equals(*m->copyWith(nullptr)));
  EXPECT_FALSE(m->equals(*m->copyWith(nullptr, MaskLoadStatus::failed)));
  EXPECT_FALSE(classification("car", std::nullopt)->equals(*box()));
}

TEST(AnnotationModel, RectanglesAndLabelAnchors) {
  const CuboidData cuboid({1000, {0, 0}}, {10, {5, 50}}, {40, {8, 60}}, {-7, {-1, 999}});
  EXPECT_EQ(cuboid.rect(), Rect::fromLTRB(10, 5, 40, 60));
  EXPECT_TRUE(std::isnan(CuboidData({0, {0, 0}}, {std::nan(""), {5, 50}}, {40, {8, 60}}, {0, {0, 0}}).rect().left));
  const Rect anchor = AnnotationLabelRects::cuboid(cuboid);
  EXPECT_EQ(anchor.left, 10);
  EXPECT_EQ(anchor.top, 50);
  EXPECT_EQ(anchor.height(), 20);

  std::vector<std::string> reports;
  auto previous = ostrel_telemetry::setDebugPrintSink([&](std::string_view l) { reports.emplace_back(l); });
  EXPECT_FALSE(classification("x", std::nullopt)->enclosingRect());
  EXPECT_EQ(box()->enclosingRect(), Rect::fromLTWH(0, 0, 10, 10));
  EXPECT_FALSE(InvalidAnnotation::constant()->enclosingRect());
  ostrel_telemetry::setDebugPrintSink(previous);
}

TEST(AnnotationModel, ClassificationsGroupedNestAndFilterByStatus) {
  const auto car = classification("car", AnnotationStatus::accepted);
  const auto vehicle = classification("vehicle", AnnotationStatus::accepted, "type", {car});
  auto labels = box({vehicle})->classificationsGrouped();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, std::string("vehicle ") + kClassificationLabelSeparator + " car");
  EXPECT_EQ(labels[0].classification, car);

  labels = box({classification("vehicle", AnnotationStatus::accepted, "type")})->classificationsGrouped();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "vehicle");
  EXPECT_EQ(labels[0].color, UIKitColorsForObjects::fromName(QStringLiteral("type")));

  const auto pending = classification("vehicle", AnnotationStatus::pending, "type", {car});
  EXPECT_TRUE(box({pending})->classificationsGrouped(true).empty());
  EXPECT_EQ(box({pending})->classificationsGrouped(false).size(), 1u);
}

TEST(AnnotationModel, SourceFromProvenance) {
  auto withMetadata = [](json metadata) {
    AnnotationFields f;
    f.metadata = std::move(metadata);
    return std::make_shared<const Box>(std::make_shared<const BoxData>(0, 0, 1, 1), std::move(f));
  };
  EXPECT_EQ(AnnotationSource::of(*withMetadata({{"provenance", {{"origin", "model"}, {"model", "sam"}}}})),
            (AnnotationSource{"sam", "sam", true}));
  EXPECT_EQ(AnnotationSource::of(*withMetadata({{"provenance", {{"origin", "model"}, {"model", "sam"}, {"run_id", "r7"}}}})),
            (AnnotationSource{"r7", "sam \u2014 r7", true}));
  EXPECT_EQ(AnnotationSource::of(*withMetadata({{"_provenance", {{"origin", "model"}}}})), AnnotationSource::unspecified());
  EXPECT_EQ(AnnotationSource::of(*withMetadata({{"_provenance", {{"origin", "imported"}}}})), AnnotationSource::imported());
  EXPECT_EQ(AnnotationSource::of(*withMetadata({{"provenance", "manual"}})), AnnotationSource::unspecified());
}

TEST(AnnotationColors, ColourModes) {
  using Mode = AnnotationColorMode;
  const QRgb carColor = UIKitColorsForObjects::fromName(QStringLiteral("car"));
  auto polygonWith = [](std::vector<AnnotationPtr> children) {
    AnnotationFields f;
    f.children = std::move(children);
    return std::make_shared<const Polygon>(
        ostrel_common::Polyline2d::fromVerticesPositionsList(true, {{0, 0}, {1, 0}, {1, 1}}), std::move(f), "car");
  };
  EXPECT_EQ(AnnotationColors::getColor(*polygonWith({classification("red", AnnotationStatus::pending)}), {.colorMode = Mode::label}),
            carColor);
  EXPECT_EQ(AnnotationColors::getColor(*box({classification("red", AnnotationStatus::accepted)}), {.colorMode = Mode::label}),
            UIKitColorsForObjects::fromName(QStringLiteral("red")));
  const ServerColorLookup palette = [](const std::string& name) -> std::optional<QRgb> {
    if (name == "red") return 0xFF112233;
    return std::nullopt;
  };
  EXPECT_EQ(AnnotationColors::getColor(*box({classification("red", AnnotationStatus::accepted)}),
                                       {.colorMode = Mode::label, .serverColorLookup = palette}),
            0xFF112233u);

  EXPECT_EQ(AnnotationColors::getColor(*box({classification("100%", AnnotationStatus::accepted, "Occlusion")}),
                                       {.colorMode = Mode::occlusion}),
            0xFFBC2929u);
  EXPECT_EQ(AnnotationColors::getColor(*box(), {.colorMode = Mode::truncation}), 0xFF41454Du);
  EXPECT_EQ(AnnotationColors::getColor(*polygonWith({}), {.colorMode = Mode::occlusion}), carColor);
  EXPECT_EQ(AnnotationColors::getColor(*box(), {.colorMode = Mode::trafficLightState}), 0xFF9C9FA6u);
  EXPECT_EQ(AnnotationColors::getColor(*box(), {.colorMode = Mode::source}), 0xFF9C9FA6u);

  const auto red = box({classification("red", AnnotationStatus::accepted, "color")});
  EXPECT_EQ(AnnotationColors::getColor(*red, {.classificationName = "COLOR", .colorMode = Mode::byClassification}),
            UIKitColorsForObjects::colorForClassificationValue(QStringLiteral("COLOR"), QStringLiteral("red")));
  EXPECT_EQ(AnnotationColors::getColor(*box({classification("", AnnotationStatus::accepted, "color")}),
                                       {.classificationName = "color", .colorMode = Mode::byClassification}),
            0xFF41454Du);
  EXPECT_EQ(AnnotationColors::getColor(*red, {.colorMode = Mode::byClassification}), carColor);

  const QUuid tracking = QUuid::fromString(QStringLiteral("6f0d2a1e-3b4c-4d5e-8f90-a1b2c3d4e5f6"));
  EXPECT_EQ(AnnotationColors::getColor(*mask({}, tracking), {.colorMode = Mode::trackingUid}),
            UIKitColorsForObjects::getRandomColorUsingHash(QStringLiteral("6f0d2a1e-3b4c-4d5e-8f90-a1b2c3d4e5f6")));
}

TEST(AnnotationColors, TextsAndTagLines) {
  using T = AnnotationCanvasLabelTextMode;
  auto withUid = [](std::string uid) {
    AnnotationFields f;
    f.uid = std::move(uid);
    return std::make_shared<const Box>(std::make_shared<const BoxData>(0, 0, 1, 1), std::move(f), "car");
  };
  EXPECT_EQ(AnnotationColors::getText(*withUid("abcde"), T::taskResultUid), "abcde");
  EXPECT_EQ(AnnotationColors::getText(*withUid("6f0d2a1e-3b4c-4d5e-8f90-a1b2c3d4e5f6"), T::taskResultUid), "6f0d2a1e");
  EXPECT_EQ(AnnotationColors::getText(*withUid(""), T::taskResultUid), "");
  EXPECT_EQ(AnnotationColors::getText(*box({classification("red", AnnotationStatus::accepted)}), T::label), "RED");

  const QUuid tracking = QUuid::fromString(QStringLiteral("6f0d2a1e-3b4c-4d5e-8f90-a1b2c3d4e5f6"));
  const auto m = mask({classification("red", AnnotationStatus::accepted), classification("red", AnnotationStatus::accepted)}, tracking);
  EXPECT_EQ(AnnotationColors::tagLines(*m, {T::label, T::trackingUid}),
            (std::vector<TagLine>{{T::label, "red"}, {T::trackingUid, "Tracking: 6f0d2a1e"}}));
  const auto b = box({classification("red", AnnotationStatus::accepted)});
  EXPECT_EQ(AnnotationColors::tagLines(*b, {T::label, T::trackingUid}),
            (std::vector<TagLine>{{T::label, "red"}, {T::trackingUid, "Tracking: car"}}));
  const auto longValue = box({classification(std::string(45, 'x'), AnnotationStatus::accepted)});
  EXPECT_EQ(AnnotationColors::tagLines(*longValue, {T::label})[0].text, std::string(40, 'x') + "...");
  EXPECT_EQ(AnnotationColors::tagLines(*box(), {T::label, T::object}),
            (std::vector<TagLine>{{T::label, "car"}, {T::object, "car"}}));
}

}  // namespace
}  // namespace varnook::common
