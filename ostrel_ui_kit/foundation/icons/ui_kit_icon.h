#pragma once
// Icons by name: a (code point, family) pair as the icon font numbers it, drawn from the
// kit's own SVG assets and tinted with the caller's colour.
#include <QRgb>
#include <QString>
#include <optional>

class QPainter;
class QRectF;
class QImage;
class QSize;

namespace ostrel_ui_kit {

enum class UIKitIconFamily { light, solid, brands };

struct UIKitIcon {
  QString name;  // "Check", "ImageSlash", or a brand key such as "github"
  UIKitIconFamily family = UIKitIconFamily::light;
  char32_t codePoint = 0;  // 0 where the glyph number is not known to us
  bool operator==(const UIKitIcon&) const = default;

  static UIKitIcon fromCodePoint(char32_t codePoint, UIKitIconFamily family);
  // The resource path of the SVG that draws this icon (the default picture when we have none).
  QString assetPath() const;
};

class UIKitIconFromString {
 public:
  static UIKitIcon get(const std::optional<QString>& name);
  static UIKitIcon getLight(const std::optional<QString>& name);
  static UIKitIcon getSolid(const std::optional<QString>& name);
  static int keyCount();
  static UIKitIcon defaultIcon() { return {QStringLiteral("ImageSlash"), UIKitIconFamily::light, 0xE1B7}; }
};

// Draws `icon` into `rect` in `color` (contain fit, centred).
void paintUIKitIcon(QPainter& painter, const QRectF& rect, const UIKitIcon& icon, QRgb color);
QImage renderUIKitIcon(const UIKitIcon& icon, const QSize& size, QRgb color, double dpr = 1.0);

// Vector shapes (marks, pictures) of the kit, e.g. "assets/marks/logomarkBlack.svg",
// rendered at `height` (width by aspect) and optionally tinted.
QImage getUIKitShape(const QString& assetName, std::optional<QRgb> color, double height,
                     double dpr = 1.0);

enum class OsWindowClass { compact, medium, expanded };
inline OsWindowClass osWindowClass(double width) {
  if (!(width >= 600)) return OsWindowClass::compact;  // NaN counts as compact
  if (width < 840) return OsWindowClass::medium;
  return OsWindowClass::expanded;
}

}  // namespace ostrel_ui_kit
