#include "varnook/common/board/item_board_components.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "varnook/common/models/dataset_item_with_parsed_annotations.h"

namespace varnook::common {
namespace {

using Mode = AnnotationCanvasLabelTextMode;
using Status = AnnotationHighlightStatus;

std::shared_ptr<const Box> box() {
  AnnotationFields fields;
  fields.uid = "5d1e9c0a-77b2-4c1d-9e0f-1a2b3c4d5e6f";
  return std::make_shared<const Box>(std::make_shared<const BoxData>(5, 10, 100, 30), fields, "car");
}

TEST(ItemBoardComponents, LabelRectsByKindAndAFailureForKindsWithoutOne) {
  const auto r = getAnnotationLabelRect(*box());
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 40);  // below the box
  const Classification classification(std::make_shared<const ClassificationData>("rain", "weather"), {});
  const auto origin = getAnnotationLabelRect(classification);
  EXPECT_EQ(origin.left, 0);
  EXPECT_EQ(origin.width(), 0);
  try {
    getAnnotationLabelRect(*InvalidAnnotation::constant());
    FAIL();
  } catch (const AnnotationLabelRectError& e) {
    EXPECT_STREQ(e.what(), "Should implement rect for annotation: InvalidAnnotation");
  }
  EXPECT_EQ(AnnotationLabelRules::rectForViewportComputation(*box(), QPointF(100, 0)).topLeft(), QPointF(105, 40));
}

TEST(ItemBoardComponents, LabelsFollowTheSwitchesHighlightAndZoom) {
  LayersVisibilityState tagsOff;
  tagsOff.tagsVisible = false;
  LayersVisibilityState overlaysOff;
  overlaysOff.annotationOverlaysVisible = false;
  EXPECT_TRUE(AnnotationLabelRules::isShown({}, Status::nothingHighlighted));
  EXPECT_FALSE(AnnotationLabelRules::isShown(tagsOff, Status::nothingHighlighted));
  EXPECT_TRUE(AnnotationLabelRules::isShown(tagsOff, Status::highlighted));
  EXPECT_FALSE(AnnotationLabelRules::isShown(overlaysOff, Status::highlighted));

  LayersVisibilityState withModes;
  withModes.tagContentModes = std::set<Mode>{Mode::trackingUid};
  const std::set<Mode> own{Mode::object};
  EXPECT_EQ(AnnotationLabelRules::textModes(true, withModes, own), withModes.tagContentModes);
  EXPECT_EQ(AnnotationLabelRules::textModes(false, withModes, own), own);
  EXPECT_EQ(AnnotationLabelRules::textModes(true, {}, own), own);

  // Labels keep their screen size and sit half a screen pixel left of their rectangle.
  const ostrel_common::Rect rect{10, 20, 10, 40};
  EXPECT_EQ(AnnotationLabelRules::placement(rect, 2), (ScreenSizePlacement{QPointF(9.75, 20), 0.5}));
  EXPECT_EQ(AnnotationLabelRules::placement(rect, 0.5), (ScreenSizePlacement{QPointF(9, 20), 2}));
}

TEST(ItemBoardComponents, LabelContentByTheSelectedModes) {
  const auto b = box();
  const CanvasLabelOptions options;
  EXPECT_FALSE(AnnotationLabelRules::content(*b, {}, options));
  const auto single = AnnotationLabelRules::content(*b, {Mode::object}, options);
  const auto expectedSingle = AnnotationCanvasLabels::single(*b, Mode::object, options);
  ASSERT_TRUE(single && expectedSingle);
  EXPECT_EQ(single->primary, expectedSingle->primary);
  const auto chips = AnnotationLabelRules::content(*b, {Mode::label}, options);
  ASSERT_TRUE(chips);
  EXPECT_EQ(chips->primary, AnnotationCanvasLabels::styledLabelChips(*b, options).primary);
  // Several modes, in the fixed order whatever order they were chosen in.
  const auto multi = AnnotationLabelRules::content(*b, {Mode::taskResultUid, Mode::object}, options);
  const auto expectedMulti = AnnotationCanvasLabels::multiValue(*b, {Mode::object, Mode::taskResultUid}, options);
  ASSERT_EQ(multi.has_value(), expectedMulti.has_value());
  if (multi) {
    EXPECT_EQ(multi->primary, expectedMulti->primary);
    EXPECT_EQ(multi->secondary, expectedMulti->secondary);
  }
}

TEST(ItemBoardComponents, CameraChipOnlyForARelatedItemThatIsTheItemItself) {
  const std::string own = "5d1e9c0a-77b2-4c1d-9e0f-1a2b3c4d5e6f";
  DatasetItemWithParsedAnnotations item;
  item.item.uid = own;
  ostrel_api::RelatedItem other;
  other.uid = "11111111-2222-3333-4444-555555555555";
  other.sensor_id = "cam_back";
  ostrel_api::RelatedItem broken;
  broken.uid = "not a uuid";
  broken.sensor_id = "cam_side";
  ostrel_api::RelatedItem self;
  self.uid = "{5D1E9C0A-77B2-4C1D-9E0F-1A2B3C4D5E6F}";  // the same UUID in another spelling
  self.sensor_id = "cam_front";
  item.item.related_items = {other, broken, nullptr};
  EXPECT_EQ(SensorIdComponent::relatedSensorId(item), std::nullopt);
  QWidget board;
  EXPECT_EQ(SensorIdComponent::build(item, &board), nullptr);

  item.item.related_items.push_back(self);
  EXPECT_EQ(SensorIdComponent::relatedSensorId(item), "cam_front");
  auto* chip = qobject_cast<ostrel_ui_kit::UIKitChip*>(SensorIdComponent::build(item, &board));
  ASSERT_TRUE(chip);
  EXPECT_EQ(chip->config().label, "Camera: cam_front");
  EXPECT_EQ(chip->config().borderRadius, 0);

  item.item.uid = "garbled";
  EXPECT_EQ(SensorIdComponent::relatedSensorId(item), std::nullopt);
}

QImage paintAt(const BoardComponent& component, double scale, QRgb background = 0xFF000000) {
  QImage image(800, 600, QImage::Format_ARGB32);
  image.fill(background);
  QPainter p(&image);
  p.scale(scale, scale);
  component.paint(p);
  return image;
}

TEST(ItemBoardComponents, TagPanelsAndTextsKeepTheirScreenSizeAndFollowTheImageTagsSwitch) {
  QWidget theme;
  auto switches = std::make_shared<LayersVisibilityControllerCubit>();
  const LargeTextComponent text({std::string(400, 'w'), 0, nullptr}, QPointF(50, 40), switches, &theme);
  EXPECT_LE(text.screenSize().width(), LargeTextComponent::kMaxWidth);
  const QRgb card = ostrel_ui_kit::UIKitColor::getAppCardColor(&theme);
  for (double scale : {0.5, 2.0}) {
    SCOPED_TRACE(scale);
    const QImage image = paintAt(text, scale);
    // The card starts at the offset in board units and has its screen size at any zoom.
    const QPoint origin(static_cast<int>(50 * scale), static_cast<int>(40 * scale));
    EXPECT_EQ(image.pixel(origin + QPoint(2, 2)), card);
    EXPECT_EQ(image.pixel(origin + QPoint(static_cast<int>(text.screenSize().width()) - 3, 2)), card);
    EXPECT_EQ(image.pixel(origin - QPoint(2, 2)), 0xFF000000u);
  }

  const RootCategoriesComponent panel({{"weather: rain", 0xFF3F7CAC, nullptr}}, QPointF(10, 10), switches, 300, 11);
  EXPECT_EQ(panel.rectForViewportComputation(), QRectF(10, 10, 0, 0));
  EXPECT_TRUE(panel.equals(RootCategoriesComponent({}, QPointF(), nullptr, 800, 11)));
  EXPECT_FALSE(panel.equals(RootCategoriesComponent({}, QPointF(), nullptr, 800, 0)));
  EXPECT_NE(paintAt(panel, 1, 0xFFFFFFFF).pixel(15, 15), 0xFFFFFFFFu);  // the dark panel

  LayersVisibilityState off;
  off.imageTagsVisible = false;
  switches->setState(off);
  EXPECT_EQ(paintAt(panel, 1, 0xFFFFFFFF).pixel(15, 15), 0xFFFFFFFFu);
  EXPECT_EQ(paintAt(text, 1).pixel(52, 42), 0xFF000000u);
}

TEST(ItemBoardComponents, AnnotationLabelsShowByTheSwitchesAndSitAtTheirPlace) {
  auto switches = std::make_shared<LayersVisibilityControllerCubit>();
  const auto b = box();
  AnnotationLabel::Config config;
  config.annotation = {b, true, Status::nothingHighlighted, {}};
  config.switches = switches;
  config.offset = QPointF(100, 50);
  const AnnotationLabel label(config);
  ASSERT_TRUE(label.shownContent());
  EXPECT_EQ(label.rectForViewportComputation().topLeft(), QPointF(105, 90));

  // Painted at the label place (below the box) with one screen size whatever the zoom.
  std::optional<QSize> screenSize;
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    const QImage image = paintAt(label, scale);
    const QPoint place(static_cast<int>(105 * scale), static_cast<int>(90 * scale));
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != 0xFF000000u) drawn |= QRect(x, y, 1, 1);
    // The label view's own inset is in screen pixels, so the same at both zooms.
    EXPECT_EQ(drawn.topLeft() - place, QPoint(5, 6));
    EXPECT_FALSE(drawn.isEmpty());
    if (!screenSize) screenSize = drawn.size();
    EXPECT_EQ(drawn.size(), *screenSize);
  }

  AnnotationLabel::Config hidden = config;
  hidden.visible = false;
  EXPECT_FALSE(AnnotationLabel(hidden).shownContent());
  EXPECT_FALSE(AnnotationLabel(hidden).equals(label));
  AnnotationLabel::Config moved = config;
  moved.offset = QPointF(0, 0);
  EXPECT_FALSE(AnnotationLabel(moved).equals(label));
  AnnotationLabel::Config sameButColours = config;
  sameButColours.options.colorMode = AnnotationColorMode::label;
  EXPECT_TRUE(AnnotationLabel(sameButColours).equals(label));

  LayersVisibilityState tagsOff;
  tagsOff.tagsVisible = false;
  switches->setState(tagsOff);
  EXPECT_FALSE(label.shownContent());
  AnnotationLabel::Config highlighted = config;
  highlighted.annotation.highlightStatus = Status::highlighted;
  EXPECT_TRUE(AnnotationLabel(highlighted).shownContent());
}

