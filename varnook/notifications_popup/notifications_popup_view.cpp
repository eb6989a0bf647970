#include "varnook/notifications_popup/notifications_popup_view.h"

#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "ostrel_common/debug/debug_cubit.h"
#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "platform/app_services/clipboard.h"
#include "varnook/common/shell_icon_button.h"
#include "varnook/notifications/notification_age.h"

namespace varnook {

using ostrel_common::OsNotification;
using ostrel_common::OsNotificationType;
using ostrel_ui_kit::UIKitColor;
using ostrel_ui_kit::UIKitIcon;
using ostrel_ui_kit::UIKitIconFamily;
using ostrel_ui_kit::UIKitTheme;

namespace {

constexpr int kGap = 16;  // space right of and below each card

QRgb typeColor(OsNotificationType type, const QWidget* w) {
  switch (type) {
    case OsNotificationType::error: return ostrel_ui_kit::osFeedbackColor(ostrel_ui_kit::OsFeedbackVariant::error);
    case OsNotificationType::warning: return ostrel_ui_kit::osFeedbackColor(ostrel_ui_kit::OsFeedbackVariant::warning);
    case OsNotificationType::success: return ostrel_ui_kit::osFeedbackColor(ostrel_ui_kit::OsFeedbackVariant::success);
    case OsNotificationType::info: break;
  }
  return UIKitColor::getServiceReadyColor(w);
}

// Lighter on dark, darker on light.
QRgb shade(QRgb color, int percent, const QWidget* w) {
  return UIKitTheme::isDarkMode(w) ? UIKitColor::lighten(color, percent) : UIKitColor::darken(color, percent);
}

ostrel_ui_kit::OsTextStyle technical(const ostrel_ui_kit::OsTextStyle& style) {
  ostrel_ui_kit::OsTextStyle s = style;
  s.fontFamily = QString::fromLatin1(ostrel_ui_kit::kOsPrimaryFont);
  return s;
}

}  // namespace

DeckPlacement deckPlacement(int index, int count) {
  const int d = std::max(1, count - index);  // the newest has d = 1
  return {1.0 - (d - 1) * 0.05, 10.0 * (d - 1)};
}

NotificationCard::NotificationCard(const OsNotification& notification, const NotificationsPopupServices& services,
                                   QWidget* parent)
    : QWidget(parent), notification_(notification), services_(services) {
  setObjectName("jx-notification-card");
  setFixedWidth(kWidth);
  setAttribute(Qt::WA_Hover);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 8, 12, 8);
  column->setSpacing(16);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  const QRgb type = typeColor(notification_.type, this);
  title_ = ostrel_ui_kit::osMakeLabel({}, technical(UIKitTheme::osBodySmall().withWeight(500)), shade(type, 25, this), this);
  title_->setObjectName("jx-notification-card-title");
  const QString fullTitle = QString::fromStdString(notification_.title);
  title_->setText(title_->fontMetrics().elidedText(fullTitle, Qt::ElideRight, kWidth - 24 - 90));
  title_->setToolTip(fullTitle);
  row->addWidget(title_, 1);
  age_ = ostrel_ui_kit::osMakeLabel({}, technical(UIKitTheme::osBodySmall().withSize(10).withWeight(500)),
                                    UIKitColor::getTextColor(this), this);
  age_->setObjectName("jx-notification-card-age");
  row->addWidget(age_);
  actions_ = new QWidget(this);
  auto* buttons = new QHBoxLayout(actions_);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(16);
  const auto addButton = [&](const QString& icon, const char* key, auto onClick) {
    auto* b = new ShellIconButton(UIKitIcon{icon, UIKitIconFamily::light, 0}, 16, 16, {}, actions_);
    b->setObjectName(key);
    connect(b, &QAbstractButton::clicked, this, onClick);
    buttons->addWidget(b);
  };
  addButton("Copy", "jx-notification-card-copy", [this] {
    if (!services_.clipboard) services_.clipboard = std::make_shared<platform::SystemClipboard>();
    services_.clipboard->setText(QString::fromStdString(notification_.message));
  });
  if (services_.openSupportChat) {
    addButton("Comments", "jx-notification-card-chat", [this] {
      try {
        services_.openSupportChat();
      } catch (const std::exception& e) {
        ostrel_telemetry::debugPrintException(e);
      }
    });
  }
  addButton("Xmark", "jx-notification-card-close", [this] {
    if (services_.bloc) services_.bloc->add(ostrel_common::OsNotificationRemoved{notification_.key});
  });
  actions_->hide();
  row->addWidget(actions_);
  column->addLayout(row);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMaximumHeight(500);
  scroll->viewport()->setAutoFillBackground(false);
  auto* message = ostrel_ui_kit::osMakeLabel(QString::fromStdString(notification_.message),
                                             UIKitTheme::osBodyExtraSmall().withWeight(400).withHeight(1.5),
                                             UIKitColor::getTextColor(this));
  message->setObjectName("jx-notification-card-message");
  message->setWordWrap(true);
  message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  message->setAutoFillBackground(false);
  scroll->setWidget(message);
  message->adjustSize();
  // The scrollbar only appears once the message outgrows the 500 px box.
  const int messageHeight = message->heightForWidth(kWidth - 24);
  scroll->setVerticalScrollBarPolicy(messageHeight > 500 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  scroll->setFixedHeight(std::min(500, messageHeight));
  column->addWidget(scroll);
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(10);
  shadow->setOffset(0, 2);
  shadow->setColor(QColor::fromRgba(UIKitColor::getElevationShadowColor(this)));
  setGraphicsEffect(shadow);
  refreshAge();
  ageTimer_ = services_.timers->periodic(kNotificationAgeRefresh, [this] { refreshAge(); });
}

QString NotificationCard::ageText() const {
  const auto age = std::chrono::milliseconds(services_.clock->nowEpochMs() - notification_.timeEpochMs);
  return QString::fromStdString(notificationAgeText(age));
}

void NotificationCard::refreshAge() {
  ++redraws_;
  age_->setText(ageText());
  update();
  Q_EMIT redrawn();
}

QRgb NotificationCard::borderColor() const {
  const QRgb type = typeColor(notification_.type, this);
  return hovered_ ? shade(type, 50, this) : type;
}

void NotificationCard::setHovered(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  age_->setVisible(!hovered_);
  actions_->setVisible(hovered_);
  update();
}

void NotificationCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor::fromRgba(UIKitColor::getAppCardColor(this)));
  p.setPen(QPen(QColor::fromRgba(borderColor()), 1));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void NotificationCard::enterEvent(QEnterEvent* event) {
  setHovered(true);
  QWidget::enterEvent(event);
}

