#include "varnook/notifications/toolbar_notifications_button.h"

#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_shell_colors.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/async/detached.h"
#include "varnook/common/shell_icon_button.h"
#include "varnook/common/texts_for.h"
#include "varnook/notifications/notifications_cubit.h"

namespace varnook {

using ostrel_api::NotificationVerb;
using ostrel_ui_kit::UIKitColor;
using ostrel_ui_kit::UIKitIcon;
using ostrel_ui_kit::UIKitIconFamily;

namespace {

constexpr int kMenuWidth = 320;
constexpr int kMenuMaxHeight = 420;

QString verbIcon(const std::optional<NotificationVerb>& verb) {
  if (verb == NotificationVerb::followed) return QStringLiteral("UserPlus");
  if (verb == NotificationVerb::likedDataset) return QStringLiteral("Heart");
  if (verb == NotificationVerb::datasetUpdated) return QStringLiteral("Database");
  return QStringLiteral("Bell");
}

}  // namespace

NotificationsMenuItem::NotificationsMenuItem(const QString& iconName, const QString& text, bool active,
                                             QWidget* parent)
    : QAbstractButton(parent), iconName_(iconName) {
  setText(text);
  setEnabled(active);
  setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setFont(ostrel_ui_kit::UIKitTheme::osBodySmall().toFont());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize NotificationsMenuItem::sizeHint() const { return QSize(kMenuWidth, 40); }

void NotificationsMenuItem::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRgb ink = UIKitColor::getTextColor(this);
  if (hovered_ && isEnabled()) p.fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::osWithAlpha(ink, 0.06)));
  const QRgb shown = isEnabled() ? ink : ostrel_ui_kit::osWithAlpha(ink, 0.6);
  ostrel_ui_kit::paintUIKitIcon(p, QRectF(12, (height() - 16) / 2.0, 16, 16),
                                UIKitIcon{iconName_, UIKitIconFamily::light, 0}, shown);
  p.setPen(QColor::fromRgba(shown));
  p.setFont(font());
  const QRectF textBox(40, 0, width() - 52, height());
  p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
             QFontMetrics(font()).elidedText(text(), Qt::ElideRight, static_cast<int>(textBox.width())));
}

void NotificationsMenuItem::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void NotificationsMenuItem::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

NotificationsMenu::NotificationsMenu(std::shared_ptr<NotificationsCubit> cubit, QWidget* parent)
    : QScrollArea(parent), cubit_(std::move(cubit)) {
  setObjectName("jx-notifications-menu");
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  setFixedWidth(kMenuWidth);
  body_ = new QWidget;
  body_->setAutoFillBackground(false);
  column_ = new QVBoxLayout(body_);
  column_->setContentsMargins(0, 4, 0, 4);
  column_->setSpacing(0);
  setWidget(body_);
  viewport()->setAutoFillBackground(false);
  if (!cubit_) return;
  subscription_ = cubit_->listen([this](const NotificationsState& s) { rebuild(s); });
  rebuild(cubit_->state());
}

std::vector<NotificationsMenuItem*> NotificationsMenu::items() const {
  std::vector<NotificationsMenuItem*> out;
  for (int i = 0; i < column_->count(); ++i) {
    if (auto* item = qobject_cast<NotificationsMenuItem*>(column_->itemAt(i)->widget())) out.push_back(item);
  }
  return out;
}

void NotificationsMenu::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), QColor::fromRgba(UIKitColor::getAppCardColor(this)));
}