TEST(ItemBoardComponents, ProvidedImagesFromTheTopLeftUnsmoothedWithAPlaceholderWhileLoading) {
  QWidget theme;
  const QRgb canvas = ostrel_ui_kit::UIKitColor::getAppCanvasColor(&theme);
  ProvidedImage provided;
  const ProviderBasedImageComponent component([&provided] { return provided; }, QPointF(100, 100), QSizeF(100, 100), &theme);

  QImage loading = paintAt(component, 1);
  EXPECT_EQ(loading.pixel(102, 102), canvas);
  bool indicator = false;
  for (int x = 130; x < 170; ++x) indicator = indicator || loading.pixel(x, 150) != canvas;
  EXPECT_TRUE(indicator) << "the progress indicator in the middle";

  // A small image keeps its size; a wide one shrinks to the width, both from the top-left.
  provided = {ProvidedImage::Status::loaded, QImage(40, 20, QImage::Format_ARGB32)};
  provided.image.fill(0xFFFF0000);
  provided.image.setPixel(0, 0, 0xFF00FF00);
  QImage small = paintAt(component, 1);
  EXPECT_EQ(small.pixel(100, 100), 0xFF00FF00u);
  EXPECT_EQ(small.pixel(139, 119), 0xFFFF0000u);
  EXPECT_EQ(small.pixel(141, 121), 0xFF000000u);
  provided.image = provided.image.scaled(400, 200);
  QImage wide = paintAt(component, 1);
  EXPECT_EQ(wide.pixel(199, 149), 0xFFFF0000u);
  EXPECT_EQ(wide.pixel(150, 151), 0xFF000000u);
  // No smoothing: the green corner pixel scaled by 0.25 stays pure, nothing blends into red.
  EXPECT_EQ(wide.pixel(100, 100), 0xFF00FF00u);

  provided = {ProvidedImage::Status::failed, {}};
  QImage failed = paintAt(component, 1);
  EXPECT_EQ(failed.pixel(150, 150), canvas);
}

