#pragma once
// Fixed colours of the on-canvas marks: they sit on images, not on themed surfaces.
#include <QColor>

namespace annotation_editor::canvas_marks {

inline const QColor kWhite = QColor::fromRgba(0xFFFFFFFF);
inline const QColor kSelectableEdge = QColor::fromRgba(0x4CFFFFFF);

}  // namespace annotation_editor::canvas_marks
