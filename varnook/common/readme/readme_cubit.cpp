#include "varnook/common/readme/readme_cubit.h"

namespace varnook {

qsizetype ReadmeState::characterCount() const {
  qsizetype count = 0;
  for (qsizetype i = 0; i < draft.size(); ++i) {
    // A surrogate pair is one code point.
    if (draft.at(i).isHighSurrogate() && i + 1 < draft.size() && draft.at(i + 1).isLowSurrogate()) ++i;
    ++count;
  }
  return count;
}

ReadmeCubit::ReadmeCubit(QString initialServerText) : Cubit(ReadmeState{initialServerText, initialServerText}) {}

void ReadmeCubit::draftChanged(const QString& text) {
  if (inactive()) return;
  auto next = state();
  next.draft = text;
  next.error = nullptr;
  emit(std::move(next));
}

void ReadmeCubit::applyTemplate(const QString& templateText) {
  if (inactive() || !state().draft.isEmpty()) return;
  draftChanged(templateText);
}

void ReadmeCubit::revert() {
  if (inactive()) return;
  auto next = state();
  next.draft = next.saved;
  next.error = nullptr;
  emit(std::move(next));
}

QCoro::Task<> ReadmeCubit::save() {
  if (inactive() || !state().canSave()) co_return;
  const QString draft = state().draft;
  {
    auto next = state();
    next.saveInProgress = true;
    next.error = nullptr;
    emit(std::move(next));
  }
  const auto alive = aliveToken();
  std::optional<QString> stored;
  std::exception_ptr failure;
  try {
    stored = co_await persist(draft);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive || inactive()) co_return;
  auto next = state();
  next.saveInProgress = false;
  if (stored) {
    next.saved = *stored;
    next.error = nullptr;
  } else {
    next.error = next.isDirty() ? failure : nullptr;
  }
  emit(std::move(next));
}

void ReadmeCubit::refreshFromServer(const QString& serverText) {
  if (inactive() || serverText == state().saved) return;
  const auto& current = state();
  if (!current.isDirty() && !current.saveInProgress) {
    emit(ReadmeState{serverText, serverText});
    return;
  }
  auto next = current;
  next.saved = serverText;
  if (next.draft == serverText) next.error = nullptr;
  emit(std::move(next));
}

}  // namespace varnook
