#include "annotation_editor/src/lidar/bloc/lidar_annotation_projection_visibility_editor_action_cubit.h"

namespace annotation_editor {

namespace {
constexpr char32_t kCubesGlyph = 0xF1B3;
constexpr char32_t kSlashGlyph = 0xF715;
}  // namespace

LidarAnnotationProjectionVisibilityEditorActionCubit::LidarAnnotationProjectionVisibilityEditorActionCubit()
    : EditorActionCubit(makeValue<LidarAnnotationProjectionVisibilityEditorActionCubitState>(),
                        [](const EditorCubitState&) { return true; }) {}

QCoro::Task<> LidarAnnotationProjectionVisibilityEditorActionCubit::onTriggered() {
  emit(makeValue<LidarAnnotationProjectionVisibilityEditorActionCubitState>(state()->isAvailable(), !isProjectionShown()));
  co_return;
}

EditorActionConfig LidarAnnotationProjectionVisibilityEditorActionCubit::buildEditorActionConfig(
    std::shared_ptr<LidarAnnotationProjectionVisibilityEditorActionCubit> cubit) {
  return {std::move(cubit), [](const Value<EditorActionCubitState>& state) -> Value<EditorLayoutElement> {
            const bool shown = stateAs<LidarAnnotationProjectionVisibilityEditorActionCubitState>(state).isProjectionShown();
            IconButtonFields fields{.icon = kCubesGlyph};
            fields.tooltipInfo = EditorLayoutElementTooltipInfo{std::string(shown ? "Hide" : "Show") + " 3d annotations projection"};
            // The slash takes the icon's own colour.
            if (!shown) fields.overlayIconInfo = OverlayIconInfo{kSlashGlyph, QColor()};
            return makeValue<EditorActionEditorLayoutElement>(makeValue<IconButtonPresentation>(fields), state->id());
          }};
}

}  // namespace annotation_editor
