#pragma once
// The upper-case text button of the editor's action areas. Without a callback it is shown in its
// colour but does nothing; with an empty text it takes no space.
#include <QWidget>
#include <functional>
#include <optional>

#include "annotation_editor/src/editor/theme/annotation_editor_theme.h"

namespace annotation_editor {

class TextActionButton : public QWidget {
 public:
  TextActionButton(std::function<void()> onPressed, const ActionButtonsTheme& theme, QString text,
                   std::optional<QRgb> color, std::optional<QRgb> textColor, TouchFeedback touchFeedback,
                   QWidget* parent = nullptr);
  QRgb color() const { return color_; }
  std::optional<QRgb> textColor() const { return textColor_; }
  bool hasAction() const { return static_cast<bool>(onPressed_); }
  // Runs the press callback, as a click would.
  void press();

 private:
  std::function<void()> onPressed_;
  QRgb color_;
  std::optional<QRgb> textColor_;
};

}  // namespace annotation_editor