void NotificationsMenu::rebuild(const NotificationsState& state) {
  while (QLayoutItem* old = column_->takeAt(0)) {
    if (QWidget* w = old->widget()) {
      // Deleted later: a click on this very item may be what led here.
      w->hide();
      w->deleteLater();
    }
    delete old;
  }
  const auto& texts = textsFor(this);
  std::weak_ptr<NotificationsCubit> weak = cubit_;
  const auto add = [&](const QString& icon, const QString& text, bool active, const QString& key) {
    auto* item = new NotificationsMenuItem(icon, text, active, body_);
    item->setObjectName(key);
    column_->addWidget(item);
    return item;
  };
  if (state.status == NotificationsStatus::failure) {
    add("TriangleExclamation", texts.notifications_errorTitle(), false, "jx-notifications-error");
    auto* retry = add("ArrowsRotate", texts.notifications_retry(), true, "jx-notifications-retry");
    connect(retry, &QAbstractButton::clicked, this, [weak] {
      if (auto c = weak.lock()) platform::runDetached(c->load());
    });
  } else if (state.notifications.empty()) {
    add("BellSlash", texts.notifications_emptyTitle(), false, "jx-notifications-empty-title");
    add("CircleInfo", texts.notifications_emptySubtitle(), false, "jx-notifications-empty-subtitle");
  } else {
    for (const auto& n : state.notifications) {
      const bool hasUid = n.uid.has_value() && !n.uid->empty();
      auto* item = add(verbIcon(n.verb), describeNotification(texts, n), hasUid,
                       "jx-notifications-item-" + QString::fromStdString(n.uid.value_or("")));
      if (hasUid) {
        connect(item, &QAbstractButton::clicked, this, [weak, uid = *n.uid] {
          if (auto c = weak.lock()) platform::runDetached(c->markRead(uid));
        });
      }
    }
    auto* divider = new QFrame(body_);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(UIKitColor::getBorderColor(this)));
    divider->setPalette(pal);
    column_->addWidget(divider);
    auto* all = add("CheckDouble", texts.notifications_markAllRead(), state.canMarkAllRead(),
                    "jx-notifications-mark-all-read");
    connect(all, &QAbstractButton::clicked, this, [weak] {
      if (auto c = weak.lock()) platform::runDetached(c->markAllRead());
    });
  }
  body_->adjustSize();
  setFixedHeight(std::min(kMenuMaxHeight, body_->sizeHint().height()));
}

ToolbarNotificationsButton::ToolbarNotificationsButton(std::shared_ptr<NotificationsCubit> cubit, QWidget* parent)
    : QWidget(parent), cubit_(std::move(cubit)) {
  setObjectName("jx-notifications-toolbar");
  const auto& texts = textsFor(this);
  bell_ = new ShellIconButton(UIKitIcon{QStringLiteral("Bell"), UIKitIconFamily::light, 0xF0F3}, 20, 40,
                              texts.notifications_buttonTooltip());
  bell_->setObjectName("jx-notifications-toolbar-button");
  controller_ = new ostrel_ui_kit::PopupMenuController(this);
  std::weak_ptr<NotificationsCubit> weak = cubit_;
  ostrel_ui_kit::PopupMenu::Options options;
  options.showArrow = false;
  options.constrainToViewport = true;
  options.keyboardDismissible = true;
  options.menuOnChange = [weak](bool open) {
    if (!open) return;
    if (auto c = weak.lock()) platform::runDetached(c->load());
  };
  popup_ = new ostrel_ui_kit::PopupMenu(
      bell_, controller_, [weak] { return new NotificationsMenu(weak.lock()); }, options, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(popup_);

  badge_ = new QLabel(this);
  badge_->setObjectName("jx-notifications-unread-badge");
  badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
  badge_->setAlignment(Qt::AlignCenter);
  badge_->setMinimumWidth(16);
  badge_->setContentsMargins(4, 1, 4, 1);
  QFont font = ostrel_ui_kit::UIKitTheme::osBodyExtraSmall().withWeight(600).toFont();
  badge_->setFont(font);
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  badge_->setStyleSheet(QString("QLabel { background: %1; color: %2; border-radius: 8px; }")
                            .arg(QColor::fromRgba(ostrel_ui_kit::UIKitShellColors::getUnreadBadge()).name(),
                                 QColor::fromRgba(tokens.staticWhite).name()));
  badge_->hide();
  if (!cubit_) return;
  subscription_ = cubit_->listen([this](const NotificationsState& s) { onState(s); });
  onState(cubit_->state());
}

ToolbarNotificationsButton::~ToolbarNotificationsButton() = default;

NotificationsMenu* ToolbarNotificationsButton::menu() const {
  return popup_ ? qobject_cast<NotificationsMenu*>(popup_->menuWidget()) : nullptr;
}

void ToolbarNotificationsButton::onState(const NotificationsState& state) {
  const QString text = state.unreadBadgeText();
  if (text.isEmpty()) {
    badge_->hide();
    return;
  }
  badge_->setText(text);
  badge_->setAccessibleName(textsFor(this).notifications_unreadBadgeSemantics(state.unreadCount));
  badge_->adjustSize();
  badge_->setFixedHeight(16);
  placeBadge();
  badge_->show();
  badge_->raise();
}

void ToolbarNotificationsButton::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeBadge();
}

void ToolbarNotificationsButton::placeBadge() {
  // Over the bell's top-right corner.
  badge_->move(std::max(0, width() - badge_->width() - 2), 2);
}

}  // namespace varnook
