#include "ostrel_ui_kit/components/dialogs/os_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>

#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/buttons/os_button_content.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/common/os_card_box.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_route.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

// The modal box: card surface, 1 px border, radius 4.
class OsModalBox : public QWidget {
 public:
  explicit OsModalBox(QWidget* parent) : QWidget(parent) { osFollowTheme(this); }

 protected:
  void paintEvent(QPaintEvent*) override { osPaintCardBox(this, 4); }
};


}  // namespace

QRgb osFeedbackColor(OsFeedbackVariant v) {
  switch (v) {
    case OsFeedbackVariant::error: return 0xFFD93636;
    case OsFeedbackVariant::warning: return 0xFFF7B100;
    case OsFeedbackVariant::success: return 0xFF50CC3D;
    case OsFeedbackVariant::info: return 0xFFA422E1;
  }
  return 0xFFA422E1;
}

UIKitIcon osFeedbackIcon(OsFeedbackVariant v) {
  char32_t cp = 0xF05A;
  switch (v) {
    case OsFeedbackVariant::error: cp = 0xF06A; break;
    case OsFeedbackVariant::warning: cp = 0xF071; break;
    case OsFeedbackVariant::success: cp = 0xF058; break;
    case OsFeedbackVariant::info: cp = 0xF05A; break;
  }
  return UIKitIcon::fromCodePoint(cp, UIKitIconFamily::solid);
}

std::optional<double> osDialogWidth(OsDialogSize size) {
  switch (size) {
    case OsDialogSize::sm: return 360;
    case OsDialogSize::md: return 480;
    case OsDialogSize::lg: return 600;
    case OsDialogSize::xl: return std::nullopt;
  }
  return 480;
}

// ---------------------------------------------------------------- route

OsDialogRoute::OsDialogRoute(QWidget* window, OsDialogSize size, std::optional<double> height,
                             bool barrierDismissible, Closed onClosed)
    : QWidget(window), size_(size), height_(height), barrierDismissible_(barrierDismissible),
      onClosed_(std::move(onClosed)) {
  osMarkRoute(this);
  setFocusPolicy(Qt::StrongFocus);
  box_ = new OsModalBox(this);
  window->installEventFilter(this);
  setGeometry(window->rect());
}

OsDialogRoute* OsDialogRoute::of(const QWidget* widget) {
  for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
    if (auto* r = qobject_cast<OsDialogRoute*>(w)) return r;
  }
  return nullptr;
}

void OsDialogRoute::setContent(QWidget* content) {
  content_ = content;
  if (content_) {
    content_->setParent(box_);
    content_->show();
  }
  relayout();
}

QRect OsDialogRoute::boxGeometry() const {
  const QRect area = rect().adjusted(16, 16, -16, -16);
  const double w = osDialogWidth(size_).value_or(width() * 0.8);
  double h;
  if (height_) {
    h = *height_;
  } else if (size_ == OsDialogSize::lg || size_ == OsDialogSize::xl) {
    h = height() * 0.8;
  } else {
    h = 0;
    if (content_) {
      h = std::max(content_->sizeHint().height(), content_->minimumHeight());
      if (content_->hasHeightForWidth()) h = std::max(h, double(content_->heightForWidth(qRound(w))));
    }
  }
  const int bw = qMin(qRound(w), area.width());
  const int bh = qMin(qRound(h), area.height());
  return QRect(area.left() + (area.width() - bw) / 2, area.top() + (area.height() - bh) / 2, bw, bh);
}

void OsDialogRoute::relayout() {
  if (QWidget* p = parentWidget()) setGeometry(p->rect());
  box_->setGeometry(boxGeometry());
  if (content_) content_->setGeometry(box_->rect());
}

bool OsDialogRoute::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parentWidget() && e->type() == QEvent::Resize) relayout();
  if (watched == content_ && e->type() == QEvent::LayoutRequest) relayout();
  return QWidget::eventFilter(watched, e);
}

void OsDialogRoute::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor::fromRgba(0x8A000000));
}

void OsDialogRoute::mousePressEvent(QMouseEvent* e) {
  if (!box_->geometry().contains(e->position().toPoint()) && barrierDismissible_) pop();
  e->accept();  // the barrier keeps clicks from the page below
}

