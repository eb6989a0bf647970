#include "annotation_editor/src/common/models/handle.h"

namespace annotation_editor {

std::string Handle::describe() const {
  return typeName(typeid(*this)) + "(uid: " + uid_ + ", selected: " + (selected_ ? "true" : "false") + ")";
}

bool Handle::sameFields(const ValueObject& other) const {
  const auto& o = sameClass<Handle>(other);
  if (uid_ != o.uid_ || selected_ != o.selected_ || handleOrderInUi() != o.handleOrderInUi()) return false;
  const auto* mine = dynamic_cast<const HasActions*>(this);
  const auto* theirs = dynamic_cast<const HasActions*>(&o);
  return !mine || !theirs || mine->actions() == theirs->actions();
}

}  // namespace annotation_editor
