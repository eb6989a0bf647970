#include "ostrel_ui_kit/components/platform_specific/web/toggle_items_list/ui_kit_web_toggle_items_list.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_text_button.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

namespace {

// The default entry: leading view, title and the database glyph; a click runs the entry's tap.
class ProjectRow : public QWidget {
 public:
  explicit ProjectRow(const UIKitWebToggleItemsListItem& item) : onTap_(item.onTap) {
    setObjectName(QStringLiteral("os-toggle-list-row"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 8, 0, 8);
    h->setSpacing(0);
    if (item.leading) h->addWidget(item.leading());
    h->addSpacing(16);
    h->addWidget(new OsTextLine(item.title, UIKitTheme::osBodySmall().withWeight(400), UIKitColor::getTextColor(this)));
    h->addSpacing(16);
    h->addWidget(new OsIconView(UIKitIcon::fromCodePoint(0xF1C0, UIKitIconFamily::solid), 16, osBrandAccent(this)));
    h->addStretch(1);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && onTap_) onTap_();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (onTap_ && osIsActivateKey(e)) return onTap_();
    QWidget::keyPressEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    keyboardFocus_ = osIsKeyboardFocusReason(e->reason());
    update();
  }
  void focusOutEvent(QFocusEvent*) override {
    keyboardFocus_ = false;
    update();
  }
  void paintEvent(QPaintEvent*) override {
    if (!keyboardFocus_) return;
    QPainter p(this);
    p.fillRect(QRect(0, height() - 2, width(), 2), QColor::fromRgba(osBrandAccent(this)));
  }

 private:
  std::function<void()> onTap_;
  bool keyboardFocus_ = false;
};

}  // namespace

UIKitWebToggleItemsList::UIKitWebToggleItemsList(Config config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-toggle-items-list"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  list_ = new QVBoxLayout;
  list_->setSpacing(0);
  v->addLayout(list_);
  rebuild();
}

void UIKitWebToggleItemsList::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  rebuild();
}

void UIKitWebToggleItemsList::rebuild() {
  // Deleted later: the toggle that asked for this rebuild is still handling its click.
  for (QWidget* r : rows_) {
    r->hide();
    r->deleteLater();
  }
  rows_.clear();
  if (toggle_) {
    toggle_->hide();
    toggle_->deleteLater();
    toggle_ = nullptr;
  }
  const int total = static_cast<int>(config_.items.size());
  const bool longList = total > config_.collapsedCount;
  const int shown = longList && !expanded_ ? config_.collapsedCount : total;
  for (int i = 0; i < shown; ++i) {
    const auto& item = config_.items[static_cast<size_t>(i)];
    QWidget* row = config_.itemBuilder ? config_.itemBuilder(item) : new ProjectRow(item);
    rows_.push_back(row);
    list_->addWidget(row, 0, Qt::AlignLeft);
  }
  if (longList) {
    toggle_ = new UIKitWebTextButton({.label = expanded_ ? config_.showLessText : config_.showMoreText,
                                      .textStyle = UIKitTheme::osBodyExtraSmall().withWeight(500).withColor(0xFF676B73),
                                      .alignment = Qt::AlignHCenter,
                                      .onPressed = [this] { setExpanded(!expanded_); }});
    toggle_->setObjectName(QStringLiteral("os-toggle-list-toggle"));
    toggle_->setContentsMargins(0, 16, 16, 16);
    list_->addWidget(toggle_);
  }
}

}  // namespace ostrel_ui_kit
