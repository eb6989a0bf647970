#include "annotation_editor/src/editor/theme/annotation_editor_theme.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/common/settings/annotation_editor_settings_repository.h"
#include "annotation_editor/src/rendering/replaceable_async_resource.h"

namespace annotation_editor {
namespace {

TEST(AnnotationEditorTheme, CommonThemeFromThePrimaryColour) {
  const auto theme = buildCommonAnnotationEditorTheme();
  EXPECT_EQ(theme.primaryColor(), 0xFFA422E1u);
  const QColor fill = theme.figureAttributesFactory().defaultFillAttrs().color;
  EXPECT_EQ(fill.rgb(), QColor::fromRgba(0xFFA422E1).rgb());
  EXPECT_NEAR(fill.alphaF(), 0.2, 0.01);
  EXPECT_EQ(theme.figureAttributesFactory().defaultStrokeAttrs().color, QColor::fromRgba(0xFFA422E1));
  EXPECT_EQ(theme.aimingHandlesTheme().aimColor, 0xFFA422E1u);
  EXPECT_EQ(theme.touchFeedback(), TouchFeedback::pressAnimation);
  const auto& buttons = theme.actionButtonsTheme();
  EXPECT_EQ(buttons.backgroundColorHighlighted, 0xFFA422E1u);
  EXPECT_EQ(buttons.backgroundColor, 0xFF676B73u);
  EXPECT_EQ(qAlpha(buttons.backgroundColorDisabled), 179);

  const auto defaults = AnnotationEditorTheme(std::make_shared<DefaultFigureAttributesFactory>(), {}, 0xFF000000);
  EXPECT_EQ(defaults.actionButtonsTheme().backgroundColorHighlighted, 0xFF2196F3u);
  EXPECT_EQ(defaults.actionButtonsTheme().backgroundColor, 0xFF8BC34Au);
  EXPECT_EQ(defaults.aimingHandlesTheme().aimColor, 0xCCFFEB3Bu);
}

TEST(AnnotationEditorTheme, ActionButtonsCopyResetsDefaultBackgroundOnly) {
  const auto buttons = buildCommonAnnotationEditorTheme().actionButtonsTheme();
  auto copy = buttons.copyWith();
  EXPECT_EQ(copy.backgroundColor, ActionButtonsTheme::kDefaultBackground);
  copy.backgroundColor = buttons.backgroundColor;
  EXPECT_EQ(copy, buttons);
  // Text colours can be cleared explicitly.
  EXPECT_EQ(buttons.copyWith({}, {}, {}, OptionalColor{}, {}).textButtonHighlightedTextColor, std::nullopt);

  for (QRgb background : {buttons.backgroundColorHighlighted, buttons.backgroundColor, QRgb{0xFF123456}}) {
    EXPECT_EQ(buttons.iconColorFor(background), 0xFFFFFFFFu);
  }
  auto text = buttons;
  text.textButtonTextColor = 0xFF111111;
  text.textButtonHighlightedTextColor = 0xFF222222;
  EXPECT_EQ(text.textColorFor(text.backgroundColorHighlighted), 0xFF222222u);
  EXPECT_EQ(text.textColorFor(0xFF000000), 0xFF111111u);

  const auto ripple = buildCommonAnnotationEditorTheme().copyWith(copy, std::nullopt, TouchFeedback::ripple);
  EXPECT_EQ(ripple.touchFeedback(), TouchFeedback::ripple);
  EXPECT_EQ(ripple.primaryColor(), 0xFFA422E1u);
}

TEST(AnnotationEditorSettings, DefaultsRoundTripsAndUnreadableValues) {
  platform::MemoryPreferenceStore store;
  AnnotationEditorSettingsRepository settings(store);
  EXPECT_TRUE(settings.getGroundSnapEnabled());
  EXPECT_EQ(settings.getPolygonPointPlacementMode(), PolygonPointPlacementMode::centerReticle);

  settings.saveGroundSnapEnabled(false);
  settings.savePolygonPointPlacementMode(PolygonPointPlacementMode::mouse);
  EXPECT_FALSE(settings.getGroundSnapEnabled());
  EXPECT_EQ(store.getString("_prefKey_polygon_pointPlacementMode"), "mouse");
  EXPECT_EQ(settings.getPolygonPointPlacementMode(), PolygonPointPlacementMode::mouse);

  store.setString("_prefKey_polygon_pointPlacementMode", "Mouse");
  EXPECT_EQ(settings.getPolygonPointPlacementMode(), PolygonPointPlacementMode::centerReticle);
  // A value of another type reads as the default instead of failing.
  store.setString("_prefKey_common_groundSnapEnabled", "no");
  store.setInt("_prefKey_polygon_pointPlacementMode", 1);
  EXPECT_TRUE(settings.getGroundSnapEnabled());
  EXPECT_EQ(settings.getPolygonPointPlacementMode(), PolygonPointPlacementMode::centerReticle);
}

TEST(ReplaceableAsyncResource, EveryInitialisationStartsANewGenerationWithoutResource) {
  ReplaceableAsyncResource<int> resource;
  int created = 0;
  EXPECT_FALSE(resource.initialize([&] { ++created; }));
  resource.dispose();
  EXPECT_EQ(created, 1);
  EXPECT_EQ(resource.generation(), 2);
  EXPECT_FALSE(resource.current());
}

}  // namespace
}  // namespace annotation_editor
