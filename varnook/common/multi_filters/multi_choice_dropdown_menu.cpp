#include "varnook/common/multi_filters/multi_choice_dropdown_menu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <vector>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/common/multi_filters/multi_filter_utils.h"

namespace varnook {

namespace {

ostrel_ui_kit::OsTextStyle labelStyle() { return ostrel_ui_kit::UIKitTheme::osLabelExtraSmall().withWeight(500); }

// The 200 × 29 box: the summary at the start, a chevron at the end.
class Trigger : public QWidget {
 public:
  Trigger(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
    setFixedSize(MultiChoiceDropdownMenu::kWidth, MultiChoiceDropdownMenu::kHeight);
    setCursor(Qt::PointingHandCursor);
    setObjectName("jx-multi-choice-trigger");
    setAccessibleName(text_);
  }
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRgb border = ostrel_ui_kit::UIKitColor::getTextColorL600D400(this);
    p.setPen(QPen(QColor::fromRgba(border), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
    p.setFont(labelStyle().toFont());
    p.setPen(QColor::fromRgba(tokens.textPrimary));
    const QRectF textBox(6, 0, width() - 6 - 6 - 16 - 4, height());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(p.font()).elidedText(text_, Qt::ElideRight, textBox.width()));
    ostrel_ui_kit::paintUIKitIcon(
        p, QRectF(width() - 6 - 16, (height() - 16) / 2.0, 16, 16),
        ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF078, ostrel_ui_kit::UIKitIconFamily::light), tokens.textPrimary);
  }

 private:
  QString text_;
};

}  // namespace

MultiChoiceDropdownMenu::MultiChoiceDropdownMenu(QString label, QStringList options, QStringList selected,
                                                 std::function<void(const QStringList&)> onChanged, QWidget* parent)
    : QWidget(parent),
      label_(std::move(label)),
      options_(std::move(options)),
      selected_(std::move(selected)),
      onChanged_(std::move(onChanged)) {
  setObjectName("jx-multi-choice-dropdown");
  controller_ = new ostrel_ui_kit::PopupMenuController(this);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  row->addWidget(ostrel_ui_kit::osMakeLabel(label_, labelStyle(), tokens.textPrimary, this));
  rebuild();
}

MultiChoiceDropdownMenu::~MultiChoiceDropdownMenu() = default;

QString MultiChoiceDropdownMenu::displayValue() const {
  const std::vector<QString> options(options_.begin(), options_.end());
  const std::vector<QString> selected(selected_.begin(), selected_.end());
  return multiChoiceDisplayValue(options, selected, [](const QString& v) { return v; });
}

void MultiChoiceDropdownMenu::setSelected(QStringList selected) {
  selected_ = std::move(selected);
  rebuild();
}

void MultiChoiceDropdownMenu::choose(const QString& option) {
  const std::vector<QString> current(selected_.begin(), selected_.end());
  const auto next = multiChoiceToggled(current, option);
  reopen_ = true;
  if (onChanged_) onChanged_(QStringList(next.begin(), next.end()));
  // The rebuilt menu opens again once this frame is through, so several options can be ticked.
  QTimer::singleShot(0, this, [self = QPointer(this)] {
    if (self && self->reopen_) {
      self->reopen_ = false;
      self->controller_->showMenu();
    }
  });
}

void MultiChoiceDropdownMenu::rebuild() {
  if (menu_) {
    menu_->hide();
    menu_->deleteLater();
  }
  std::vector<ostrel_ui_kit::UIKitDropdownMenuItem> entries;
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  for (const QString& option : options_) {
    ostrel_ui_kit::UIKitDropdownCheckBoxItem item;
    item.label = option;
    item.iconColor = tokens.brandText;
    item.selected = selected_.contains(option);
    item.action = [self = QPointer(this), option] {
      if (self) self->choose(option);
    };
    entries.emplace_back(item);
  }
  auto* trigger = new Trigger(displayValue(), nullptr);
  trigger_ = trigger;
  menu_ = new ostrel_ui_kit::UIKitDropdownMenu(trigger, std::move(entries), controller_,
                                               {.menuWidth = kWidth, .showArrow = false}, this);
  layout()->addWidget(menu_);
}

}  // namespace varnook
