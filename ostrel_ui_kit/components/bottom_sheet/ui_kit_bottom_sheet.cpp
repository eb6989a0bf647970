#include "ostrel_ui_kit/components/bottom_sheet/ui_kit_bottom_sheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/buttons/ui_kit_button_variants.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_paint_text.h"
#include "ostrel_ui_kit/components/common/os_scroll_area.h"
#include "ostrel_ui_kit/components/common/os_route.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

class SheetTitle : public QWidget {
 public:
  SheetTitle(QString text, const UIKitBottomSheet* sheet) : text_(std::move(text)), sheet_(sheet) {
    setAccessibleName(text_);
    setMinimumHeight(qCeil(UIKitTheme::osHeading4().lineHeightPx()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const OsTextStyle style = UIKitTheme::osHeading4().withSize(sheet_->titleFontSize());
    osDrawTextBlock(p, QRectF(0, (height() - style.lineHeightPx()) / 2, width(), style.lineHeightPx()), text_, style,
                    UIKitColor::getTextColor(this), 1, Qt::AlignHCenter);
  }

 private:
  QString text_;
  const UIKitBottomSheet* sheet_;
};

}  // namespace

UIKitBottomSheet::UIKitBottomSheet(UIKitBottomSheetTitle title, QWidget* content, QWidget* parent)
    : QWidget(parent), title_(std::move(title)) {
  osFollowTheme(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 0, 16, 16);
  scroll_ = osPlainScrollArea(this);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll_);
  auto* column = new QWidget;
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  if (title_.icon) {
    leading_ = new UIKitButtonTypeIcon(
        {.icon = new OsIconView(*title_.icon, 20, OstrelTokenTheme::of(this).brandText), .action = [] {}, .width = 48,
         .height = 48});
  } else {
    leading_ = new QWidget;  // keeps the title centred
    leading_->setFixedSize(48, 48);
  }
  header->addWidget(leading_);
  titleLine_ = new SheetTitle(title_.title, this);
  header->addWidget(titleLine_, 1);
  close_ = new UIKitButtonTypeIcon({.icon = new OsIconView(UIKitIcon::fromCodePoint(61453, UIKitIconFamily::light), 20,
                                                           UIKitColor::getTextColor(this)),
                                    .action =
                                        [this] {
                                          Q_EMIT closeRequested();
                                          osCloseRouteOf(this);
                                        },
                                    .width = 48,
                                    .height = 48});
  header->addWidget(close_);
  v->addLayout(header);
  if (content) v->addWidget(content);
  v->addStretch(1);
  scroll_->setWidget(column);
}

double UIKitBottomSheet::titleFontSize() const {
  const OsTextStyle s = UIKitTheme::osHeading4();
  const double w = titleLine_ ? std::max(1, titleLine_->width()) : 1;
  return osAutoSizeFontSize(title_.title, s, w, 0, 1, 12, s.fontSize);
}

void UIKitBottomSheet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(UIKitColor::getAppCardColor(this)));
  p.drawRoundedRect(QRectF(rect()).adjusted(16, 0, -16, -16), 4, 4);
}

}  // namespace ostrel_ui_kit
