#pragma once
// An editor with the mask tool and the editor-wide history, for tests of the mask tool.
#include <memory>
#include <string>
#include <vector>

#include "annotation_editor/src/testing/test_tools.h"
#include "annotation_editor/src/tools/v2_image_segmentation/bloc/v2_image_segmentation_tool_cubit.h"
#include "platform/async/fake_time.h"

namespace annotation_editor::testing {

inline ostrel_common::AnnotationObject maskClass(const std::string& name, std::uint32_t color = 0xFF3366CC) {
  return ostrel_common::AnnotationObject{name, name + "s", color, false, std::nullopt};
}

// A committed mask of the image size with the pixels of the rectangle set.
inline Value<V2ImageSegmentationFigure> maskFigure(const std::string& uid, QSize size, QRect pixels,
                                                   bool locked = false,
                                                   const ostrel_common::AnnotationObject& object = maskClass("Car")) {
  auto mask = std::make_shared<ostrel_common::SegmentationMask2D>(
      ostrel_common::SegmentationMask2D::empty(size.width(), size.height()));
  for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
    for (int x = pixels.left(); x <= pixels.right(); ++x) mask->setPixel(x, y, true);
  }
  V2ImageSegmentationFigureAttributes attributes;
  attributes.maskColor = QColor::fromRgba(object.color);
  attributes.isLocked = locked;
  return makeValue<V2ImageSegmentationFigure>(uid, V2ImageSegmentationFigureData::of(mask, size, object), attributes);
}

struct MaskToolFixture {
  explicit MaskToolFixture(std::vector<Value<Figure>> figures = {}, ImageSegmentationToolPolicy policy = {},
                           std::vector<ostrel_common::AnnotationObject> objects = {maskClass("Car"), maskClass("Bus")},
                           std::shared_ptr<const ostrel_common::SegmentationMask2D> editableArea = nullptr,
                           QSize size = QSize(64, 48))
      : imageSize(size) {
    V2ImageSegmentationToolCubit::rememberedClassName().reset();
    tool = std::make_shared<V2ImageSegmentationToolCubit>(V2ImageSegmentationToolCubit::Args{
        std::move(objects), {}, std::move(editableArea), size, std::move(policy), {}, &timers});
    editor = std::make_unique<EditorCubit>(emptyEditorState({typeid(V2ImageSegmentationFigure)}, std::move(figures)),
                                           std::vector<std::shared_ptr<EditorActionCubit>>{},
                                           FigureTools{{typeid(V2ImageSegmentationFigure), tool}},
                                           std::vector<std::shared_ptr<NonFigureToolCubit>>{});
    history = std::make_unique<EditorUndoRedoCubit>(*editor);
  }
  ~MaskToolFixture() {
    history->close();
    editor->close();
    tool->close();
  }

  const PaintingV2ImageSegmentationToolState& painting() const {
    return *tool->state().as<PaintingV2ImageSegmentationToolState>();
  }
  const ostrel_common::SegmentationMask2D& editedMask() const { return painting().maskFigure().mask(); }
  // Starts a new mask.
  void createMask() { editor->onFigureCreateRequested(typeid(V2ImageSegmentationFigure)); }
  const V2ImageSegmentationFigure& committed(const std::string& uid) const {
    for (const auto& f : editor->state().figures) {
      if (f->uid() == uid) return *f.as<V2ImageSegmentationFigure>();
    }
    throw std::out_of_range(uid);
  }
  void drag(std::vector<QPointF> points) {
    editor->onPanStart(points.front(), points.front());
    for (std::size_t i = 1; i < points.size(); ++i) editor->onPanUpdate(points[i], points[i]);
    editor->onPanEnd();
  }
  void setBrushSize(int size) { tool->onToolActionOptionSelected(makeValue<BrushSizeAction>(10), std::any(size)); }

  QSize imageSize;
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  std::shared_ptr<V2ImageSegmentationToolCubit> tool;
  std::unique_ptr<EditorCubit> editor;
  std::unique_ptr<EditorUndoRedoCubit> history;
};

}  // namespace annotation_editor::testing
