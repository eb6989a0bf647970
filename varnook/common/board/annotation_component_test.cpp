#include "varnook/common/board/annotation_component.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <nlohmann/json.hpp>

#include "board/src/board/view/board.h"
#include "platform/testing/qt_test_env.h"

namespace varnook::common {
namespace {

using platform::testing::pumpEvents;
using platform::testing::waitUntil;
using Status = AnnotationHighlightStatus;

const QPointF kOffset(20, 20);

AnnotationPtr closedPolygon(const std::vector<ostrel_common::Offset>& points, const std::string& uid) {
  AnnotationFields fields;
  fields.uid = uid;
  return std::make_shared<const Polygon>(ostrel_common::Polyline2d::fromVerticesPositionsList(true, points), fields,
                                         "car");
}

AnnotationPtr square(double left, double top, double side, const std::string& uid) {
  return closedPolygon({{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}}, uid);
}

struct Events {
  std::vector<std::string> highlighted;  // uids given the highlight, in order
  std::vector<bool> resets;              // anotherHighlightIsExpectedSoon of each reset
  std::vector<std::pair<std::string, QPointF>> taps;
};

class AnnotationComponentTest : public platform::testing::QtTest {
 protected:
  board::BoardComponentPtr component(const AnnotationPtr& annotation, Status status = Status::nothingHighlighted) {
    AnnotationComponent::Config config;
    config.annotation.annotation = annotation;
    config.annotation.highlightStatus = status;
    config.switches = switches;
    config.offset = kOffset;
    config.opacity = opacity;
    config.categories = categories;
    const std::string uid = annotation->uid().value_or("");
    config.onAnnotationsHighlightGiven = [this](const PresentableAnnotation& p) {
      events.highlighted.push_back(p.annotation->uid().value_or(""));
    };
    config.onAnnotationsHighlightReset = [this](bool soon) { events.resets.push_back(soon); };
    config.onTap = [this, uid](QPointF at) { events.taps.emplace_back(uid, at); };
    return std::make_shared<AnnotationComponent>(std::move(config));
  }
  // A 400 × 300 board showing board (0, 0) at its top-left corner at scale 1.
  std::unique_ptr<board::Board> make(board::BoardComponents components) {
    board::Board::Config config;
    config.components = std::move(components);
    config.initialViewPort = board::BoardViewport{QRectF(0, 0, 400 / 0.99, 300 / 0.99)};
    auto b = std::make_unique<board::Board>(config);
    b->resize(400, 300);
    b->show();
    waitUntil([&] { return std::holds_alternative<board::BoardReady>(b->bloc().state()); });
    pumpEvents(10);
    return b;
  }
  // The screen point of an image point of the components.
  static QPointF screen(const board::Board& b, QPointF image) {
    const auto& t = std::get<board::BoardReady>(b.bloc().state()).transformation;
    return board::toOffset(t.toScreenVector({image.x() + kOffset.x(), image.y() + kOffset.y(), 0, 1}));
  }
  static void send(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, w.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
  }
  static void move(QWidget& w, QPointF at) { send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
  static void tap(QWidget& w, QPointF at) {
    send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    pumpEvents();
  }
  static QRgb pixel(board::Board& b, QPointF at) { return b.grab().toImage().pixel(at.toPoint()); }

  std::shared_ptr<LayersVisibilityControllerCubit> switches = std::make_shared<LayersVisibilityControllerCubit>();
  std::shared_ptr<AnnotationOpacityCubit> opacity = std::make_shared<AnnotationOpacityCubit>();
  std::shared_ptr<AnnotationCategoriesCubit> categories = std::make_shared<AnnotationCategoriesCubit>();
  Events events;
};

TEST_F(AnnotationComponentTest, OverlappingShapesAreToldApartByTheirOutlinesForHoverAndTaps) {
  // B, a triangle, lies above A and its area (from the offset to its far corner) covers A.
  const auto a = square(0, 0, 150, "a");
  const auto b = closedPolygon({{100, 100}, {250, 100}, {250, 250}}, "b");
  bool unclaimed = false;
  auto view = make({component(a), component(b)});
  view->setOnUnclaimedTap([&] { unclaimed = true; });

  move(*view, screen(*view, {50, 50}));  // inside A, in B's area but off its shape
  EXPECT_EQ(events.highlighted, std::vector<std::string>{"a"});
  EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
  move(*view, screen(*view, {200, 130}));  // inside B
  EXPECT_EQ(events.highlighted, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(events.resets, std::vector<bool>{true});
  move(*view, screen(*view, {120, 230}));  // in B's area, far from both shapes: nothing hit
  EXPECT_EQ(events.resets, (std::vector<bool>{true, true}));
  EXPECT_NE(view->cursor().shape(), Qt::PointingHandCursor);

  tap(*view, screen(*view, {240, 180}));
  ASSERT_EQ(events.taps.size(), 1u);
  EXPECT_EQ(events.taps[0].first, "b");
  EXPECT_NEAR(events.taps[0].second.x(), 240, 1e-6);  // in image coordinates
  EXPECT_NEAR(events.taps[0].second.y(), 180, 1e-6);
  tap(*view, screen(*view, {120, 230}));
  EXPECT_EQ(events.taps.size(), 1u);
  EXPECT_TRUE(unclaimed);

  // The item view rebuilds the highlighted annotation's component: the pointer still rests on the
  // same shape, so the highlight is neither reset nor given again.
  move(*view, screen(*view, {50, 50}));
  ASSERT_EQ(events.highlighted.back(), "a");
  const auto given = events.highlighted.size();
  const auto resets = events.resets.size();
  view->setComponents({component(a, Status::highlighted), component(b, Status::notHighlighted)});
  pumpEvents(10);
  move(*view, screen(*view, {60, 50}));
  EXPECT_EQ(events.highlighted.size(), given);
  EXPECT_EQ(events.resets.size(), resets);
  // Leaving the board resets the highlight.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(view.get(), &leave);
  EXPECT_EQ(events.resets.size(), resets + 1);
}

TEST_F(AnnotationComponentTest, ShapesArePaintedUnlessFadedOutOrWithoutOpacityYetStillHit) {
  const auto a = square(0, 0, 150, "a");
  auto view = make({});
  const QPointF edge = screen(*view, {0, 75});
  const QPointF inside = screen(*view, {75, 75});
  const QRgb emptyEdge = pixel(*view, edge);
  const QRgb emptyInside = pixel(*view, inside);

  view->setComponents({component(a)});
  pumpEvents(10);
  EXPECT_NE(pixel(*view, edge), emptyEdge);      // stroked
  EXPECT_NE(pixel(*view, inside), emptyInside);  // filled
  EXPECT_NE(pixel(*view, edge), pixel(*view, inside));

  // Another annotation is highlighted: this one is fully transparent.
  view->setComponents({component(a, Status::notHighlighted)});
  pumpEvents(10);
  EXPECT_EQ(pixel(*view, edge), emptyEdge);
  EXPECT_EQ(pixel(*view, inside), emptyInside);

  // Hovered (highlighted, or selected in the categories panel), it takes the hover opacities.
  opacity->setState({.fillRegularOpacity = 0, .fillHoverOpacity = 0.5, .strokeRegularOpacity = 0,
                     .strokeHoverOpacity = 1});
  view->setComponents({component(a, Status::highlighted)});
  pumpEvents(10);
  EXPECT_NE(pixel(*view, edge), emptyEdge);
  view->setComponents({component(a)});
  pumpEvents(10);
  categories->select(a);
  view->update();
  pumpEvents(10);
  EXPECT_NE(pixel(*view, edge), emptyEdge);

  // No opacity at all: nothing is painted, yet the shape still takes hover and taps.
  categories->select(nullptr);
  view->update();
  pumpEvents(10);
  EXPECT_EQ(pixel(*view, edge), emptyEdge);
  EXPECT_EQ(pixel(*view, inside), emptyInside);
  move(*view, edge);
  EXPECT_EQ(events.highlighted, std::vector<std::string>{"a"});
  tap(*view, edge);
  EXPECT_EQ(events.taps.size(), 1u);

  // The annotation switch off: neither painted nor hit.
  view->setComponents({component(a, Status::highlighted)});
  LayersVisibilityState off;
  off.annotationsVisible = false;
  switches->setState(off);
  view->update();
  pumpEvents(10);
  EXPECT_EQ(pixel(*view, edge), emptyEdge);
  tap(*view, edge);
  EXPECT_EQ(events.taps.size(), 1u);
}

TEST_F(AnnotationComponentTest, EqualityAndViewportRectangle) {
  const auto a = square(10, 20, 50, "a");
  const auto bigger = square(10, 20, 51, "a");
  const auto c = component(a);
  EXPECT_TRUE(c->equals(*component(a)));
  EXPECT_FALSE(c->equals(*component(a, Status::highlighted)));
  EXPECT_FALSE(c->equals(*component(a, Status::notHighlighted)));
  EXPECT_FALSE(c->equals(*component(bigger)));
  const auto& rect = dynamic_cast<const AnnotationComponent&>(*c).rectForViewportComputation();
  EXPECT_EQ(rect, QRectF(30, 40, 50, 50));
}

TEST(AnnotationComponentPalette, ColoursFromTheProjectPaletteAndMissesReported) {
  const std::string project = "11111111-1111-4111-8111-111111111111";
  ostrel_api::ProjectColorPalette colours;
  colours.colors = ostrel_api::JsonValue(nlohmann::ordered_json{{"car", {{"value", "#ff0000"}}}});
  const palette::PaletteMap palettes{{project, colours}};
  auto withProject = [](std::optional<std::string> uid) {
    AnnotationFields fields;
    if (uid) fields.project = ostrel_api::AnnotationProject{uid, "p"};
    return std::make_shared<const Box>(std::make_shared<const BoxData>(0, 0, 1, 1), fields, "car");
  };
  std::vector<std::pair<std::string, std::string>> misses;
  const auto onMiss = [&](const std::string& uid, const std::string& label) { misses.emplace_back(uid, label); };

  // Upper-case uid text names the same project.
  const auto lookup = AnnotationComponent::serverColorLookupFor(
      *withProject(QString::fromStdString(project).toUpper().toStdString()), &palettes, onMiss);
  ASSERT_TRUE(lookup);
  EXPECT_EQ(lookup("car"), std::optional<QRgb>(qRgb(255, 0, 0)));
  EXPECT_EQ(lookup("bus"), std::nullopt);
  EXPECT_EQ(misses, (std::vector<std::pair<std::string, std::string>>{{project, "bus"}}));

  // No palettes, no project, a project uid that is no UUID, a project without a palette.
  EXPECT_FALSE(AnnotationComponent::serverColorLookupFor(*withProject(project), nullptr, onMiss));
  EXPECT_FALSE(AnnotationComponent::serverColorLookupFor(*withProject(std::nullopt), &palettes, onMiss));
  EXPECT_FALSE(AnnotationComponent::serverColorLookupFor(*withProject("not-a-uuid"), &palettes, onMiss));
  EXPECT_FALSE(AnnotationComponent::serverColorLookupFor(
      *withProject("22222222-2222-4222-8222-222222222222"), &palettes, onMiss));
}

}  // namespace
}  // namespace varnook::common
