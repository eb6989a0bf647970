#pragma once
// Readme editing: the last saved text beside the working draft, the save, and taking a newer
// server text without losing unsaved work. Dataset and organization readmes derive from
// ReadmeCubit and supply the operation that stores the text.
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

#include "platform/state/cubit.h"

namespace varnook {

struct ReadmeState {
  static constexpr qsizetype kMaxCharacters = 65536;

  QString saved;
  QString draft;
  bool saveInProgress = false;
  std::exception_ptr error;  // of the last failed save; null when there is none

  bool isDirty() const { return draft != saved; }
  // Unicode code points, not UTF-16 units.
  qsizetype characterCount() const;
  bool isOverLength() const { return characterCount() > kMaxCharacters; }
  bool canSave() const { return isDirty() && !saveInProgress && !isOverLength(); }
  bool hasError() const { return static_cast<bool>(error); }

  bool operator==(const ReadmeState&) const = default;
};

class ReadmeCubit : public platform::Cubit<ReadmeState> {
 public:
  explicit ReadmeCubit(QString initialServerText);

  void draftChanged(const QString& text);
  // Fills an empty draft only: a template never overwrites text.
  void applyTemplate(const QString& templateText);
  void revert();
  // Stores the draft; a failure stays in the state, never escapes.
  QCoro::Task<> save();
  // A newer text read from the server.
  void refreshFromServer(const QString& serverText);

  // Retired holders (the organization readme after the user changed) ignore everything.
  virtual bool isRetired() const { return false; }

 protected:
  // Stores `draft` on the server and gives the text now saved; throws on failure.
  virtual QCoro::Task<QString> persist(QString draft) = 0;

 private:
  bool inactive() const { return isClosed() || isRetired(); }
};

}  // namespace varnook