TEST(ItemBoardComponents, AnnotationShapesHoverFadeAndRepaintRules) {
  const auto b = box();
  const PresentableAnnotation plain{b, true, Status::nothingHighlighted, {}};
  const PresentableAnnotation other{b, true, Status::notHighlighted, {}};
  const PresentableAnnotation lit{b, true, Status::highlighted, {}};
  EXPECT_FALSE(AnnotationComponentRules::isHovered(plain, nullptr));
  EXPECT_TRUE(AnnotationComponentRules::isHovered(lit, nullptr));
  EXPECT_TRUE(AnnotationComponentRules::isHovered(plain, box()));  // selected in the categories panel (equal value)
  const AnnotationOpacityState opacity{0.1, 0.3, 0.7, 0.9};
  EXPECT_EQ(AnnotationComponentRules::opacities(opacity, false), (std::pair{0.1, 0.7}));
  EXPECT_EQ(AnnotationComponentRules::opacities(opacity, true), (std::pair{0.3, 0.9}));
  EXPECT_EQ(AnnotationComponentRules::layerOpacity(Status::notHighlighted), 0);
  EXPECT_EQ(AnnotationComponentRules::layerOpacity(Status::nothingHighlighted), 1);

  EXPECT_EQ(AnnotationComponentRules::rectForViewportComputation(*b, QPointF(10, 0)), QRectF(15, 10, 100, 30));
  EXPECT_EQ(AnnotationComponentRules::areaSize(*b), QSizeF(105, 40));
  const Classification classification(std::make_shared<const ClassificationData>("rain", "weather"), {});
  EXPECT_EQ(AnnotationComponentRules::rectForViewportComputation(classification, QPointF(3, 4)), QRectF(3, 4, 0, 0));

  EXPECT_TRUE(AnnotationComponentRules::sameComponent(10, plain, {}, false, 10, plain, {}, false));
  // A highlight that ends must reach the board, or the shape keeps its hover fill.
  EXPECT_FALSE(AnnotationComponentRules::sameComponent(10, plain, {}, false, 10, lit, {}, false));
  EXPECT_FALSE(AnnotationComponentRules::sameComponent(10, plain, {}, false, 10, other, {}, false));
  EXPECT_FALSE(AnnotationComponentRules::sameComponent(10, plain, {}, false, 10, plain, {}, true));

  AnnotationPaintInputs base;
  base.annotation = b;
  base.fillOpacity = 0.2;
  base.strokeOpacity = 1;
  base.cropPolygonMask = std::make_shared<int>(1);
  EXPECT_TRUE(AnnotationComponentRules::paintsAnything(base));
  AnnotationPaintInputs invisible = base;
  invisible.fillOpacity = 0;
  invisible.strokeOpacity = -1;
  EXPECT_FALSE(AnnotationComponentRules::paintsAnything(invisible));

  const struct {
    const char* change;
    std::function<void(AnnotationPaintInputs&)> apply;
    bool repaint;
  } cases[] = {
      {"nothing", [](AnnotationPaintInputs&) {}, false},
      {"an equal annotation value", [](AnnotationPaintInputs& i) { i.annotation = box(); }, false},
      {"zoom", [](AnnotationPaintInputs& i) { i.canvasScale = 2; }, true},
      {"fill opacity", [](AnnotationPaintInputs& i) { i.fillOpacity = 0.4; }, true},
      {"colour mode", [](AnnotationPaintInputs& i) { i.colorMode = AnnotationColorMode::label; }, true},
      {"an equal but other mask object", [](AnnotationPaintInputs& i) { i.cropPolygonMask = std::make_shared<int>(1); }, true},
      {"palette", [](AnnotationPaintInputs& i) { i.serverPaletteEntries = std::make_shared<int>(2); }, true},
      {"crop distance", [](AnnotationPaintInputs& i) { i.cropFromCameraDistance = 12.5; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    AnnotationPaintInputs now = base;
    c.apply(now);
    EXPECT_EQ(AnnotationComponentRules::shouldRepaint(now, base), c.repaint);
  }

  // Object masks do not repaint on zoom.
  AnnotationPaintInputs mask;
  mask.annotation = std::make_shared<const ObjectMask>(
      std::make_shared<const ostrel_common::ObjectMaskAnnotationData>(std::make_shared<ostrel_common::SegmentationMask2D>(8, 8)),
      AnnotationFields{});
  AnnotationPaintInputs zoomed = mask;
  zoomed.canvasScale = 3;
  EXPECT_FALSE(AnnotationComponentRules::shouldRepaint(zoomed, mask));
}

}  // namespace
}  // namespace varnook::common
