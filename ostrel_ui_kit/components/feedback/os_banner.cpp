#include "ostrel_ui_kit/components/feedback/os_banner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <exception>

#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/buttons/os_button_content.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {
namespace {


// A flat text button on a coloured strip (white label on white at 15 %).
UIKitPushButton* stripTextButton(const QString& label, std::function<void()> action, QWidget* parent) {
  UIKitPushButton::Options o;
  o.fillColor = 0x26FFFFFF;
  o.bordered = false;
  o.height = 0;
  o.pressOffset = false;
  o.contentSizing = true;
  o.growVertically = true;
  o.radius = 4;
  auto* button = new UIKitPushButton(o, parent);
  OsButtonContent::Look look;
  look.label = label;
  look.style = UIKitTheme::osLabelSmall().withWeight(600);
  look.color = 0xFFFFFFFF;
  look.horizontalPadding = 8;  // 12 with the face's own 4
  button->setContent(new OsButtonContent(look));
  button->setAction(std::move(action));
  button->setAccessibleName(label);
  return button;
}

}  // namespace

OsBanner::OsBanner(const QString& message, OsFeedbackVariant variant, bool dismissible,
                   std::optional<OsBannerAction> action, std::optional<UIKitIcon> icon, QWidget* parent)
    : QWidget(parent), variant_(variant), icon_(icon.value_or(osFeedbackIcon(variant))) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 8, 16, 8);
  row->setSpacing(0);
  row->addWidget(new OsIconView(icon_, 18, 0xFFFFFFFF, this), 0, Qt::AlignVCenter);
  row->addSpacing(8);
  auto* text = osMakeLabel(message, UIKitTheme::osLabelSmall().withWeight(600), 0xFFFFFFFF, this);
  text->setObjectName("os-banner-message");
  text->setWordWrap(true);
  row->addWidget(text, 1);
  if (action) {
    row->addSpacing(12);
    auto onPressed = action->onPressed;
    action_ = stripTextButton(action->label, [onPressed] { osCallSafely(onPressed); }, this);
    row->addWidget(action_, 0, Qt::AlignVCenter);
  }
  if (dismissible) {
    row->addSpacing(8);
    UIKitPushButton::Options o;
    o.fillColor = 0;
    o.bordered = false;
    o.width = 24;
    o.height = 24;
    o.pressOffset = false;
    auto* close = new UIKitPushButton(o, this);
    OsButtonContent::Look look;
    look.icon = UIKitIconFromString::get(QStringLiteral("lightXmark"));
    look.iconSize = 18;
    look.color = 0xFFFFFFFF;
    close->setContent(new OsButtonContent(look));
    close->setAction([this] { dismiss(); });
    close->setAccessibleName("Close");
    close_ = close;
    row->addWidget(close_, 0, Qt::AlignVCenter);
  }
}

void OsBanner::dismiss() {
  if (dismissed_) return;
  dismissed_ = true;
  hide();  // a hidden widget takes no room in its layout
}

void OsBanner::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor::fromRgba(backgroundColor()));
}

// ---------------------------------------------------------------- snackbar

namespace {

class OsSnackbar : public QWidget {
 public:
  OsSnackbar(const QString& message, OsFeedbackVariant variant, std::optional<QString> actionLabel,
             std::function<void()> onAction, OsSnackbarHost* host)
      : QWidget(host), color_(osFeedbackColor(variant)) {
    setObjectName("os-snackbar");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(8);
    row->addWidget(new OsIconView(osFeedbackIcon(variant), 16, 0xFFFFFFFF, this), 0, Qt::AlignVCenter);
    auto* text = osMakeLabel(message, UIKitTheme::osBodySmall(), 0xFFFFFFFF, this);
    text->setObjectName("os-snackbar-message");
    text->setWordWrap(true);
    row->addWidget(text, 1);
    if (actionLabel) {
      QPointer<OsSnackbarHost> guard(host);
      auto* button = stripTextButton(*actionLabel, [guard, onAction] {
        osCallSafely(onAction);
        if (guard) guard->hideCurrent();
      }, this);
      button->setObjectName("os-snackbar-action");
      row->addWidget(button, 0, Qt::AlignVCenter);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(color_));
    p.drawRoundedRect(QRectF(rect()), 4, 4);
  }

 private:
  QRgb color_;
};

}  // namespace

OsSnackbarHost::OsSnackbarHost(QWidget* window) : QWidget(window) {
  setObjectName("OsSnackbarHost");
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &OsSnackbarHost::hideCurrent);
  window->installEventFilter(this);
  hide();
}

OsSnackbarHost* OsSnackbarHost::install(QWidget* window) {
  if (!window) return nullptr;
  if (auto* existing = window->findChild<OsSnackbarHost*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
  return new OsSnackbarHost(window);
}

OsSnackbarHost* OsSnackbarHost::of(const QWidget* widget) {
  QWidget* window = widget ? widget->window() : nullptr;
  return window ? window->findChild<OsSnackbarHost*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void OsSnackbarHost::hideCurrent() {
  timer_->stop();
  if (current_) {
    current_->hide();
    current_->deleteLater();
  }
  current_.clear();
  hide();
}

void OsSnackbarHost::showSnackbar(QWidget* snackbar, std::optional<int> durationMs) {
  hideCurrent();
  current_ = snackbar;
  if (!snackbar) return;
  snackbar->setParent(this);
  snackbar->show();
  place();
  show();
  raise();
  if (durationMs) timer_->start(std::max(0, *durationMs));
}

void OsSnackbarHost::place() {
  QWidget* window = parentWidget();
  if (!window || !current_) return;
  const int w = std::min(window->width() - 32, std::max(320, current_->sizeHint().width()));
  const int h = current_->heightForWidth(w) > 0 ? current_->heightForWidth(w) : current_->sizeHint().height();
  setGeometry((window->width() - w) / 2, window->height() - h - 16, w, h);
  current_->setGeometry(0, 0, w, h);
}

bool OsSnackbarHost::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parentWidget() && e->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, e);
}

void showOsSnackbar(QWidget* context, const QString& message, OsFeedbackVariant variant,
                    std::optional<QString> actionLabel, std::function<void()> onAction,
                    std::optional<int> durationMs, OsSnackbarHost* messenger) {
  OsSnackbarHost* host = messenger ? messenger : OsSnackbarHost::of(context);
  if (!host) return;
  const bool hasAction = actionLabel.has_value();
  auto* snackbar = new OsSnackbar(message, variant, std::move(actionLabel), std::move(onAction), host);
  host->showSnackbar(snackbar, hasAction ? std::nullopt : std::optional<int>(durationMs.value_or(4000)));
}

}  // namespace ostrel_ui_kit
