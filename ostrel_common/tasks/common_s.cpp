#include "ostrel_common/tasks/common_s.h"

#include <QObject>
#include <QVariant>
#include <stdexcept>

namespace ostrel_common {

namespace {

constexpr const char* kHolderName = "ostrel-common-s";
constexpr const char* kTextsProperty = "commonS";

}  // namespace

void CommonS::provide(QObject* host, const CommonS* texts) {
  auto* holder = host->findChild<QObject*>(QString::fromLatin1(kHolderName), Qt::FindDirectChildrenOnly);
  if (!holder) {
    holder = new QObject(host);
    holder->setObjectName(QString::fromLatin1(kHolderName));
  }
  holder->setProperty(kTextsProperty, QVariant::fromValue(reinterpret_cast<quintptr>(texts)));
}

const CommonS* CommonS::maybeOf(const QObject* context) {
  for (const QObject* at = context; at; at = at->parent()) {
    if (auto* holder = at->findChild<QObject*>(QString::fromLatin1(kHolderName), Qt::FindDirectChildrenOnly)) {
      if (auto* texts = reinterpret_cast<const CommonS*>(holder->property(kTextsProperty).value<quintptr>())) {
        return texts;
      }
    }
  }
  return nullptr;
}

const CommonS& CommonS::of(const QObject* context) {
  if (const CommonS* texts = maybeOf(context)) return *texts;
  throw std::logic_error("No CommonS provided above this view");
}

}  // namespace ostrel_common
