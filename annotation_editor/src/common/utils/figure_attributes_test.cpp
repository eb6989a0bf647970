#include "annotation_editor/src/common/utils/figure_attributes.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/editor/theme/annotation_editor_theme.h"
#include "annotation_editor/src/lidar/lidar_figures.h"
#include "annotation_editor/src/testing/classification_fixture.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

struct LineAttributes : FigureAttributes {
  StrokeAttributes stroke;
  friend bool operator==(const LineAttributes&, const LineAttributes&) = default;
};

TEST(FigureAttributes, GeneratorsUseTheFactoryDefaults) {
  DefaultFigureAttributesFactory factory(std::nullopt, StrokeAttributes{QColor(Qt::red), 2.0});
  factory.registerGenerator<TestFigure, LineAttributes>(
      [](const DefaultFigureAttributesFactory& f) { return LineAttributes{{}, f.defaultStrokeAttrs()}; });
  EXPECT_EQ(factory.defaultFigureAttributes<LineAttributes>(typeid(TestFigure)).stroke.color, QColor(Qt::red));

  ReportedErrors errors;
  EXPECT_THROW(factory.defaultFigureAttributes<LineAttributes>(typeid(OtherFigure)), std::out_of_range);
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0], "Figure not supported: OtherFigure");

  const auto fill = DefaultFigureAttributesFactory::sharedDefaultFill().color;
  EXPECT_EQ(fill.rgb(), QColor::fromRgba(0xFF4CAF50).rgb());
  EXPECT_NEAR(fill.alphaF(), 0.4, 0.01);
  EXPECT_EQ(StrokeAttributes{}.copyWith(std::nullopt, 3.0).strokeWidth, 3.0);
}

TEST(FigureAttributes, BuiltInFigureClassesTakeTheFactoryStroke) {
  const StrokeAttributes red{QColor(Qt::red), 2.0};
  const DefaultFigureAttributesFactory factory(std::nullopt, red);

  const auto polygon = factory.defaultFigureAttributes<PolygonFigureAttributes>(typeid(PolygonFigure));
  EXPECT_EQ(polygon, (PolygonFigureAttributes{{}, red, std::nullopt, false}));

  const auto polygonBox = factory.defaultFigureAttributes<PolygonBasedBoxFigureAttributes>(typeid(PolygonBasedBoxFigure));
  EXPECT_EQ(polygonBox.stroke, red);
  EXPECT_FALSE(polygonBox.boxFill);
  ASSERT_TRUE(polygonBox.polygonAttributes);
  EXPECT_EQ(polygonBox.polygonAttributes->stroke, (StrokeAttributes{QColor::fromRgba(0xFFD291F1), 2.0}));
  EXPECT_FALSE(polygonBox.polygonAttributes->fill);

  const auto box = factory.defaultFigureAttributes<PolygonBasedBoxFigureAttributes>(typeid(BoxFigure));
  EXPECT_EQ(box, (PolygonBasedBoxFigureAttributes{{}, red, std::nullopt, std::nullopt}));

  for (FigureType lidar : {FigureType(typeid(LidarCuboidInstanceFigure)), FigureType(typeid(PointCloudPolylineFigure))}) {
    EXPECT_FALSE(factory.defaultFigureAttributes<NoFigureAttributes>(lidar).ignoresNonSelectedStateCorrections);
  }

  ReportedErrors errors;
  EXPECT_THROW(factory.defaultFigureAttributes<NoFigureAttributes>(typeid(V2ImageSegmentationFigure)),
               std::out_of_range);
  EXPECT_EQ(errors.messages.size(), 1u);

  // The editor theme's factory draws new figures in the primary colour.
  const auto theme = buildCommonAnnotationEditorTheme(0xFF0000FF);
  EXPECT_EQ(theme.figureAttributesFactory().defaultFigureAttributes<PolygonFigureAttributes>(typeid(PolygonFigure)).stroke.color,
            QColor(Qt::blue));
}

TEST(FigureAttributes, ClassificationValueColours) {
  Tree t;
  const ClassificationForest results = {t.colourWith({t.bulbAt("2", 1)})};
  EXPECT_EQ(classificationValueForFrame("colour", results, "9"), "red");  // sequence answer, any case
  EXPECT_EQ(classificationValueForFrame("Bulb", results, "2"), "off");
  EXPECT_EQ(classificationValueForFrame("Bulb", results, "3"), std::nullopt);

  const auto override = [](const std::string& v) -> std::optional<QRgb> {
    if (v == "off") return 0xFF000001;
    return std::nullopt;
  };
  EXPECT_EQ(resolveClassificationValueColor("Bulb", results, "3", override), 0xFF9C9FA6u);
  EXPECT_EQ(resolveClassificationValueColor("Bulb", results, "2", override), 0xFF000001u);
  EXPECT_EQ(resolveClassificationValueColor("Colour", results, "2", override),
            ostrel_ui_kit::UIKitColorsForObjects::colorForClassificationValue("Colour", "red"));
}

}  // namespace
}  // namespace annotation_editor
