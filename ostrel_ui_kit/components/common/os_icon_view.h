#pragma once
// One icon of the kit at a size and colour, as a widget.
#include <QRgb>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

class QLabel;

namespace ostrel_ui_kit {

class OsIconView : public QWidget {
  Q_OBJECT
 public:
  OsIconView(const UIKitIcon& icon, double size, QRgb color, QWidget* parent = nullptr);
  void setIcon(const UIKitIcon& icon);
  void setColor(QRgb color);
  const UIKitIcon& icon() const { return icon_; }
  QRgb color() const { return color_; }
  QSize sizeHint() const override { return QSize(qCeil(size_), qCeil(size_)); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  UIKitIcon icon_;
  double size_;
  QRgb color_;
  QImage image_;  // the icon drawn once for the current colour and pixel ratio
  double imageDpr_ = 0;
};

// The icon of a section tile: the solid glyph in the ambient icon colour while the tile is
// active, the light glyph in the given colour otherwise, at 16 px.
struct UIKitSectionTileIconConfig {
  std::function<OsIconView*(QWidget* context, bool active, QRgb color)> builder;
  static UIKitSectionTileIconConfig fromIconData(const UIKitIcon& light, const UIKitIcon& solid);
};

// Makes `content` the one content view of `owner` (deleting the previous one): a child that lets
// the owner take the pointer. Returns whether anything changed.
bool osAdoptContent(QWidget* owner, QPointer<QWidget>& slot, QWidget* content);

// A label in a kit text style and colour.
struct OsTextStyle;
QLabel* osMakeLabel(const QString& text, const OsTextStyle& style, QRgb color, QWidget* parent = nullptr);
void osStyleLabel(QLabel* label, const OsTextStyle& style, QRgb color);

}  // namespace ostrel_ui_kit
