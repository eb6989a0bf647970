#include "ostrel_common/quick_actions/quick_actions.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <set>

namespace ostrel_common {

namespace {
constexpr const char* kVisibilityProperty = "ostrelQuickActionsVisible";
}

bool QuickAction::matches(const QString& query) const {
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  const QStringList pieces = query.toLower().split(spaces, Qt::SkipEmptyParts);
  std::vector<QString> candidates{label.toLower()};
  for (const auto& k : keywords) candidates.push_back(k.toLower());
  return std::all_of(pieces.begin(), pieces.end(), [&](const QString& piece) {
    return std::any_of(candidates.begin(), candidates.end(), [&](const QString& c) { return c.contains(piece); });
  });
}

void QuickActionsRegistration::setVisible(bool visible) {
  if (disposed_ || visible == visible_) return;
  visible_ = visible;
  if (registry_) registry_->notifyLater();
}

void QuickActionsRegistration::notifyChanged() {
  if (!disposed_ && registry_) registry_->notifyLater();
}

void QuickActionsRegistration::markInteracted() {
  if (!disposed_ && registry_) stamp_ = registry_->nextStamp();
}

void QuickActionsRegistration::dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (registry_) registry_->remove(this);
  registry_ = nullptr;
}

QuickActionsRegistry::~QuickActionsRegistry() {
  disposed_ = true;
  for (auto& r : registrations_) r->registry_ = nullptr;
}

std::shared_ptr<QuickActionsRegistration> QuickActionsRegistry::registerSource(
    QuickActionsRegistration::ActionsBuilder actions, QuickActionsRegistration::ContextGetter context,
    std::optional<QString> sourceId) {
  auto r = std::make_shared<QuickActionsRegistration>();
  r->registry_ = this;
  r->actions_ = std::move(actions);
  r->context_ = std::move(context);
  r->sourceId_ = std::move(sourceId);
  r->stamp_ = nextStamp();
  registrations_.push_back(r);
  notifyLater();
  return r;
}

void QuickActionsRegistry::remove(QuickActionsRegistration* registration) {
  const auto before = registrations_.size();
  std::erase_if(registrations_, [registration](const auto& r) { return r.get() == registration; });
  if (registrations_.size() != before) notifyLater();
}

void QuickActionsRegistry::notifyLater() {
  if (scheduled_ || disposed_) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    if (!disposed_) listeners_.notify();
  });
}

std::vector<QuickAction> QuickActionsRegistry::currentActions() const {
  std::vector<std::shared_ptr<QuickActionsRegistration>> visible;
  for (const auto& r : registrations_) {
    if (r->visible_) visible.push_back(r);
  }
  std::stable_sort(visible.begin(), visible.end(), [](const auto& a, const auto& b) { return a->stamp_ > b->stamp_; });
  std::set<QString> seen;
  std::vector<QuickAction> out;
  for (const auto& r : visible) {
    if (r->sourceId_) {
      if (seen.count(*r->sourceId_)) continue;
      seen.insert(*r->sourceId_);
    }
    if (r->disposed_ || !r->context_ || !r->actions_) continue;
    QWidget* context = r->context_();
    if (!context) continue;
    auto actions = r->actions_(context);
    out.insert(out.end(), actions.begin(), actions.end());
  }
  return out;
}

bool QuickActionsRegistry::hasVisibleSources() const {
  return std::any_of(registrations_.begin(), registrations_.end(), [](const auto& r) { return r->visible_; });
}

void QuickActionsVisibility::set(QWidget* widget, bool visible) {
  if (widget) widget->setProperty(kVisibilityProperty, visible);
}

bool QuickActionsVisibility::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QVariant v = w->property(kVisibilityProperty);
    if (v.isValid() && !v.toBool()) return false;
  }
  return true;
}

QuickActionsSourceScope::QuickActionsSourceScope(QuickActionsRegistry* registry,
                                                 QuickActionsRegistration::ActionsBuilder actions,
                                                 std::optional<QString> sourceId, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
  if (!registry) return;
  QPointer<QuickActionsSourceScope> self(this);
  registration_ = registry->registerSource(
      [self](QWidget* context) {
        return self && self->actions_ ? self->actions_(context) : std::vector<QuickAction>{};
      },
      [self]() -> QWidget* { return self.data(); }, std::move(sourceId));
  qApp->installEventFilter(this);
  refreshVisibility();
}

QuickActionsSourceScope::~QuickActionsSourceScope() {
  if (qApp) qApp->removeEventFilter(this);
  if (registration_) registration_->dispose();
}

void QuickActionsSourceScope::refreshVisibility() {
  if (registration_) registration_->setVisible(isVisible() && QuickActionsVisibility::of(this));
}

bool QuickActionsSourceScope::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::DynamicPropertyChange:
      QTimer::singleShot(0, this, [this] { refreshVisibility(); });
      break;
    default:
      break;
  }
  return QWidget::event(e);
}

bool QuickActionsSourceScope::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress && registration_ && isVisible() && !size().isEmpty()) {
    auto* w = qobject_cast<QWidget*>(watched);
    auto* me = static_cast<QMouseEvent*>(e);
    if (w && w->window() == window() && rect().contains(mapFromGlobal(me->globalPosition().toPoint()))) {
      registration_->markInteracted();
    }
  }
  return false;
}

}  // namespace ostrel_common
