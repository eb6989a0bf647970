#pragma once
// The store of on-device annotation drafts, by key within a scope (a signed-in user). This
// client keeps nothing on the device: nothing is ever found and every write reports failure.
#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <optional>
#include <string>

namespace annotation_editor {

class AnnotationDraftStore {
 public:
  virtual ~AnnotationDraftStore() = default;
  // The shared store, created on first use.
  static AnnotationDraftStore& instance();

  virtual QCoro::Task<std::optional<QByteArray>> read(std::string key);
  // Answers whether the draft was stored.
  virtual QCoro::Task<bool> write(std::string key, QByteArray bytes);
  virtual QCoro::Task<> remove(std::string key);
  // Answers whether the scope is clear.
  virtual QCoro::Task<bool> clearScope(std::string scope);
};

}  // namespace annotation_editor
