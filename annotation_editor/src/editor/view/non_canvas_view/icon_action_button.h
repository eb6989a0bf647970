#pragma once
// The icon button of every icon action around the canvas: a 48-high button with a glyph, an
// optional badge glyph over it, an optional label and an optional tooltip.
#include <QWidget>
#include <functional>
#include <optional>

#include "annotation_editor/src/editor/theme/annotation_editor_theme.h"
#include "annotation_editor/src/editor/view/presentations/editor_layout_element_presentation.h"

namespace annotation_editor {

struct IconActionButtonConfig {
  std::function<void()> onPressed;  // none: disabled
  char32_t icon = 0;
  std::optional<QString> label;
  std::optional<QRgb> iconColor;        // none: white
  std::optional<QRgb> backgroundColor;  // none: the theme's default background
  TouchFeedback touchFeedback = TouchFeedback::pressAnimation;
  std::optional<OverlayIconInfo> overlayIconInfo;
  std::optional<EditorLayoutElementTooltipInfo> tooltipInfo;
};

class IconActionButton : public QWidget {
 public:
  IconActionButton(IconActionButtonConfig config, const ActionButtonsTheme& theme, QWidget* parent = nullptr);
  const IconActionButtonConfig& config() const { return config_; }
  QRgb backgroundColor() const { return background_; }
  QRgb iconColor() const { return iconColor_; }
  bool isEnabledButton() const { return static_cast<bool>(config_.onPressed); }
  // Runs the press callback, as a click would.
  void press();

 private:
  IconActionButtonConfig config_;
  QRgb background_;
  QRgb iconColor_;
};

}  // namespace annotation_editor
