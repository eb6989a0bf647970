#pragma once
// Commands that the visible parts of a page offer to the global search: the application-wide
// registry, the registration of one source, the scope widget through which a part of the page
// offers its actions, and the visibility switch of a subtree.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ostrel_common/playback/playback_controller.h"

namespace ostrel_common {

struct QuickAction {
  std::vector<QVariant> id;
  QString label;
  QString icon;
  std::vector<QString> keywords;
  std::function<void()> run;

  // Every word of the query is found in the label or in one of the keywords.
  bool matches(const QString& query) const;
  bool operator==(const QuickAction& o) const { return id == o.id && label == o.label && icon == o.icon; }
};

class QuickActionsRegistry;

class QuickActionsRegistration {
 public:
  using ActionsBuilder = std::function<std::vector<QuickAction>(QWidget* context)>;
  using ContextGetter = std::function<QWidget*()>;

  void setVisible(bool visible);
  bool visible() const { return visible_; }
  void notifyChanged();
  void markInteracted();
  void dispose();
  bool isDisposed() const { return disposed_; }
  std::uint64_t stamp() const { return stamp_; }

 private:
  friend class QuickActionsRegistry;
  QuickActionsRegistry* registry_ = nullptr;
  ContextGetter context_;
  ActionsBuilder actions_;
  std::optional<QString> sourceId_;
  std::uint64_t stamp_ = 0;
  bool visible_ = true;
  bool disposed_ = false;
};

class QuickActionsRegistry : public QObject {
  Q_OBJECT
 public:
  QuickActionsRegistry() = default;
  ~QuickActionsRegistry() override;

  std::shared_ptr<QuickActionsRegistration> registerSource(QuickActionsRegistration::ActionsBuilder actions,
                                                           QuickActionsRegistration::ContextGetter context,
                                                           std::optional<QString> sourceId = std::nullopt);
  // The actions of the visible sources, the most recently used source first.
  std::vector<QuickAction> currentActions() const;
  bool hasVisibleSources() const;
  int addListener(std::function<void()> listener) { return listeners_.add(std::move(listener)); }
  void removeListener(int id) { listeners_.remove(id); }
  void dispose() { disposed_ = true; }

 private:
  friend class QuickActionsRegistration;
  // Many changes in one turn of the event loop make one notification.
  void notifyLater();
  std::uint64_t nextStamp() { return ++lastStamp_; }
  void remove(QuickActionsRegistration* registration);

  std::vector<std::shared_ptr<QuickActionsRegistration>> registrations_;
  std::uint64_t lastStamp_ = 0;
  bool scheduled_ = false;
  bool disposed_ = false;
  ChangeListeners listeners_;
};

// Switches the quick actions of a widget's subtree off or on.
class QuickActionsVisibility {
 public:
  static void set(QWidget* widget, bool visible);
  // False when the widget or one of its ancestors is switched off.
  static bool of(const QWidget* widget);
};

// Offers the actions of its subtree while it is alive, shown and switched on; a press inside it
// moves its actions to the front.
class QuickActionsSourceScope : public QWidget {
  Q_OBJECT
 public:
  QuickActionsSourceScope(QuickActionsRegistry* registry, QuickActionsRegistration::ActionsBuilder actions,
                          std::optional<QString> sourceId = std::nullopt, QWidget* parent = nullptr);
  ~QuickActionsSourceScope() override;
  void setActions(QuickActionsRegistration::ActionsBuilder actions) { actions_ = std::move(actions); }
  QuickActionsRegistration* registration() const { return registration_.get(); }
  // Re-reads whether the scope counts as visible.
  void refreshVisibility();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QuickActionsRegistration::ActionsBuilder actions_;
  std::shared_ptr<QuickActionsRegistration> registration_;
};

}  // namespace ostrel_common
