#pragma once
// The editor's key events from the toolkit's: logical key numbers as the editor and its tools
// compare them (letters and digits by their lower-case character, named keys by their own
// numbers).
#include <QKeyEvent>
#include <optional>

#include "annotation_editor/src/tools/bloc/editor_input.h"

namespace annotation_editor {

std::optional<LogicalKey> logicalKeyOf(const QKeyEvent& event);
// None for keys the editor has no number for.
std::optional<EditorKeyEvent> editorKeyEventOf(const QKeyEvent& event);

}  // namespace annotation_editor
