#include "annotation_editor/src/lidar/utils/polyline_object_3d.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/utils/editor_raycaster.h"
#include "annotation_editor/src/lidar/testing/polyline_scene_fixtures.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"

namespace annotation_editor {
namespace {

using ostrel_common::AnnotationColorMode;
using platform::scene3d::Vec3;
using platform::scene3d::vec3;
using testing::figureOf;
using testing::settings;
using testing::squarePolyline;

bool near(const Vec3& a, const Vec3& b) { return (a - b).norm() < 1e-5f; }

Vec3 worldOfInstance(const PolylineObject3d& object, int instance, const Vec3& local) {
  return platform::scene3d::applyMatrix4(local, object.wallsObject3d()->getMatrixAt(instance));
}

TEST(PolylineObject3d, WallBandsStandOnTheirEdges) {
  // Edges along +x, along +y and a vertical one; each band's lower border lies on its edge.
  auto line = testing::polylineThrough({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {2, 3, 1}}, QUuid::createUuid());
  PolylineObject3d object(figureOf(line), settings({.height = 0.5}), false, {});
  ASSERT_EQ(object.wallsObject3d()->count(), 3);
  const std::pair<Vec3, Vec3> edges[] = {{vec3(0, 0, 0), vec3(2, 0, 0)}, {vec3(2, 0, 0), vec3(2, 3, 0)}};
  for (int k = 0; k < 2; ++k) {
    const auto& [a, b] = edges[k];
    const Vec3 lower1 = worldOfInstance(object, k, vec3(-0.5, -0.5, 0));
    const Vec3 lower2 = worldOfInstance(object, k, vec3(0.5, -0.5, 0));
    const Vec3 upper = worldOfInstance(object, k, vec3(0.5, 0.5, 0));
    // The lower corners are the edge's ends (in some order), the upper ones 0.5 above them.
    EXPECT_TRUE((near(lower1, a) && near(lower2, b)) || (near(lower1, b) && near(lower2, a))) << k;
    EXPECT_TRUE(near(upper, lower2 + vec3(0, 0, 0.5))) << k;
  }
  // A vertical edge still gives a finite band of the edge's length.
  const Vec3 v1 = worldOfInstance(object, 2, vec3(-0.5, 0, 0));
  const Vec3 v2 = worldOfInstance(object, 2, vec3(0.5, 0, 0));
  EXPECT_TRUE(v1.allFinite() && v2.allFinite());
  EXPECT_NEAR((v2 - v1).norm(), 1, 1e-4);
  EXPECT_EQ(object.wallsObject3d()->renderOrder, -1);
  EXPECT_FALSE(object.wallsObject3d()->frustumCulled);
}

TEST(PolylineObject3d, EmptyEdgeListAndCoincidentPoints) {
  auto points = testing::polylineThrough({{0, 0, 0}, {1, 0, 0}}, QUuid::createUuid(), /*connect=*/false);
  PolylineObject3d lonely(figureOf(points), settings({}), true, {});
  EXPECT_EQ(lonely.wallsObject3d()->count(), 0);
  EXPECT_EQ(lonely.edgesObject3d()->geometry->index()->count(), 0);
  ASSERT_TRUE(lonely.pointsObject3d());
  EXPECT_EQ(lonely.pointsObject3d()->count(), 2);
  EXPECT_EQ(lonely.children().size(), 3u);  // walls, edges, markers

  auto same = testing::polylineThrough({{1, 1, 1}, {1, 1, 1}}, QUuid::createUuid());
  PolylineObject3d zeroWidth(figureOf(same), settings({}), false, {});
  ASSERT_EQ(zeroWidth.wallsObject3d()->count(), 1);
  const Vec3 left = worldOfInstance(zeroWidth, 0, vec3(-0.5, -0.5, 0));
  const Vec3 right = worldOfInstance(zeroWidth, 0, vec3(0.5, -0.5, 0));
  EXPECT_TRUE(left.allFinite());
  EXPECT_NEAR((right - left).norm(), 0, 1e-6);
}

TEST(PolylineObject3d, MarkerColoursHighlightBeatsSelection) {
  auto line = testing::polylineThrough({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, QUuid::createUuid());
  const auto& points = line->points();
  auto figure = std::make_shared<const PointCloudPolylineFigure>(
      "f", PointCloudPolylineFigureData{line, points[0]});
  PolylineObject3d object(figure, settings({}), true, {.highlightedPoints = QSet<QUuid>{points[0].uid(), points[2].uid()}});
  const auto colors = object.pointsObject3d()->geometry->attribute("color");
  ASSERT_TRUE(colors->perInstance);
  const QRgb expected[] = {PolylineObject3d::kPointColorHighlighted, PolylineObject3d::kPointColorDefault,
                           PolylineObject3d::kPointColorHighlighted};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(colors->getXYZ(i).isApprox(polylineRendererColor(expected[i]))) << i;
  PolylineObject3d selectedOnly(figure, settings({}), true, {});
  EXPECT_TRUE(selectedOnly.pointsObject3d()->geometry->attribute("color")->getXYZ(0).isApprox(
      polylineRendererColor(PolylineObject3d::kPointColorSelected)));
  const auto positions = object.pointsObject3d()->geometry->attribute("pointPosition");
  EXPECT_TRUE(positions->perInstance);
  EXPECT_TRUE(positions->getXYZ(2).isApprox(vec3(2, 0, 0)));
}

TEST(PolylineObject3d, LineColourByModeLookupAndEditingFlag) {
  const QUuid track = QUuid::createUuid();
  auto figure = figureOf(testing::polylineThrough({{0, 0, 0}, {1, 0, 0}}, track));
  const auto make = [&](std::optional<AnnotationColorMode> mode, bool editing = false,
                        PolylineServerColorLookup lookup = {}) {
    return PolylineObject3d(figure, settings({}), false, {.colorMode = mode, .serverColorLookup = lookup, .isBeingEdited = editing})
        .lineColor();
  };
  using ostrel_ui_kit::UIKitColorsForObjects;
  EXPECT_EQ(make(AnnotationColorMode::occlusion), PolylineObject3d::kLineColorDefault);
  EXPECT_EQ(make(std::nullopt, true), PolylineObject3d::kLineColorEditing);
  EXPECT_EQ(make(AnnotationColorMode::object), UIKitColorsForObjects::fromName(QString("lane")));
  EXPECT_EQ(make(AnnotationColorMode::trackingUid),
            UIKitColorsForObjects::getRandomColorUsingHash(track.toString(QUuid::WithoutBraces)));
  const PolylineServerColorLookup server = [](const std::string& name) -> std::optional<QRgb> {
    if (name == "lane") return 0xFF102030;
    return std::nullopt;
  };
  EXPECT_EQ(make(AnnotationColorMode::object, false, server), 0xFF102030u);
  // No label answer: no name, so the lookup is not asked and the name colour of none applies.
  EXPECT_EQ(make(AnnotationColorMode::label, false, server), UIKitColorsForObjects::fromName(std::nullopt));

  PolylineObject3d object(figure, settings({.closeAreaFillEnabled = true}), false, {});
  object.changeColor(AnnotationColorMode::object);
  EXPECT_TRUE(object.edgesObject3d()->material->color.isApprox(polylineRendererColor(UIKitColorsForObjects::fromName(QString("lane")))));
  object.setServerColorLookup(server);
  EXPECT_TRUE(object.wallsObject3d()->material->color.isApprox(polylineRendererColor(0xFF102030)));
}

TEST(PolylineObject3d, FillAndStencilFollowTheSettings) {
  auto square = figureOf(squarePolyline(QUuid::createUuid()));
  struct Case {
    ostrel_common::PointCloudPolylineRenderingSettingsWallConfig::CopyArgs config;
    bool hasFill, fillColour, fillStencil, wallStencil;
  };
  const Case cases[] = {
      {{}, false, false, false, false},
      {{.closeAreaFillEnabled = true}, true, true, false, false},
      {{.hidePointsUnderPolylines = true}, true, false, true, true},
      {{.closeAreaFillEnabled = true, .hidePointsUnderPolylines = true}, true, true, true, true},
      {{.enabled = false, .hidePointsUnderPolylines = true}, true, false, true, false},
  };
  for (const auto& c : cases) {
    PolylineObject3d object(square, settings(c.config), false, {});
    const auto& walls = *object.wallsObject3d()->material;
    EXPECT_EQ(walls.stencilWrite, c.wallStencil);
    EXPECT_EQ(walls.stencilZPass, c.wallStencil ? platform::scene3d::kReplaceStencilOp : platform::scene3d::kKeepStencilOp);
    EXPECT_EQ(walls.stencilFunc, platform::scene3d::kAlwaysStencilFunc);
    EXPECT_EQ(walls.stencilRef, 1);
    ASSERT_EQ(object.closeAreaFillObject3d() != nullptr, c.hasFill);
    if (!c.hasFill) continue;
    const auto& fill = *object.closeAreaFillObject3d();
    EXPECT_TRUE(fill.visible);
    EXPECT_EQ(fill.renderOrder, -2);
    EXPECT_EQ(fill.material->colorWrite, c.fillColour);
    EXPECT_EQ(fill.material->stencilWrite, c.fillStencil);
    EXPECT_EQ(fill.material->stencilFail, c.fillStencil ? platform::scene3d::kReplaceStencilOp : platform::scene3d::kKeepStencilOp);
  }
  // An open polyline has no closed contour, so no fill even when asked for one.
  PolylineObject3d open(figureOf(testing::polylineThrough({{0, 0, 0}, {1, 0, 0}}, QUuid::createUuid())),
                        settings({.closeAreaFillEnabled = true}), false, {});
  EXPECT_FALSE(open.closeAreaFillObject3d());
}

TEST(PolylineObject3d, NewSettingsApplyInPlace) {
  PolylineObject3d object(figureOf(squarePolyline(QUuid::createUuid())), settings({.height = 0.2, .opacity = 0.5}),
                          false, {});
  EXPECT_FALSE(object.closeAreaFillObject3d());
  const auto matrixBefore = object.wallsObject3d()->getMatrixAt(0);
  const auto uploadsBefore = object.wallsObject3d()->instanceMatrix()->version();

  // Below the tolerance: nothing moves or fades.
  for (const double height : {0.20003, 0.20006, 0.20009}) {
    object.applyNewRenderingSettings(settings({.height = height, .opacity = 0.50005}));
  }
  EXPECT_EQ(object.wallsObject3d()->material->opacity, 0.5f);
  EXPECT_EQ(object.wallsObject3d()->instanceMatrix()->version(), uploadsBefore);
  EXPECT_EQ(object.renderingSettingsState().wallConfig.height, 0.20009);
  // Small steps that add up beyond the tolerance do move the bands.
  object.applyNewRenderingSettings(settings({.height = 0.20012, .opacity = 0.5}));
  EXPECT_GT(object.wallsObject3d()->instanceMatrix()->version(), uploadsBefore);

  // Taller bands keep their lower border on the edge: the centre rises by half the difference.
  object.applyNewRenderingSettings(settings({.height = 0.5, .opacity = 0.6, .closeAreaFillEnabled = true}));
  EXPECT_EQ(object.wallsObject3d()->material->opacity, 0.6f);
  EXPECT_GT(object.wallsObject3d()->instanceMatrix()->version(), uploadsBefore);
  const auto matrixAfter = object.wallsObject3d()->getMatrixAt(0);
  EXPECT_NEAR(matrixAfter(2, 3) - matrixBefore(2, 3), (0.5 - 0.2) / 2, 1e-6);
  const Vec3 lower = platform::scene3d::applyMatrix4(vec3(0, -0.5, 0), matrixAfter);
  EXPECT_NEAR(lower.z(), 0, 1e-5);
  EXPECT_NEAR((platform::scene3d::applyMatrix4(vec3(0, 0.5, 0), matrixAfter) - lower).norm(), 0.5, 1e-5);

  // The fill is created on demand, hidden later and never removed.
  ASSERT_TRUE(object.closeAreaFillObject3d());
  EXPECT_EQ(object.closeAreaFillObject3d()->material->opacity, 0.6f);
  const auto fill = object.closeAreaFillObject3d();
  object.applyNewRenderingSettings(settings({.height = 0.5, .opacity = 0.6, .hidePointsUnderPolylines = true}));
  EXPECT_EQ(object.closeAreaFillObject3d(), fill);
  EXPECT_TRUE(fill->visible);
  EXPECT_FALSE(fill->material->colorWrite);
  EXPECT_TRUE(fill->material->stencilWrite);
  EXPECT_TRUE(object.wallsObject3d()->material->stencilWrite);

  object.applyNewRenderingSettings(settings({.enabled = false, .height = 0.5, .opacity = 0.6}));
  EXPECT_FALSE(fill->visible);
  EXPECT_FALSE(fill->material->stencilWrite);
  EXPECT_FALSE(object.wallsObject3d()->visible);
  EXPECT_FALSE(object.wallsObject3d()->material->stencilWrite);
}

TEST(PolylineObject3d, OpacityOverrideDimsLinesWallsAndFill) {
  PolylineObject3d object(figureOf(squarePolyline(QUuid::createUuid())), settings({.closeAreaFillEnabled = true}),
                          false, {.opacityOverride = 0.9});
  EXPECT_TRUE(object.edgesObject3d()->material->transparent);
  EXPECT_EQ(object.edgesObject3d()->material->opacity, 0.3f);
  EXPECT_EQ(object.wallsObject3d()->material->opacity, 0.3f);
  EXPECT_EQ(object.closeAreaFillObject3d()->material->opacity, 0.3f);
}

TEST(PolylineObject3d, RaycastsNameTheHitEdgeAndSkipMarkers) {
  // Without a camera the editor's ray runs down -z from the origin.
  EditorRaycaster raycaster;
  auto line = testing::polylineThrough({{-3, 0.1, -5}, {-1, 0.1, -5}, {1, 0.1, -5}}, QUuid::createUuid());
  auto object = std::make_shared<PolylineObject3d>(figureOf(line), settings({.enabled = false}), true,
                                                   PolylineObject3d::Options{});
  object->updateMatrixWorld();
  const auto hit = object->raycastLine(raycaster, {0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->edgeStart.uid(), line->points()[1].uid());
  EXPECT_EQ(hit->edgeEnd.uid(), line->points()[2].uid());
  EXPECT_NEAR(hit->hitPosition.z(), -5, 1e-5);
  EXPECT_TRUE(object->raycastAny(raycaster, {0, 0}));

  // A marker right under the ray, far from every edge: markers never count.
  auto far = testing::polylineThrough({{0, 0, -5}, {10, 10, -5}}, QUuid::createUuid(), /*connect=*/false);
  auto markersOnly = std::make_shared<PolylineObject3d>(figureOf(far), settings({}), true, PolylineObject3d::Options{});
  markersOnly->updateMatrixWorld();
  EXPECT_FALSE(markersOnly->raycastAny(raycaster, {0, 0}));
  EXPECT_FALSE(markersOnly->raycastLine(raycaster, {0, 0}));
  // Nor does a ray through the whole object hit the markers' quads left at the origin.
  platform::scene3d::Raycaster throughOrigin;
  throughOrigin.ray = {platform::scene3d::vec3(0.01f, 0.01f, 5), platform::scene3d::vec3(0, 0, -1)};
  EXPECT_TRUE(throughOrigin.intersectObject(*markersOnly).empty());

  EXPECT_EQ(PolylineObject3d::extractPolylineTrackingUidFromTapIntersection(*object->edgesObject3d()),
            line->trackingUid());
  platform::scene3d::Object3D stranger;
  EXPECT_THROW(PolylineObject3d::extractPolylineTrackingUidFromTapIntersection(stranger), std::logic_error);
}

TEST(PolylinePendingEdgeObject3d, PositionsFollowTheEdge) {
  PolylinePendingEdgeObject3d edge({{1, 2, 3}, {4, 5, 6}});
  EXPECT_TRUE(edge.positionsAttribute()->getXYZ(1).isApprox(vec3(4, 5, 6)));
  const auto version = edge.positionsAttribute()->version();
  edge.updatePositions({{0, 0, 0}, {7, 8, 9}});
  EXPECT_TRUE(edge.positionsAttribute()->getXYZ(0).isApprox(vec3(0, 0, 0)));
  EXPECT_TRUE(edge.positionsAttribute()->getXYZ(1).isApprox(vec3(7, 8, 9)));
  EXPECT_GT(edge.positionsAttribute()->version(), version);
  ASSERT_EQ(edge.children().size(), 1u);
}

}  // namespace
}  // namespace annotation_editor