void OsDialogRoute::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && barrierDismissible_) {
    pop();
    return;
  }
  QWidget::keyPressEvent(e);
}

void OsDialogRoute::pop(std::optional<QVariant> result) {
  if (closed_) return;
  closed_ = true;
  osMarkRouteClosing(this);
  hide();
  auto onClosed = std::move(onClosed_);
  onClosed_ = nullptr;
  deleteLater();
  if (onClosed) osCallSafely([&] { onClosed(std::move(result)); });
}

OsDialogRoute* showOsDialog(QWidget* context, const std::function<QWidget*(OsDialogRoute*)>& builder,
                            OsDialogSize size, std::optional<double> height, bool barrierDismissible,
                            OsDialogRoute::Closed onClosed) {
  QWidget* window = context ? context->window() : nullptr;
  if (!window || !builder) return nullptr;
  auto* route = new OsDialogRoute(window, size, height, barrierDismissible, std::move(onClosed));
  QWidget* content = nullptr;
  try {
    content = builder(route);
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintException(error);
  }
  route->setContent(content);
  route->show();
  route->raise();
  if (content) content->installEventFilter(route);
  route->setFocus(Qt::OtherFocusReason);
  return route;
}

// ---------------------------------------------------------------- confirm dialog

namespace {

UIKitPushButton* dialogButton(const QString& label, QRgb fill, std::optional<QRgb> border, QRgb labelColor,
                              double minWidth, QWidget* parent) {
  UIKitPushButton::Options o;
  o.fillColor = fill;
  o.borderColor = border;
  o.bordered = border.has_value();
  o.width = minWidth;
  o.height = 48;
  o.radius = 4;
  o.contentSizing = true;
  o.growVertically = true;
  o.pressDurationMs = OsMotion::reduced() ? 0 : 160;
  auto* button = new UIKitPushButton(o, parent);
  OsButtonContent::Look look;
  look.label = label;
  look.style = UIKitTheme::osButton();
  look.color = labelColor;
  look.horizontalPadding = 12;
  button->setContent(new OsButtonContent(look));
  button->setAccessibleName(label);
  return button;
}

}  // namespace

OsConfirmDialog::OsConfirmDialog(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  const OstrelTokens tokens = OstrelTokenTheme::of(parent);
  canSubmit_ = config_.allowComment ? !config_.commentRequired : true;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(0);
  auto* title = osMakeLabel(config_.title, tokens.heading, tokens.textPrimary, this);
  title->setObjectName("os-confirm-dialog-title");
  title->setWordWrap(true);
  title->setAccessibleDescription("header");
  layout->addWidget(title);
  layout->addSpacing(16);
  auto* message = osMakeLabel(config_.message, tokens.body, *tokens.body.color, this);
  message->setObjectName("os-confirm-dialog-message");
  message->setWordWrap(true);
  layout->addWidget(message);
  if (config_.content) {
    layout->addSpacing(16);
    layout->addWidget(config_.content);
  }
  if (config_.allowComment) {
    layout->addSpacing(16);
    comment_ = new QPlainTextEdit(this);
    comment_->setObjectName("os-confirm-dialog-comment");
    comment_->setPlaceholderText(config_.commentHint.value_or(QStringLiteral("Leave a comment")));
    comment_->setFont(tokens.body.toFont());
    comment_->setTabChangesFocus(true);
    const int line = qCeil(tokens.body.lineHeightPx());
    comment_->setFixedHeight(line * 4 + 16);
    QPalette pal = comment_->palette();
    pal.setColor(QPalette::Text, QColor::fromRgba(tokens.textPrimary));
    comment_->setPalette(pal);
    layout->addWidget(comment_);
    if (config_.commentRequired) {
      connect(comment_, &QPlainTextEdit::textChanged, this, [this] {
        const bool can = !comment_->toPlainText().trimmed().isEmpty();
        if (can == canSubmit_) return;  // only real transitions rebuild
        canSubmit_ = can;
        rebuildConfirm();
      });
    }
  }
  layout->addSpacing(24);
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  row->addStretch(1);
  cancel_ = dialogButton(config_.cancelLabel, 0, UIKitColor::getWebBorderColor(parent), tokens.textPrimary,
                         100, this);
  cancel_->setObjectName("os-confirm-dialog-cancel");
  cancel_->setAction([this] { cancel(); });
  row->addWidget(cancel_);
  confirm_ = dialogButton(config_.confirmLabel, 0, std::nullopt, 0xFFFFFFFF, config_.confirmWidth.value_or(120), this);
  confirm_->setObjectName("os-confirm-dialog-confirm");
  row->addWidget(confirm_);
  layout->addLayout(row);
  rebuildConfirm();
}

