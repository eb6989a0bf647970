#pragma once
// The note that tells the user what the active tool expects, with its "Undo" buttons.
#include <QWidget>
#include <functional>

#include "annotation_editor/src/editor/theme/annotation_editor_theme.h"
#include "annotation_editor/src/editor/view/presentations/editor_layout_element_presentation.h"

class QLabel;

namespace annotation_editor {

class TextActionButton;

class EditorStatusNote : public QWidget {
 public:
  EditorStatusNote(const StatusNotePresentation& presentation, const AnnotationEditorTheme& theme,
                   std::function<void(const Value<ToolAction>&)> onAction, QWidget* parent = nullptr);
  // The rich text of the first line.
  QString headline() const;
  QLabel* noticeLabel() const { return notice_; }
  const std::vector<TextActionButton*>& actionButtons() const { return buttons_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRgb fill_;
  QLabel* headline_ = nullptr;
  QLabel* notice_ = nullptr;
  std::vector<TextActionButton*> buttons_;
};

}  // namespace annotation_editor
