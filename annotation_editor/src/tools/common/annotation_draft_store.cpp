#include "annotation_editor/src/tools/common/annotation_draft_store.h"

namespace annotation_editor {

AnnotationDraftStore& AnnotationDraftStore::instance() {
  static AnnotationDraftStore store;
  return store;
}

QCoro::Task<std::optional<QByteArray>> AnnotationDraftStore::read(std::string) { co_return std::nullopt; }
QCoro::Task<bool> AnnotationDraftStore::write(std::string, QByteArray) { co_return false; }
QCoro::Task<> AnnotationDraftStore::remove(std::string) { co_return; }
QCoro::Task<bool> AnnotationDraftStore::clearScope(std::string) { co_return true; }

}  // namespace annotation_editor