void OsConfirmDialog::rebuildConfirm() {
  const OstrelTokens tokens = OstrelTokenTheme::of(this);
  UIKitPushButton::Options o = confirm_->options();
  QRgb labelColor = 0xFFFFFFFF;
  if (canSubmit_) {
    o.fillColor = config_.destructive ? 0xFFD93636 : tokens.brand;
    confirm_->setAction([this] { confirm(); });
  } else {
    const UIKitAppTheme* theme = OstrelTokenTheme::instance().currentTheme();
    o.fillColor = theme ? theme->disabled : (UIKitTheme::isDarkMode(this) ? 0xFF41454D : 0xFFD2D4D9);
    labelColor = tokens.textTertiary;
    confirm_->setAction(nullptr);
  }
  confirm_->setOptions(o);
  if (auto* content = qobject_cast<OsButtonContent*>(confirm_->content())) {
    auto look = content->look();
    look.color = labelColor;
    content->setLook(look);
  }
}

bool OsConfirmDialog::mayAct() const {
  if (closing_) return false;
  if (config_.canAct) {
    bool ok = false;
    osCallSafely([&] { ok = config_.canAct(); });
    if (!ok) return false;
  }
  // A dialog with another layer above it does not pop what is not its own.
  const QPointer<QWidget> route = osRouteOf(this);
  return osRouteIsCurrent(route, !route.isNull());
}

void OsConfirmDialog::confirm() {
  if (!canSubmit_ || !mayAct()) return;
  closing_ = true;
  std::optional<QString> comment;
  if (config_.allowComment && comment_) comment = comment_->toPlainText().trimmed();
  if (OsDialogRoute* route = OsDialogRoute::of(this)) route->pop();
  const auto onConfirm = config_.onConfirm;
  osCallSafely([&] {
    if (onConfirm) onConfirm(comment);
  });
}

void OsConfirmDialog::cancel() {
  if (!mayAct()) return;
  closing_ = true;
  if (OsDialogRoute* route = OsDialogRoute::of(this)) route->pop();
}

// ---------------------------------------------------------------- alert dialog

OsAlertDialog::OsAlertDialog(const QString& title, const QString& message, const std::vector<QWidget*>& actions,
                             std::optional<UIKitIcon> icon, std::optional<OsFeedbackVariant> variant,
                             QWidget* parent)
    : QWidget(parent) {
  if (icon) {
    shownIcon_ = icon;
  } else if (variant) {
    shownIcon_ = osFeedbackIcon(*variant);
  }
  iconColor_ = variant ? osFeedbackColor(*variant) : 0xFFD93636;
  const QRgb text = UIKitColor::getTextColor(parent);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(16);
  auto* head = new QHBoxLayout;
  head->setSpacing(16);
  if (shownIcon_) head->addWidget(new OsIconView(*shownIcon_, 20, iconColor_, this));
  auto* titleLabel = osMakeLabel(title, UIKitTheme::osHeading4(), text, this);
  titleLabel->setWordWrap(true);
  head->addWidget(titleLabel, 1);
  layout->addLayout(head);
  auto* messageLabel = osMakeLabel(message, UIKitTheme::osBodyRegular(), text, this);
  messageLabel->setWordWrap(true);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(messageLabel);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  messageLabel->setAutoFillBackground(false);
  layout->addWidget(scroll, 1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QWidget* a : actions) {
    if (a) row->addWidget(a);
  }
  layout->addLayout(row);
}

}  // namespace ostrel_ui_kit
