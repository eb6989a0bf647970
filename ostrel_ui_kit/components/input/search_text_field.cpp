#include "ostrel_ui_kit/components/input/search_text_field.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/buttons/ui_kit_button_variants.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

SearchTextField::SearchTextField(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  osFollowTheme(this);
  const int h = qRound(config_.height);
  if (config_.growWithTextScale) setMinimumHeight(h);
  else setFixedHeight(h);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(0);
  const bool dark = UIKitTheme::isDarkMode(parent);
  auto* iconBox = new QWidget;
  iconBox->setFixedSize(h, std::max(0, h - 2));
  auto* ib = new QHBoxLayout(iconBox);
  ib->setContentsMargins(0, 0, 0, 0);
  icon_ = new OsIconView(UIKitIcon::fromCodePoint(0xF002, UIKitIconFamily::light), config_.iconSize, 0);
  ib->addWidget(icon_, 0, Qt::AlignCenter);
  row->addWidget(iconBox);

  input_ = new QLineEdit(config_.text);
  input_->setFrame(false);
  input_->setPlaceholderText(hint());
  const OsTextStyle textStyle = config_.textStyle.value_or(UIKitTheme::osBodyRegular());
  input_->setFont(textStyle.toFont());
  const QRgb text = UIKitColor::getTextColor(parent);
  const OsTextStyle hintStyle = config_.hintStyle.value_or(
      UIKitTheme::osBodySmall().withColor(dark ? 0xFF9C9FA6 : 0xFFB8BABF));
  QPalette pal = input_->palette();
  pal.setColor(QPalette::Text, QColor::fromRgba(text));
  pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(hintStyle.color.value_or(0xFF9C9FA6)));
  pal.setColor(QPalette::Base, QColor::fromRgba(config_.fillColor.value_or(0)));
  input_->setPalette(pal);
  input_->setAttribute(Qt::WA_MacShowFocusRect, false);
  input_->setCursorMoveStyle(Qt::LogicalMoveStyle);
  row->addWidget(input_, 1);

  clear_ = new UIKitButtonTypeIcon(
      {.icon = new OsIconView(UIKitIcon::fromCodePoint(0xF00D, UIKitIconFamily::light), config_.iconSize,
                              dark ? 0xFFFFFFFF : 0xFF292C33),
       .action =
           [this] {
             input_->clear();
             deliver(QString());
           },
       .width = static_cast<double>(h - 2),
       .height = static_cast<double>(h - 2)});
  clear_->setVisible(false);  // an own field starts without the clear button, whatever its text
  row->addWidget(clear_);

  connect(input_, &QLineEdit::textChanged, this, &SearchTextField::onTextChanged);
  connect(input_, &QLineEdit::returnPressed, this, [this] { deliver(input_->text()); });
  input_->installEventFilter(this);
  icon_->setColor(searchIconColor());
}

QString SearchTextField::hint() const { return config_.hintText.value_or(QStringLiteral("Search")); }

QRgb SearchTextField::searchIconColor() const {
  if (config_.iconColor) return *config_.iconColor;
  if (input_ && input_->hasFocus()) return UIKitColor::getTextColor(this);
  return UIKitTheme::isDarkMode(this) ? 0xFFFFFFFF : 0xFF292C33;
}

void SearchTextField::setText(const QString& text) {
  if (text == config_.text) return;
  config_.text = text;
  if (input_->text() != text) input_->setText(text);
}

void SearchTextField::deliver(const QString& text) {
  if (config_.onChanged) osCallSafely([&] { config_.onChanged(text); });
}

void SearchTextField::onTextChanged(const QString& text) {
  if (config_.liveSearch) deliver(text);
  hasText_ = !text.isEmpty();
  clear_->setVisible(hasText_);
}

bool SearchTextField::eventFilter(QObject* watched, QEvent* e) {
  if (watched == input_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
    icon_->setColor(searchIconColor());
  }
  return QWidget::eventFilter(watched, e);
}

void SearchTextField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double r = box.height() / 2;  // a pill
  p.setBrush(QColor::fromRgba(config_.fillColor.value_or(UIKitColor::getAppToolbarColor(this))));
  p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1));
  p.drawRoundedRect(box, r, r);
}

// ---- hover popup ----

UIKitPopup::UIKitPopup(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  if (config_.child) v->addWidget(config_.child);
  setAttribute(Qt::WA_Hover);
  hideTimer_.setSingleShot(true);
  connect(&hideTimer_, &QTimer::timeout, this, [this] {
    if (hovered_ || pinned()) return;
    remove();
  });
  // Pinned from the start: shown after the first frame.
  QPointer<UIKitPopup> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self && (self->hovered_ || self->pinned())) self->show_();
  });
}

UIKitPopup::~UIKitPopup() {
  hideTimer_.stop();
  remove();
}

bool UIKitPopup::pinned() const {
  bool out = false;
  if (config_.isPinned) osCallSafely([&] { out = config_.isPinned(); });
  return out;
}

void UIKitPopup::rebuild(std::function<QWidget*()> popup, std::function<bool()> isPinned) {
  const bool wasPinned = pinned();
  config_.popup = std::move(popup);
  config_.isPinned = std::move(isPinned);
  const bool nowPinned = pinned();
  QPointer<UIKitPopup> self(this);
  QTimer::singleShot(0, this, [self, wasPinned, nowPinned, hadEntry = isShowing()] {
    if (!self) return;
    if (nowPinned && !wasPinned && !self->entry_ && self->pinned()) self->show_();
    if (!nowPinned && wasPinned && !self->hovered_ && self->entry_ && !self->pinned()) self->remove();
    if (hadEntry && self->entry_) self->refreshEntry();
  });
}

void UIKitPopup::show_() {
  if (entry_ || !config_.popup) return;
  QWidget* window = this->window();
  QWidget* content = nullptr;
  osCallSafely([&] { content = config_.popup(); });
  if (!content || !window) return;
  auto* entry = new QWidget(window);
  entry->setAttribute(Qt::WA_Hover);
  auto* v = new QVBoxLayout(entry);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(content);
  // Placed once; it does not follow the anchor while open.
  entry->move(mapTo(window, QPoint(0, 0)) + config_.offset);
  entry->adjustSize();
  entry->installEventFilter(this);
  entry->show();
  entry->raise();
  entry_ = entry;
}

void UIKitPopup::refreshEntry() {
  if (!entry_ || !config_.popup) return;
  QWidget* content = nullptr;
  osCallSafely([&] { content = config_.popup(); });
  if (!content) return;
  QLayout* v = entry_->layout();
  while (QLayoutItem* item = v->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  v->addWidget(content);
  entry_->adjustSize();
}

void UIKitPopup::remove() {
  if (entry_) {
    entry_->hide();
    entry_->deleteLater();
  }
  entry_.clear();
}

void UIKitPopup::onEnter() {
  hovered_ = true;
  hideTimer_.stop();
}

void UIKitPopup::onExit() {
  hovered_ = false;
  hideTimer_.start(std::max(0, config_.hideDelayMs));
}

void UIKitPopup::enterEvent(QEnterEvent* e) {
  hovered_ = true;
  show_();
  QWidget::enterEvent(e);
}

void UIKitPopup::leaveEvent(QEvent* e) {
  onExit();
  QWidget::leaveEvent(e);
}

bool UIKitPopup::eventFilter(QObject* watched, QEvent* e) {
  if (watched == entry_) {
    if (e->type() == QEvent::Enter) onEnter();
    else if (e->type() == QEvent::Leave) onExit();
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace ostrel_ui_kit
