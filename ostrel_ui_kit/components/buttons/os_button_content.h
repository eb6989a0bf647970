#pragma once
// The content of a kit button: [leading icon, gap] label [gap, trailing icon], or an icon
// alone, centred, in one colour.
#include <QRgb>
#include <QWidget>
#include <optional>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

class OsButtonContent : public QWidget {
  Q_OBJECT
 public:
  struct Look {
    QString label;
    std::optional<UIKitIcon> icon, leadingIcon, trailingIcon;
    OsTextStyle style;
    QRgb color = 0xFFFFFFFF;
    double iconSize = 16;
    double iconGap = 8;
    double horizontalPadding = 0;
    bool multiLine = false;
    int maxLines = 1;
    bool operator==(const Look&) const = default;
  };
  explicit OsButtonContent(const Look& look, QWidget* parent = nullptr);
  void setLook(const Look& look);
  const Look& look() const { return look_; }
  QString text() const { return look_.label; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Look look_;
};

}  // namespace ostrel_ui_kit