void NotificationCard::leaveEvent(QEvent* event) {
  setHovered(false);
  QWidget::leaveEvent(event);
}

NotificationsPopupView::NotificationsPopupView(NotificationsPopupServices services, QWidget* host)
    : QWidget(host), services_(std::move(services)), host_(host) {
  setObjectName("jx-notifications-popup");
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->setStyleSheet("QScrollArea { background: transparent; }");
  column_ = new QWidget;
  columnLayout_ = new QVBoxLayout(column_);
  columnLayout_->setContentsMargins(0, 0, kGap, 0);
  columnLayout_->setSpacing(kGap);
  columnLayout_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  scroll_->setWidget(column_);
  scroll_->hide();
  if (host) host->installEventFilter(this);
  if (services_.debug) {
    enabled_ = services_.debug->state().showNotifications;
    debugSubscription_ = services_.debug->listen([this](const ostrel_common::DebugCubitState& s) {
      enabled_ = s.showNotifications;
      relayout();
    });
  }
  if (services_.bloc) {
    blocSubscription_ = services_.bloc->listen([this](const ostrel_common::OsNotificationState& s) { sync(s); });
    sync(services_.bloc->state());
  } else {
    relayout();
  }
}

NotificationsPopupView::~NotificationsPopupView() {
  if (host_) host_->removeEventFilter(this);
}

