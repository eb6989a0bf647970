#pragma once
// The workflow status of an entity as a coloured dot with a glyph, a spinning ring for
// statuses in progress, or a chip with the status text; the text shows in a tooltip.
#include <QMargins>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <optional>

#include "ostrel_ui_kit/components/indicators/ui_kit_status.h"

class QVariantAnimation;

namespace ostrel_ui_kit {

class UIKitChip;

// Fixed text, colour (the same in both themes) and glyph of a status; `none` has none.
struct UIKitStatusLook {
  QString text;
  QRgb color = 0;
  char32_t glyph = 0;
  bool ring = false;  // shown as a spinning ring rather than a dot
};
std::optional<UIKitStatusLook> uiKitStatusLook(UIKitStatus status);

class UIKitWebStatusIndicator : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    UIKitStatus status = UIKitStatus::none;
    double size = 12.8;
    bool chip = false;
    std::optional<QMargins> chipPadding;
  };
  explicit UIKitWebStatusIndicator(Config config, QWidget* parent = nullptr);
  ~UIKitWebStatusIndicator() override;
  const Config& config() const { return config_; }
  UIKitChip* chip() const { return chip_; }
  bool showsRing() const;
  QString tooltipText() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  Config config_;
  UIKitChip* chip_ = nullptr;
  QVariantAnimation* spin_ = nullptr;
  double angle_ = 0;
};

}  // namespace ostrel_ui_kit
