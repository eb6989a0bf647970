#include "annotation_editor/src/editor/view/non_canvas_view/editor_view_scope.h"

#include <QVariant>

namespace annotation_editor {
namespace {

constexpr const char* kEditor = "annotation_editor.editor";
constexpr const char* kUndoRedo = "annotation_editor.undoRedo";

void* find(const QWidget* context, const char* name) {
  for (const QWidget* w = context; w; w = w->parentWidget()) {
    const QVariant value = w->property(name);
    if (value.isValid()) return reinterpret_cast<void*>(value.value<quintptr>());
  }
  return nullptr;
}

}  // namespace

void provideEditor(QWidget* scope, EditorCubit* editor) {
  scope->setProperty(kEditor, QVariant::fromValue(reinterpret_cast<quintptr>(editor)));
}

void provideUndoRedo(QWidget* scope, EditorUndoRedoCubit* history) {
  scope->setProperty(kUndoRedo, QVariant::fromValue(reinterpret_cast<quintptr>(history)));
}

EditorCubit* editorOf(const QWidget* context) { return static_cast<EditorCubit*>(find(context, kEditor)); }

EditorUndoRedoCubit* undoRedoOf(const QWidget* context) {
  return static_cast<EditorUndoRedoCubit*>(find(context, kUndoRedo));
}

}  // namespace annotation_editor