std::vector<NotificationCard*> NotificationsPopupView::cards() const {
  std::vector<NotificationCard*> out;
  for (auto key : order_) out.push_back(cardsByKey_.at(key));
  return out;
}

void NotificationsPopupView::sync(const ostrel_common::OsNotificationState& state) {
  std::vector<std::uint64_t> next;
  for (const auto& n : state.notifications) {
    next.push_back(n.key);
    if (!cardsByKey_.count(n.key)) {
      auto* card = new NotificationCard(n, services_, column_);
      connect(card, &NotificationCard::redrawn, this, [this] {
        if (!expanded_) update();
      });
      cardsByKey_[n.key] = card;
    }
  }
  for (auto it = cardsByKey_.begin(); it != cardsByKey_.end();) {
    if (std::find(next.begin(), next.end(), it->first) == next.end()) {
      // Later: the close button of this very card may be what removed it.
      it->second->hide();
      it->second->deleteLater();
      it = cardsByKey_.erase(it);
    } else {
      ++it;
    }
  }
  order_ = std::move(next);
  while (QLayoutItem* item = columnLayout_->takeAt(0)) delete item;
  for (auto key : order_) columnLayout_->addWidget(cardsByKey_[key], 0, Qt::AlignRight);
  if (order_.empty()) expanded_ = false;
  relayout();
}

void NotificationsPopupView::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded && !order_.empty();
  if (!expanded_) {
    for (auto* card : cards()) card->setHovered(false);
  }
  relayout();
}

void NotificationsPopupView::relayout() {
  if (!enabled_ || order_.empty() || !host_) {
    hide();
    return;
  }
  columnLayout_->activate();
  int height = 0;
  if (expanded_) {
    column_->adjustSize();
    height = std::min(column_->sizeHint().height() + kGap, host_->height());
    scroll_->show();
  } else {
    scroll_->hide();
    const int n = static_cast<int>(order_.size());
    for (int k = 0; k < n; ++k) {
      auto* card = cardsByKey_[order_[k]];
      card->resize(card->sizeHint());
      const auto place = deckPlacement(k, n);
      height = std::max(height, static_cast<int>(place.raise + card->height() * place.scale + kGap));
    }
  }
  const int width = NotificationCard::kWidth + kGap + (expanded_ ? 12 : 0);
  setGeometry(host_->width() - width, host_->height() - height, width, height);
  scroll_->setGeometry(0, 0, width, height - kGap);
  show();
  raise();
  update();
}

void NotificationsPopupView::paintEvent(QPaintEvent*) {
  if (expanded_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const int n = static_cast<int>(order_.size());
  // Oldest first, so later cards lie over earlier ones.
  for (int k = 0; k < n; ++k) {
    auto* card = cardsByKey_[order_[k]];
    const auto place = deckPlacement(k, n);
    const QPixmap shot = card->grab();
    const QSizeF size(shot.width() / shot.devicePixelRatio() * place.scale,
                      shot.height() / shot.devicePixelRatio() * place.scale);
    const QRectF target(width() - kGap - size.width() - (NotificationCard::kWidth - size.width()) / 2,
                        height() - kGap - place.raise - size.height(), size.width(), size.height());
    p.drawPixmap(target, shot, QRectF(shot.rect()));
  }
}

void NotificationsPopupView::enterEvent(QEnterEvent* event) {
  setExpanded(true);
  QWidget::enterEvent(event);
}

void NotificationsPopupView::leaveEvent(QEvent* event) {
  setExpanded(false);
  QWidget::leaveEvent(event);
}

bool NotificationsPopupView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_ && event->type() == QEvent::Resize) relayout();
  return QWidget::eventFilter(watched, event);
}

}  // namespace varnook
