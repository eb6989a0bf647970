#pragma once
// A text link button with an optional leading glyph: the label takes the hover colour and an
// underline while hovered or focused, and Enter, Space or a click run its action.
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

// Lays `text` out in at most `maxLines` lines of `width` (the last one cut with an ellipsis);
// returns the lines.
QStringList osWrapText(const QString& text, const QFont& font, double width, int maxLines);

class UIKitWebTextButton : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QString label;
    OsTextStyle textStyle;
    Qt::Alignment alignment = Qt::AlignLeft;
    std::function<void()> onPressed;  // none: disabled
    bool underlineOnHover = false;
    std::optional<QRgb> hoverColor;
    std::optional<QRgb> iconColor;
    std::optional<QString> tooltip;
    std::optional<UIKitIcon> icon;
    double iconSize = 16;
    int maxLines = 1;
  };
  explicit UIKitWebTextButton(Config config, QWidget* parent = nullptr);
  const Config& config() const { return config_; }
  bool isHovered() const { return hovered_; }
  bool focusHighlight() const { return focused_; }
  QRgb labelColor() const;
  bool underlined() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  double textLeft() const;
  QFont font() const;
  Config config_;
  bool hovered_ = false;
  bool focused_ = false;
};

}  // namespace ostrel_ui_kit
