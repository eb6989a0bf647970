#pragma once
// Lets the views below a widget read the editor and its history that the widget provides, the
// way the controls around the canvas find the editor they act on.
#include <QWidget>

namespace annotation_editor {

class EditorCubit;
class EditorUndoRedoCubit;

void provideEditor(QWidget* scope, EditorCubit* editor);
void provideUndoRedo(QWidget* scope, EditorUndoRedoCubit* history);
// The nearest provided one at or above `context`, or nullptr.
EditorCubit* editorOf(const QWidget* context);
EditorUndoRedoCubit* undoRedoOf(const QWidget* context);

}  // namespace annotation_editor
