#include "varnook/maintenance/maintenance_overlay.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_shell_colors.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/common/texts_for.h"

namespace varnook {

using ostrel_common::MaintenanceState;
using ostrel_ui_kit::UIKitShellColors;
using ostrel_ui_kit::UIKitTheme;

MaintenanceOverlay* MaintenanceOverlay::install(QWidget* host, std::shared_ptr<ostrel_common::MaintenanceCubit> cubit) {
  if (!host) return nullptr;
  return new MaintenanceOverlay(host, std::move(cubit));
}

MaintenanceOverlay::MaintenanceOverlay(QWidget* host, std::shared_ptr<ostrel_common::MaintenanceCubit> cubit)
    : QWidget(host), host_(host), cubit_(std::move(cubit)) {
  setObjectName("jx-maintenance-overlay");
  // Takes every pointer event over the host while shown.
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::StrongFocus);
  host->installEventFilter(this);
  setGeometry(host->rect());
  hide();
  if (!cubit_) return;
  subscription_ = cubit_->listen([this](const MaintenanceState& s) { onState(s, false); });
  onState(cubit_->state(), true);
}

QStringList MaintenanceOverlay::pageTexts() const {
  QStringList out;
  if (!page_) return out;
  for (auto* label : page_->findChildren<QLabel*>()) out << label->text();
  return out;
}

void MaintenanceOverlay::onState(const MaintenanceState& state, bool force) {
  Shown next{state.blocksApplication(), state.message, state.estimatedDurationMinutes};
  if (!force && shown_ == next) return;
  shown_ = next;
  build(next);
}

void MaintenanceOverlay::build(const Shown& shown) {
  ++buildCount_;
  delete page_;
  page_ = nullptr;
  blocking_ = shown.blocking;
  if (!blocking_) {
    setHostBlocked(false);
    hide();
    return;
  }
  const auto& texts = textsFor(this);
  page_ = new QWidget(this);
  page_->setObjectName("jx-maintenance-page");
  auto* column = new QVBoxLayout(page_);
  column->setAlignment(Qt::AlignCenter);
  column->setSpacing(12);
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  auto* icon = new ostrel_ui_kit::OsIconView({QStringLiteral("Wrench"), ostrel_ui_kit::UIKitIconFamily::light, 0xF0AD},
                                             64, tokens.warning, page_);
  column->addWidget(icon, 0, Qt::AlignHCenter);
  const auto addLine = [&](const QString& text, const ostrel_ui_kit::OsTextStyle& style, QRgb color) {
    auto* label = ostrel_ui_kit::osMakeLabel(text, style, color, page_);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    column->addWidget(label);
  };
  addLine(texts.maintenance_overlayTitle(), UIKitTheme::osHeading3(), UIKitShellColors::getMaintenanceHeading(this));
  const QRgb body = UIKitShellColors::getMaintenanceBody(this);
  if (shown.message && !shown.message->empty()) {
    addLine(QString::fromStdString(*shown.message), UIKitTheme::osBodyRegular(), body);
  }
  if (shown.estimate) {
    addLine(texts.maintenance_overlayEstimatedDuration(static_cast<qint64>(*shown.estimate)),
            UIKitTheme::osBodySmall(), UIKitShellColors::getMaintenanceCaption(this));
  }
  addLine(texts.maintenance_overlayCheckBack(), UIKitTheme::osBodyRegular(), body);
  auto* layout = this->layout() ? this->layout() : new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->addWidget(page_);
  if (host_) setGeometry(host_->rect());
  setHostBlocked(true);
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
}

void MaintenanceOverlay::setHostBlocked(bool blocked) {
  if (!blocked) {
    for (auto& w : disabled_) {
      if (w) w->setEnabled(true);
    }
    disabled_.clear();
    return;
  }
  if (!host_ || !disabled_.empty()) return;
  for (QObject* child : host_->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w == this || w->isWindow() || !w->isEnabled()) continue;
    w->setEnabled(false);
    disabled_.emplace_back(w);
  }
}

bool MaintenanceOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_) {
    if (event->type() == QEvent::Resize) setGeometry(host_->rect());
    // A page added under a running maintenance must not stay reachable.
    if (event->type() == QEvent::ChildPolished && blocking_) {
      auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
      if (w && w != this && !w->isWindow() && w->isEnabled()) {
        w->setEnabled(false);
        disabled_.emplace_back(w);
        raise();
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MaintenanceOverlay::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor::fromRgba(UIKitShellColors::getMaintenanceSurface(this)));
}

}  // namespace varnook
