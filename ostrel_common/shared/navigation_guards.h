#pragma once
// Where a viewer asks the editing panels it hosts before moving to another frame or item. Each
// panel registers a guard while shown; the viewer moves only when every guard says proceed.
#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

namespace ostrel_common {

enum class NavigationDecision { proceed, block };

class NavigationGuards {
 public:
  using Guard = std::function<QCoro::Task<NavigationDecision>()>;
  // A registered guard; keep it to remove the registration again.
  using GuardHandle = std::shared_ptr<const Guard>;

  // Appends a registration (the same handle may be added more than once; each counts).
  GuardHandle addGuard(Guard guard);
  void addGuard(const GuardHandle& guard);
  // Removes the first registration of this handle.
  void removeGuard(const GuardHandle& guard);

  // Asks every registration once, in order, until one blocks. The list is scanned again after
  // each answer, so a guard added while another waits is asked too and a removed one is skipped.
  QCoro::Task<NavigationDecision> canNavigate();

 private:
  struct Registration {
    GuardHandle guard;
  };
  std::vector<std::shared_ptr<Registration>> registrations_;
};

}  // namespace ostrel_common
